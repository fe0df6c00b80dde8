/*
 * Passes a batch's running item number and total to the current wait observer, and 0, 0 at the
 * end.
 */
#include "BatchProgress.h"
#include "WaitObserver.h"

namespace kovrel {

BatchProgress::BatchProgress(int liczba) : m_liczba(liczba) {}

BatchProgress::~BatchProgress()
{
    if (WaitObserver* o = obserwatorOczekiwania())
        o->postep(0, 0);
}

void BatchProgress::nastepny()
{
    // Counts even without an observer, so the number is right if one appears later.
    ++m_biezacy;
    if (WaitObserver* o = obserwatorOczekiwania())
        o->postep(m_biezacy, m_liczba);
}

} // namespace kovrel
