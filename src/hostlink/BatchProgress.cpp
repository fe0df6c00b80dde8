#include "BatchProgress.h"
#include "WaitObserver.h"

namespace kovrel {

BatchProgress::BatchProgress(int liczba) : m_liczba(liczba) {}

BatchProgress::BatchProgress(const QString& opis, int liczba) : m_liczba(liczba)
{
    if (m_liczba <= 0)
        return;
    m_wlasneOczekiwanie = obserwatorOczekiwania();
    if (m_wlasneOczekiwanie)
        m_wlasneOczekiwanie->rozpoczeto(opis);
}

BatchProgress::~BatchProgress()
{
    if (WaitObserver* o = obserwatorOczekiwania())
        o->postep(0, 0);
    if (m_wlasneOczekiwanie)
        m_wlasneOczekiwanie->zakonczono();
}

void BatchProgress::nastepny()
{
    ++m_biezacy;
    if (WaitObserver* o = obserwatorOczekiwania())
        o->postep(m_biezacy, m_liczba);
}

} // namespace kovrel
