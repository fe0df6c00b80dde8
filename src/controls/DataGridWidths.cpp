#include "DataGridWidths.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kovrel {

namespace {

constexpr std::int16_t kNieprosty = -2; // measured exactly, never estimated
constexpr std::int16_t kNienadany = -1; // estimable, not yet in the cache
constexpr int kPojemnosc = 256;         // characters cached per font
constexpr std::int32_t kNieznana = INT32_MIN;
constexpr char16_t kKoniecTablicy = 0x20D0;
// Slack of the estimate of texts without ligatures. The model is exact there (widths are sums in 1/64 px),
// so this only absorbs a unit of rounding; a wide slack would make every near-tie a candidate.
constexpr std::int64_t kMarginesModelu = 1;

// Characters whose shaping is plain: Latin (with the Polish letters), general punctuation and currency signs.
// Controls, the soft hyphen, zero-width and direction marks, combining marks, other scripts and the fraction
// slash (which turns the digits around it into numerators and denominators) are left to the exact measurement.
bool prostyZnak(char16_t u)
{
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x250 && u != 0xAD) || (u >= 0x2010 && u < 0x2028) ||
           (u >= 0x2030 && u < 0x205F && u != 0x2044) || (u >= 0x20A0 && u < kKoniecTablicy);
}

// A text of unrounded width W (1/64 px) measures round-half-up(W / 64) pixels: it can exceed w pixels only
// when W reaches this.
std::int64_t progPonad(int w)
{
    return std::int64_t(w) * 64 + 32;
}

std::int64_t naJednostki(qreal piksele, bool& calkowite)
{
    const qreal x = piksele * 64;
    const qreal r = std::round(x);
    calkowite = std::fabs(x - r) < 1e-6;
    return static_cast<std::int64_t>(r);
}

} // namespace

TextMeter::TextMeter(const QFont& czcionka)
    : m_czcionka(czcionka), m_fm(czcionka), m_fmf(czcionka), m_numery(kKoniecTablicy, kNieprosty)
{
    for (char16_t u = 0; u < kKoniecTablicy; ++u)
        if (prostyZnak(u))
            m_numery[u] = kNienadany;
    // A ligature can change a text's width by more than kerning does; two line heights per ligature is far
    // beyond what any font does to a pair of characters.
    m_marginesLigatury = 2 * 64 * static_cast<std::int64_t>(std::ceil(m_fmf.height()));
}

int TextMeter::nadajNumer(char16_t znak)
{
    if (m_znaki.size() >= static_cast<size_t>(kPojemnosc)) {
        m_numery[znak] = kNieprosty;
        return -1;
    }
    bool calkowite = false;
    const std::int64_t szer = naJednostki(m_fmf.horizontalAdvance(QString(QChar(znak))), calkowite);
    if (!calkowite) {
        m_numery[znak] = kNieprosty;
        return -1;
    }
    if (m_pary.empty())
        m_pary.assign(static_cast<size_t>(kPojemnosc) * kPojemnosc, kNieznana);
    const int nr = static_cast<int>(m_znaki.size());
    m_znaki.push_back(znak);
    m_szerokosci.push_back(static_cast<std::int32_t>(szer));
    m_numery[znak] = static_cast<std::int16_t>(nr);
    return nr;
}

std::int32_t TextMeter::zmierzPare(int a, int b)
{
    QString para;
    para += QChar(m_znaki[static_cast<size_t>(a)]);
    para += QChar(m_znaki[static_cast<size_t>(b)]);
    bool calkowite = false;
    const std::int64_t razem = naJednostki(m_fmf.horizontalAdvance(para), calkowite);
    const std::int64_t poprawka = razem - m_szerokosci[static_cast<size_t>(a)] - m_szerokosci[static_cast<size_t>(b)];

    // Shaped into other than two glyphs: a ligature, whose effect on longer texts is not a sum of pairs.
    QTextLayout uklad(para, m_czcionka);
    uklad.beginLayout();
    uklad.createLine();
    uklad.endLayout();
    qsizetype glify = 0;
    const QList<QGlyphRun> przebiegi = uklad.glyphRuns();
    for (const QGlyphRun& p : przebiegi)
        glify += p.glyphIndexes().size();
    const bool ligatura = glify != 2 || !calkowite;

    const std::int32_t wartosc = static_cast<std::int32_t>(poprawka * 2 + (ligatura ? 1 : 0));
    m_pary[static_cast<size_t>(a) * kPojemnosc + static_cast<size_t>(b)] = wartosc;
    return wartosc;
}

bool TextMeter::oszacuj(QStringView tekst, std::int64_t& dolna, std::int64_t& gorna)
{
    std::int64_t suma = 0;
    std::int64_t ligatury = 0;
    int poprzedni = -1;
    for (QChar c : tekst) {
        const char16_t u = c.unicode();
        if (u >= kKoniecTablicy)
            return false;
        int nr = m_numery[u];
        if (nr < 0) {
            if (nr == kNieprosty)
                return false;
            nr = nadajNumer(u);
            if (nr < 0)
                return false;
        }
        suma += m_szerokosci[static_cast<size_t>(nr)];
        if (poprzedni >= 0) {
            std::int32_t p = m_pary[static_cast<size_t>(poprzedni) * kPojemnosc + static_cast<size_t>(nr)];
            if (p == kNieznana)
                p = zmierzPare(poprzedni, nr);
            suma += p >> 1;
            ligatury += p & 1;
        }
        poprzedni = nr;
    }
    const std::int64_t margines = kMarginesModelu + ligatury * m_marginesLigatury;
    dolna = suma - margines;
    gorna = suma + margines;
    return true;
}

