/*
 * Counts the waits in progress and passes each one's beginning, steps and end to the observer.
 */
#include "ProcessWait.h"
#include "WaitObserver.h"

namespace kovrel {

namespace {
int g_oczekiwania = 0;
} // namespace

bool trwaOczekiwanie()
{
    return g_oczekiwania > 0;
}

ProcessWait::ProcessWait(const QString& opis) : m_obserwator(obserwatorOczekiwania())
{
    // Raised before the observer is told, and lowered after its end call, so timers fired by its
    // event handling already see the wait.
    ++g_oczekiwania;
    if (m_obserwator)
        m_obserwator->rozpoczeto(opis);
}

ProcessWait::~ProcessWait()
{
    if (m_obserwator)
        m_obserwator->zakonczono();
    --g_oczekiwania;
}

int ProcessWait::krok() const
{
    return m_obserwator ? 30 : -1;
}

void ProcessWait::czekam()
{
    if (m_obserwator)
        m_obserwator->czekam();
}

} // namespace kovrel
