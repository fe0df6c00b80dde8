#include "SortKeys.h"

namespace kovrel {

namespace {

constexpr int kDlugoscKlucza = 200;
constexpr int kPoleLiczby = 30;
constexpr int kResztaPoLiczbie = 100;

bool znakSlowa(QChar z)
{
    return (z >= QLatin1Char('a') && z <= QLatin1Char('z')) || (z >= QLatin1Char('A') && z <= QLatin1Char('Z')) ||
           (z >= QLatin1Char('0') && z <= QLatin1Char('9')) || z == QLatin1Char('_');
}

// Right-aligned in the width; a final digit gets one space after it, so that "10" and "10a" keep their order.
QString wyrownajWPrawo(QString t, int szerokosc)
{
    if (!t.isEmpty() && t.back().isDigit())
        t += QLatin1Char(' ');
    if (t.size() < szerokosc)
        t.prepend(QString(szerokosc - t.size(), QLatin1Char(' ')));
    return t;
}

QString bezSpacjiNaKoncu(const QString& t)
{
    qsizetype koniec = t.size();
    while (koniec > 0 && t.at(koniec - 1) == QLatin1Char(' '))
        --koniec;
    return t.left(koniec);
}

// Upper case of the letters the host's texts use: a to z and the nine Polish letters; nothing else changes, so
// the order does not depend on the locale.
QString wielkieLitery(QString t)
{
    static const QString kMale = QStringLiteral("ąćęłńóśźż");
    static const QString kWielkie = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
    for (QChar& z : t) {
        if (z >= QLatin1Char('a') && z <= QLatin1Char('z')) {
            z = QChar(z.unicode() - 'a' + 'A');
        } else {
            const qsizetype i = kMale.indexOf(z);
            if (i >= 0)
                z = kWielkie.at(i);
        }
    }
    return t;
}

} // namespace

double liczbaKolumny(const QString& tekst)
{
    QString t = tekst;
    t.remove(QLatin1Char('.'));
    const qsizetype przecinek = t.indexOf(QLatin1Char(','));
    if (przecinek >= 0)
        t[przecinek] = QLatin1Char('.');
    t.remove(QLatin1Char(' '));
    return naLiczbeRzeczywista(t);
}

PackedDate dataKolumny(const QString& tekst)
{
    const QString t = obetnij(tekst);
    if (t.size() != 10 || t.at(2) != QLatin1Char('/') || t.at(5) != QLatin1Char('/'))
        return 0;
    for (int p : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!t.at(p).isDigit())
            return 0;
    }
    const int dzien = t.mid(0, 2).toInt();
    const int miesiac = t.mid(3, 2).toInt();
    const int rok = t.mid(6, 4).toInt();
    // Only what the packed form can hold; anything else would wrap around into some other date.
    if (dzien < 1 || dzien > 31 || miesiac < 1 || miesiac > 12 || rok < 1900 || rok > 2049)
        return 0;
    return spakujDate(dzien, miesiac, rok);
}

QString kluczSortowania(const QString& tekst)
{
    QString t = obetnij(tekst);
    QString liczba = t;
    const qsizetype przecinek = liczba.indexOf(QLatin1Char(','));
    if (przecinek >= 0)
        liczba[przecinek] = QLatin1Char('.');
    if (naLiczbeRzeczywista(liczba) != 0) {
        t = wyrownajWPrawo(t, kDlugoscKlucza);
    } else {
        const qsizetype spacja = t.lastIndexOf(QLatin1Char(' '));
        if (spacja >= 0) {
            qsizetype koniec = spacja + 1;
            while (koniec < t.size() && znakSlowa(t.at(koniec)))
                ++koniec;
            const QString slowo = t.mid(spacja + 1, koniec - spacja - 1);
            t = t.left(spacja + 1) + wyrownajWPrawo(slowo, kPoleLiczby) + t.mid(koniec, kResztaPoLiczbie);
        }
    }
    // Trailing spaces only: the leading ones are the alignment.
    t = wielkieLitery(bezSpacjiNaKoncu(t));
    if (t.size() < kDlugoscKlucza)
        t += QString(kDlugoscKlucza - t.size(), QChar(0));
    return t;
}

} // namespace kovrel
