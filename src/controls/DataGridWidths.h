#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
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
    // An upper bound (1/64 pixel) of the estimate of any text of at most the given number of characters, all of
    // them among the characters given; false when such texts are not all estimated.
    bool ograniczenie(QStringView znaki, int dlugosc, std::int64_t& gorna);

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
    // Adds a text known by a number (its row, say, 0 or more): the result asks for the text again only if it can be
    // the widest, so that the many others need not be kept.
    void dodaj(QStringView tekst, int numer);
    // The same for a text given in UTF-8.
    void dodajUtf8(QByteArrayView tekst, int numer);
    // Texts whose upper bound (TextMeter, 1/64 pixel) is below this cannot be the widest of those added so far.
    std::int64_t prog() const { return m_prog; }
    // Largest QFontMetrics::horizontalAdvance of the texts added; 0 when none was added. Texts added by number
    // are asked of tekstNumeru.
    int wynik(const std::function<QString(int)>& tekstNumeru = {});
    // How many texts were measured exactly (for the figures of the benchmark).
    int liczbaPomiarow() const { return m_pomiary; }

private:
    struct WidthCandidate
    {
        std::int64_t gorna;
        int numer; // below 0: the text kept at -1 - numer
    };
    void dodajKandydata(std::int64_t gorna, int numer);
    void zmierz(const QString& tekst);
    void przytnij();

    TextMeter& m_miernik;
    std::vector<WidthCandidate> m_kandydaci;
    std::vector<QString> m_teksty;
    QString m_ostatni;
    std::vector<char16_t> m_bufor;
    size_t m_limit = 256;
    // Texts whose upper bound is below this cannot be the widest: some text added is at least this wide, or
    // a measured one rounds to m_max and they cannot round above it.
    std::int64_t m_prog = INT64_MIN;
    QSet<QString> m_zmierzone;
    int m_max = 0;
    int m_pomiary = 0;
};

} // namespace kovrel