bool TextMeter::ograniczenie(QStringView znaki, int dlugosc, std::int64_t& gorna)
{
    std::int64_t znak = 0;
    std::int64_t para = 0;
    std::vector<int> numery;
    for (QChar c : znaki) {
        const char16_t u = c.unicode();
        int nr = u < kKoniecTablicy ? m_numery[u] : kNieprosty;
        if (nr == kNienadany)
            nr = nadajNumer(u);
        if (nr < 0)
            return false;
        numery.push_back(nr);
        znak = std::max<std::int64_t>(znak, m_szerokosci[static_cast<size_t>(nr)]);
    }
    for (int a : numery)
        for (int b : numery) {
            std::int32_t p = m_pary[static_cast<size_t>(a) * kPojemnosc + static_cast<size_t>(b)];
            if (p == kNieznana)
                p = zmierzPare(a, b);
            if (p & 1)
                return false; // a ligature: its margin is not a pair's
            para = std::max<std::int64_t>(para, p >> 1);
        }
    gorna = std::int64_t(dlugosc) * znak + std::int64_t(std::max(dlugosc - 1, 0)) * para + kMarginesModelu;
    return true;
}

void WidestText::dodaj(const QString& tekst)
{
    // A list repeats texts row after row; one more of the same changes nothing.
    if (tekst.size() == m_ostatni.size() && tekst == m_ostatni)
        return;
    m_ostatni = tekst;
    std::int64_t dolna = 0;
    std::int64_t gorna = 0;
    if (!m_miernik.oszacuj(tekst, dolna, gorna)) {
        zmierz(tekst);
        return;
    }
    if (gorna < m_prog)
        return;
    if (dolna > m_prog)
        m_prog = dolna;
    m_teksty.push_back(tekst);
    dodajKandydata(gorna, -static_cast<int>(m_teksty.size()));
}

void WidestText::dodaj(QStringView tekst, int numer)
{
    std::int64_t dolna = 0;
    std::int64_t gorna = 0;
    if (!m_miernik.oszacuj(tekst, dolna, gorna)) {
        zmierz(tekst.toString());
        return;
    }
    if (gorna < m_prog)
        return;
    if (dolna > m_prog)
        m_prog = dolna;
    dodajKandydata(gorna, numer);
}

void WidestText::dodajUtf8(QByteArrayView tekst, int numer)
{
    // Decoded here without a string of its own, as far as the cached characters go; a text with others (which
    // the estimate leaves to the exact measurement anyway) or with invalid bytes is decoded by Qt.
    m_bufor.resize(static_cast<size_t>(tekst.size()));
    size_t n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(tekst.data());
    const auto* koniec = p + tekst.size();
    while (p < koniec) {
        const unsigned char b = *p;
        char32_t u = 0;
        if (b < 0x80) {
            u = b;
            p += 1;
        } else if (b >= 0xC2 && b < 0xE0 && koniec - p >= 2 && (p[1] & 0xC0) == 0x80) {
            u = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0 && koniec - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            u = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            p += 3;
            if (u < 0x800 || u >= kKoniecTablicy)
                u = 0xFFFFFFFF;
        } else {
            u = 0xFFFFFFFF;
        }
        if (u == 0xFFFFFFFF) {
            const QString t = QString::fromUtf8(tekst);
            dodaj(QStringView(t), numer);
            return;
        }
        m_bufor[n++] = static_cast<char16_t>(u);
    }
    dodaj(QStringView(m_bufor.data(), static_cast<qsizetype>(n)), numer);
}

void WidestText::dodajKandydata(std::int64_t gorna, int numer)
{
    m_kandydaci.push_back({gorna, numer});
    if (m_kandydaci.size() >= m_limit)
        przytnij();
}

void WidestText::zmierz(const QString& tekst)
{
    if (m_zmierzone.contains(tekst))
        return;
    m_zmierzone.insert(tekst);
    ++m_pomiary;
    const int w = m_miernik.szerokosc(tekst);
    m_max = std::max(m_max, w);
    m_prog = std::max(m_prog, progPonad(m_max));
}

void WidestText::przytnij()
{
    std::erase_if(m_kandydaci, [this](const WidthCandidate& k) { return k.gorna < m_prog; });
    if (m_teksty.size() > 2 * m_kandydaci.size() + 256) {
        std::vector<QString> teksty;
        for (WidthCandidate& k : m_kandydaci)
            if (k.numer < 0) {
                teksty.push_back(std::move(m_teksty[static_cast<size_t>(-1 - k.numer)]));
                k.numer = -static_cast<int>(teksty.size());
            }
        m_teksty = std::move(teksty);
    }
    m_limit = std::max<size_t>(256, 2 * m_kandydaci.size());
}

int WidestText::wynik(const std::function<QString(int)>& tekstNumeru)
{
    // Widest estimate first: once a text is measured, texts that cannot round above it need no measuring,
    // which also passes over the many texts that tie with it.
    przytnij();
    std::sort(m_kandydaci.begin(), m_kandydaci.end(),
              [](const WidthCandidate& a, const WidthCandidate& b) { return a.gorna > b.gorna; });
    for (const WidthCandidate& k : m_kandydaci) {
        if (k.gorna < progPonad(m_max))
            break;
        zmierz(k.numer < 0 ? m_teksty[static_cast<size_t>(-1 - k.numer)] : tekstNumeru(k.numer));
    }
    m_kandydaci.clear();
    m_teksty.clear();
    m_ostatni.clear();
    return m_max;
}

} // namespace kovrel
