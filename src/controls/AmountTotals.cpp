/*
 * Adds up net, VAT and gross amounts in whole hundredths, one running sum per currency, and writes
 * the result as text. A row enters through dodaj, which reads its three cells with setne and asks
 * suma for the sum of the row's currency only once an amount has been read. Texts and doubtful
 * binary fractions go through setneTekstu, so they share one rounding rule. opis sorts a copy of
 * the sums and formats them with tekstKwoty.
 */
#include "AmountTotals.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kovrel {

namespace {

constexpr QChar kSeparatorTysiecy(0x00A0);

// A decimal text ("1234.5", "1 234,50", "-12"), rounded to hundredths half away from zero.
bool setneTekstu(QByteArrayView t, qint64& wynik)
{
    // Collects the digits as hundredths without the sign. "1 234,567" grows to 123456, then the 7
    // sets wGore and the result is 123457.
    qint64 calosc = 0;
    int miejsca = 0;
    bool ujemna = false, cyfra = false, przecinek = false, wGore = false;
    qsizetype i = 0;
    // Gives the length in bytes of the blank at j, or 0 when there is none; a no-break space takes
    // two bytes in UTF-8.
    auto bialy = [&](qsizetype j) {
        const auto c = static_cast<unsigned char>(t[j]);
        if (c == ' ' || c == '\t')
            return 1;
        if (c == 0xC2 && j + 1 < t.size() && static_cast<unsigned char>(t[j + 1]) == 0xA0)
            return 2; // a no-break space, as the list groups thousands
        return 0;
    };
    while (i < t.size() && bialy(i))
        i += bialy(i);
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        ujemna = t[i] == '-';
        ++i;
    }
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            cyfra = true;
            if (!przecinek || miejsca < 2) {
                // Refuses the text before the next step, times ten plus a digit of at most 9,
                // could overflow.
                if (calosc > (std::numeric_limits<qint64>::max() - 9) / 10)
                    return false;
                calosc = calosc * 10 + (c - '0');
                if (przecinek)
                    ++miejsca;
            } else if (miejsca == 2) {
                // The third decimal alone settles the rounding. Moving miejsca to 3 keeps later
                // digits from changing it, so 0,00499 still goes down.
                wGore = c >= '5';
                miejsca = 3;
            }
        } else if ((c == '.' || c == ',') && !przecinek) {
            przecinek = true;
        } else if (const int b = bialy(i); b > 0 && !przecinek) {
            // Blanks are skipped only before the decimal separator; the loop itself steps over the
            // last byte, hence b - 1.
            i += b - 1;
        } else {
            break;
        }
    }
    while (i < t.size() && bialy(i))
        i += bialy(i);
    // Needs at least one digit and nothing left over, so "", "-" and "12 zł" are no amounts.
    if (!cyfra || i != t.size())
        return false;
    // Fills up missing decimals: "12" becomes 1200 and "12,5" goes from 125 to 1250.
    for (int m = std::min(miejsca, 2); m < 2; ++m)
        calosc *= 10;
    // Rounds the magnitude before the sign is put back, which makes it half away from zero:
    // "-0,005" gives -1.
    if (wGore)
        ++calosc;
    wynik = ujemna ? -calosc : calosc;
    return true;
}

} // namespace

bool AmountTotals::setne(const db::Rows& wiersze, const db::Cell& komorka, qint64& wynik)
{
    switch (komorka.type) {
    case db::Cell::Integer:
        wynik = komorka.integer * 100;
        return true;
    case db::Cell::Real: {
        const double x = komorka.real * 100;
        // The limit applies to hundredths; up to it a double still tells neighbouring whole
        // numbers apart.
        if (!std::isfinite(x) || std::fabs(x) > 9e15)
            return false;
        // Near a half the binary value may lie either side of it: its shortest decimal text decides, as it does
        // for the text the list shows.
        if (std::fabs(std::fabs(x - std::trunc(x)) - 0.5) > 1e-3) {
            wynik = std::llround(x);
            return true;
        }
        // 1.005 times 100 comes out just under 100.5 in binary, yet its text "1.005" gives 101.
        return setneTekstu(QByteArray::number(komorka.real, 'f', QLocale::FloatingPointShortest), wynik);
    }
    case db::Cell::Text:
        return setneTekstu(wiersze.bytes(komorka), wynik);
    default:
        return false;
    }
}

