#pragma once

#include <QColor>

// Day arithmetic shared by the date edit and the month grid: weekday, month lengths, Polish public holidays and the
// colours that mark days off.
namespace kovrel {

inline const QColor kKolorNiedzieli{255, 0, 0};
inline const QColor kKolorSoboty{0, 128, 0};
inline const QColor kKolorSwieta{255, 192, 108};

// 0 is Sunday, 6 Saturday. Counted arithmetically (months from March), so it also answers for days QDate refuses,
// such as 29 February of a year the four-year rule calls leap.
int dzienTygodnia(int dzien, int miesiac, int rok);

// Leap years by the four-year rule only, as the stored dates have always had it.
int dniMiesiaca(int miesiac, int rok);

// Fixed public holidays, and Easter Monday and Corpus Christi for the years the movable feasts are known (2015-2031).
bool swietoPanstwowe(int dzien, int miesiac, int rok);

// Colour of a day's text: Sunday, Saturday, or a holiday on a weekday; an invalid colour for an ordinary day.
QColor kolorDnia(int dzien, int miesiac, int rok);

} // namespace kovrel
