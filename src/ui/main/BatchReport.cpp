#include "BatchReport.h"
#include "app/Helpers.h"

namespace kovrel {

QString BatchReport::zliczenie(const QString& wzor, int k, int n)
{
    return wzor.arg(k).arg(n).arg(n == 1 ? QStringLiteral("faktury") : QStringLiteral("faktur"));
}

QString BatchReport::zdanie(const QString& powod)
{
    // The program's own reasons are short phrases, the host's mostly sentences: each line ends as a sentence does.
    const QString t = powod.trimmed();
    return !t.isEmpty() && t.back().isLetterOrNumber() ? t + QLatin1Char('.') : t;
}

BatchReport::BatchReport(const QString& pierwszaLinia) : m_linie{pierwszaLinia} {}

void BatchReport::dodajLinie(const QString& linia)
{
    m_linie << linia;
}

void BatchReport::dodajGrupe(const QString& naglowek, const QList<Entry>& pozycje, bool bledy)
{
    if (pozycje.isEmpty())
        return;
    m_bledy = m_bledy || bledy;
    // A blank line sets the group apart from the counts (a carriage return alone starts a line).
    m_linie << QString() << naglowek;
    for (qsizetype i = 0; i < pozycje.size() && i < kMaksPozycji; ++i) {
        const auto& [faktura, powod] = pozycje.at(i);
        m_linie << QStringLiteral("- ") + faktura +
                       (powod.isEmpty() ? QString() : QStringLiteral(": ") + zdanie(powod));
    }
    if (pozycje.size() > kMaksPozycji)
        m_linie << QStringLiteral("- … oraz %1 innych").arg(pozycje.size() - kMaksPozycji);
}

QString BatchReport::tytul() const
{
    return m_bledy ? kTytulOstrzezenia : kTytulInformacji;
}

QString BatchReport::tekst() const
{
    return m_linie.join(QLatin1Char('\r'));
}

void BatchReport::pokaz() const
{
    prompter().komunikat(tekst(), tytul());
}

} // namespace kovrel