QString AmountTotals::tekstKwoty(qint64 setne)
{
    const bool ujemna = setne < 0;
    // Negated as unsigned, since the lowest qint64 has no positive counterpart.
    const quint64 bez = ujemna ? quint64(0) - static_cast<quint64>(setne) : static_cast<quint64>(setne);
    const QString calosc = QString::number(bez / 100);
    QString w;
    if (ujemna)
        w += u'-';
    for (qsizetype i = 0; i < calosc.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (calosc.size() - i) % 3 == 0)
            w += kSeparatorTysiecy;
        w += calosc.at(i);
    }
    w += u',';
    w += QString::number(bez % 100).rightJustified(2, u'0');
    return w;
}

// The reference points into m_sumy and may dangle after the next call that appends a currency, so
// it must be used at once.
AmountTotals::Sum& AmountTotals::suma(const db::Rows& wiersze, int wiersz, int pole)
{
    QString waluta;
    if (pole >= 0) {
        const db::Cell& c = wiersze.cell(wiersz, pole);
        // Successive rows mostly share their currency: compared as bytes before a text is made.
        if (m_ostatnia >= 0 && c.type == db::Cell::Text && wiersze.bytes(c) == QByteArrayView(m_ostatnieBajty))
            return m_sumy[m_ostatnia];
        // Keeps the bytes as stored, not the trimmed upper-case code: "pln" and "PLN" differ here
        // but end in the same sum below.
        m_ostatnieBajty = c.type == db::Cell::Text ? wiersze.bytes(c).toByteArray() : QByteArray();
        waluta = wiersze.value(c).toString().trimmed().toUpper();
    }
    for (int i = 0; i < m_sumy.size(); ++i)
        if (m_sumy.at(i).waluta == waluta) {
            m_ostatnia = i;
            return m_sumy[i];
        }
    m_sumy.append(Sum{waluta});
    m_ostatnia = static_cast<int>(m_sumy.size()) - 1;
    return m_sumy.last();
}

void AmountTotals::dodaj(const db::Rows& wiersze, int wiersz, const Fields& pola)
{
    // setne leaves its result alone when it fails, so an unreadable or absent amount counts as
    // zero beside the readable ones.
    qint64 k[3] = {0, 0, 0};
    bool jest = false;
    const int p[3] = {pola.netto, pola.vat, pola.brutto};
    for (int i = 0; i < 3; ++i)
        if (p[i] >= 0 && setne(wiersze, wiersze.cell(wiersz, p[i]), k[i]))
            jest = true;
    // A row without any amount has no currency to count under either.
    if (!jest)
        return;
    Sum& s = suma(wiersze, wiersz, pola.waluta);
    s.netto += k[0];
    s.vat += k[1];
    s.brutto += k[2];
}

QString AmountTotals::opis() const
{
    // Sorting a copy leaves the order of m_sumy alone, on which the index m_ostatnia depends.
    QList<Sum> sumy = m_sumy;
    if (sumy.isEmpty())
        sumy.append(Sum{});
    // The list's own currency first, the others after it in the order of their codes.
    std::sort(sumy.begin(), sumy.end(), [](const Sum& a, const Sum& b) {
        // A sum without a currency has an empty code and so stands after PLN but before the other
        // codes.
        const bool pa = a.waluta == u"PLN", pb = b.waluta == u"PLN";
        return pa != pb ? pa : a.waluta < b.waluta;
    });
    auto kwoty = [&](qint64 Sum::*pole) {
        QStringList t;
        for (const Sum& s : sumy)
            t << (s.waluta.isEmpty() ? tekstKwoty(s.*pole) : tekstKwoty(s.*pole) + u' ' + s.waluta);
        return t.join(QStringLiteral("; "));
    };
    return QStringLiteral("Netto: %1    VAT: %2    Brutto: %3")
        .arg(kwoty(&Sum::netto), kwoty(&Sum::vat), kwoty(&Sum::brutto));
}

} // namespace kovrel
