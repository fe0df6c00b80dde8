#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

namespace kovrel {

// Widths of texts in one font, exactly as QFontMetrics::horizontalAdvance gives them, for lists with many
// rows. Measuring a text shapes it (kerning, ligatures) and costs microseconds, so a column of 100,000 rows
// cannot be measured text by text. The shaped width of plain Latin text is the sum of the advances of its
// characters plus a correction for each adjacent pair (kerning): both are measured once per character and
// per pair and cached, which gives an estimate, in 1/64 pixel, that only texts with ligatures or characters
// outside the cached ranges can miss. The estimate only picks the texts that can be the widest; those are
// measured exactly.
class TextMeter
{
public:
    explicit TextMeter(const QFont& czcionka);

    const QFont& czcionka() const { return m_czcionka; }
    int szerokosc(const QString& tekst) const { return m_fm.horizontalAdvance(tekst); }

    // Bounds of the unrounded width in 1/64 pixel; false when the text needs an exact measurement.
    bool oszacuj(QStringView tekst, std::int64_t& dolna, std::int64_t& gorna);

private:
    int nadajNumer(char16_t znak);
    std::int32_t zmierzPare(int a, int b);

    QFont m_czcionka;
    QFontMetrics m_fm;
    QFontMetricsF m_fmf;
    std::vector<std::int16_t> m_numery;     // character -> its number in the cache, or a mark
    std::vector<char16_t> m_znaki;          // number -> character
    std::vector<std::int32_t> m_szerokosci; // number -> advance (1/64 px)
    std::vector<std::int32_t> m_pary;       // pair -> correction * 2 + ligature flag, or unknown
    std::int64_t m_marginesLigatury = 0;
};

// The widest of many texts in one font: add the texts, then ask for the result. Equal texts are measured
// once.
class WidestText
{
public:
    explicit WidestText(TextMeter& miernik) : m_miernik(miernik) {}

    void dodaj(const QString& tekst);
    // Largest QFontMetrics::horizontalAdvance of the texts added; 0 when none was added.
    int wynik();
    // How many texts were measured exactly (for the figures of the benchmark).
    int liczbaPomiarow() const { return m_pomiary; }

private:
    struct Kandydat
    {
        QString tekst;
        std::int64_t gorna;
    };
    void zmierz(const QString& tekst);
    void przytnij();

    TextMeter& m_miernik;
    std::vector<Kandydat> m_kandydaci;
    size_t m_limit = 256;
    // Texts whose upper bound is below this cannot be the widest: some text added is at least this wide, or
    // a measured one rounds to m_max and they cannot round above it.
    std::int64_t m_prog = INT64_MIN;
    QSet<QString> m_zmierzone;
    int m_max = 0;
    int m_pomiary = 0;
};

} // namespace kovrel
