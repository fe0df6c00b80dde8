/*
 * Opens one notice with the wait observer found at construction, rewords it for each item, and
 * closes it through that same observer on destruction.
 */
#include "ActionProgress.h"
#include "WaitObserver.h"

namespace kovrel {

ActionProgress::ActionProgress(const QString& opis) : ActionProgress(opis, 1) {}

ActionProgress::ActionProgress(const QString& wzor, int liczba) : m_wzor(wzor), m_liczba(liczba)
{
    // The observer pointer stays null here, so krok() and the destructor do nothing either.
    if (m_liczba <= 0)
        return;
    m_obserwator = obserwatorOczekiwania();
    if (m_obserwator)
        m_obserwator->rozpoczeto(opis(1));
}

ActionProgress::~ActionProgress()
{
    if (m_obserwator)
        m_obserwator->zakonczono();
}

void ActionProgress::krok(int numer)
{
    if (m_obserwator)
        m_obserwator->zmienionoOpis(opis(numer));
}

QString ActionProgress::opis(int numer) const
{
    if (!m_wzor.contains(QLatin1String("%1")))
        return m_wzor;
    return m_wzor.arg(numer).arg(m_liczba);
}

} // namespace kovrel
