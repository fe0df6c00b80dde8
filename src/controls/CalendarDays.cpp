/*
 * Works out weekdays, month lengths and public holidays from plain day, month and year numbers,
 * and turns them into a text colour. kolorDnia settles Sunday and Saturday first and asks about
 * holidays on the remaining days. The movable feasts go through QDate; the weekday is integer
 * arithmetic.
 */
#include "CalendarDays.h"

#include <QDate>

namespace kovrel {

namespace {

constexpr int kPierwszyRokRuchomychSwiat = 2015;
constexpr int kOstatniRokRuchomychSwiat = 2031;

int podloga(int a, int b)
{
    // C++ division truncates towards zero, but the weekday formula needs rounding down:
    // podloga(-1, 4) is -1, while -1 / 4 is 0.
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Easter Sunday by the Gregorian computus (the anonymous algorithm).
QDate wielkanoc(int rok)
{
    const int a = rok % 19;
    const int b = rok / 100;
    const int c = rok % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024 h is 4, l is 5 and m is 0, so the sum is 123: month 123 / 31 = 3, day 123 % 31 + 1
    // = 31, Easter on 31 March.
    const int miesiac = (h + l - 7 * m + 114) / 31;
    const int dzien = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(rok, miesiac, dzien);
}

} // namespace

int dzienTygodnia(int dzien, int miesiac, int rok)
{
    int m = miesiac - 2;
    int r = rok;
    if (m < 1) {
        m += 12;
        --r;
    }
    const int y = ((r % 100) + 100) % 100;
    const int c = podloga(r - y, 100);
    const int w = (dzien + podloga(26 * m - 2, 10) + y + podloga(y, 4) + podloga(c, 4) - 2 * c) % 7;
    // The remainder can be negative because 2 * c is subtracted. For 1 March 2024 the sum is 1 + 2
    // + 24 + 6 + 5 - 40 = -2, which becomes 5, a Friday.
    return (w + 7) % 7;
}

int dniMiesiaca(int miesiac, int rok)
{
    switch (miesiac) {
    case 2:
        return rok % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

bool swietoPanstwowe(int dzien, int miesiac, int rok)
{
    struct Day
    {
        int d;
        int m;
    };
    static constexpr Day kStale[] = {{1, 1}, {6, 1}, {1, 5}, {3, 5}, {15, 8}, {1, 11}, {11, 11}, {25, 12}, {26, 12}};
    for (const Day& s : kStale) {
        if (s.d == dzien && s.m == miesiac)
            return true;
    }
    if (rok < kPierwszyRokRuchomychSwiat || rok > kOstatniRokRuchomychSwiat)
        return false;
    const QDate data(rok, miesiac, dzien);
    if (!data.isValid())
        return false;
    const QDate niedziela = wielkanoc(rok);
    // With Easter on 31 March 2024 these are 1 April and 30 May.
    return data == niedziela.addDays(1) || data == niedziela.addDays(60);
}

QColor kolorDnia(int dzien, int miesiac, int rok)
{
    const int w = dzienTygodnia(dzien, miesiac, rok);
    if (w == 0)
        return kKolorNiedzieli;
    if (w == 6)
        return kKolorSoboty;
    if (swietoPanstwowe(dzien, miesiac, rok))
        return kKolorSwieta;
    return {};
}

} // namespace kovrel
