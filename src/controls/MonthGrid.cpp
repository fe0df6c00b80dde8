/*
 * Shows one month as a grid of day cells under a row of weekday names and lets the keyboard and
 * mouse pick a day, mark days and toggle them in a set. Date changes go through ustawDate or
 * wybierzDzien, and both end in zmienione, which repaints and emits OnChange; the setters for
 * looks, marks and the day set only repaint. Painting and hit testing share the same cell
 * arithmetic: przesuniecie places the first day, dzienKomorki turns a cell into a day and
 * prostokatKomorki into pixels.
 */
#include "MonthGrid.h"

#include "CalendarDays.h"
#include "app/Clock.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace kovrel {

namespace {

const QString kCzcionka = QStringLiteral("MS Sans Serif");
constexpr int kRozmiarCzcionki = 11;
const QColor kSzary(128, 128, 128);
constexpr int kKwadrat = 6;

QFont czcionkaDomyslna()
{
    QFont f(kCzcionka);
    f.setPixelSize(kRozmiarCzcionki);
    return f;
}

} // namespace

const QColor MonthGrid::kKolorZielony(182, 252, 148);

MonthGrid::MonthGrid(QWidget* parent)
    : QWidget(parent), m_markTexts(kSymbole), m_fontCalendar(czcionkaDomyslna()), m_markFont(czcionkaDomyslna())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QDate dzis = zegar().today();
    ustawDate(dzis.day(), dzis.month(), dzis.year());
    // Set after ustawDate, which clears the flag.
    m_useCurrentDate = true;
}

QSize MonthGrid::sizeHint() const
{
    return {306, 180};
}

// ---- the date ----

int MonthGrid::dniWMiesiacu() const
{
    return dniMiesiaca(m_miesiac, m_rok);
}

QDate MonthGrid::calendarDate() const
{
    return QDate(m_rok, m_miesiac, m_dzien);
}

void MonthGrid::setCalendarDate(const QDate& data)
{
    if (data.isValid())
        ustawDate(data.day(), data.month(), data.year());
}

// A month outside 1 to 12 or a day below 1 is ignored, but a day too large for the month is cut to
// its last: 31 April becomes 30 April.
void MonthGrid::ustawDate(int dzien, int miesiac, int rok)
{
    if (miesiac < 1 || miesiac > 12 || dzien < 1)
        return;
    dzien = qMin(dzien, dniMiesiaca(miesiac, rok));
    // Cleared before the test for an unchanged date, so naming today's date explicitly also ends
    // the following of the current date, without an OnChange.
    m_useCurrentDate = false;
    if (dzien == m_dzien && miesiac == m_miesiac && rok == m_rok && m_dzienSel == dzien)
        return;
    m_dzien = dzien;
    m_miesiac = miesiac;
    m_rok = rok;
    m_dzienSel = dzien;
    zmienione();
}

void MonthGrid::setYear(int rok)
{
    if (rok == m_rok)
        return;
    // 29 February of a leap year becomes the 28th in a year without it.
    ustawDate(qMin(m_dzien, dniMiesiaca(m_miesiac, rok)), m_miesiac, rok);
}

void MonthGrid::setMonth(int miesiac)
{
    if (miesiac == m_miesiac || miesiac < 1 || miesiac > 12)
        return;
    ustawDate(qMin(m_dzien, dniMiesiaca(miesiac, m_rok)), miesiac, m_rok);
}

void MonthGrid::setDay(int dzien)
{
    // A day past the end of the month is refused here, not cut to the last one as in ustawDate.
    if (dzien == m_dzien || dzien < 1 || dzien > dniWMiesiacu())
        return;
    ustawDate(dzien, m_miesiac, m_rok);
}

PackedDate MonthGrid::data() const
{
    return spakujDate(m_dzienSel, m_miesiac, m_rok);
}

// The day is cut by ustawDate and not remembered: from 31 January two steps give 28 February, then
// 28 March (in a common year).
void MonthGrid::nextMonth()
{
    if (m_miesiac == 12)
        ustawDate(m_dzien, 1, m_rok + 1);
    else
        ustawDate(m_dzien, m_miesiac + 1, m_rok);
}

void MonthGrid::prevMonth()
{
    if (m_miesiac == 1)
        ustawDate(m_dzien, 12, m_rok - 1);
    else
        ustawDate(m_dzien, m_miesiac - 1, m_rok);
}

void MonthGrid::nextYear()
{
    setYear(m_rok + 1);
}

void MonthGrid::prevYear()
{
    setYear(m_rok - 1);
}

void MonthGrid::zmienione()
{
    update();
    emit OnChange();
}

// ---- look ----

void MonthGrid::setStartOfWeek(int dzien)
{
    // C++ keeps the sign of a remainder, so 7 is added and the remainder taken again: -1 gives 6,
    // 8 gives 1. Column 0 then shows that weekday, 0 being Sunday.
    m_startOfWeek = ((dzien % 7) + 7) % 7;
    update();
}

void MonthGrid::setLongDays(bool wl)
{
    m_longDays = wl;
    update();
}

void MonthGrid::setUseCurrentDate(bool wl)
{
    if (wl) {
        const QDate dzis = zegar().today();
        // Going to today clears the flag, so it is stored only afterwards. Passing false leaves
        // the date as it is.
        ustawDate(dzis.day(), dzis.month(), dzis.year());
    }
    m_useCurrentDate = wl;
}

void MonthGrid::setDaySetEditable(bool wl)
{
    m_daySetEditable = wl;
    update();
}

void MonthGrid::setDaySet(quint32 dni)
{
    // Bit n stands for day n, so bit 0 is unused: day 5 alone is 1 << 5 = 32.
    m_daySet = dni;
    update();
}

quint8 MonthGrid::dayMark(int dzien) const
{
    return dzien >= 1 && dzien <= 31 ? m_dayMarks[dzien - 1] : 0;
}

void MonthGrid::setDayMark(int dzien, quint8 znak)
{
    if (dzien < 1 || dzien > 31)
        return;
    // Marks are kept by day number, not by date. ustawDate leaves them alone, so after a change of
    // month the same numbers stay marked until they are cleared or set anew.
    m_dayMarks[dzien - 1] = znak;
    update();
}

void MonthGrid::clearDayMarks()
{
    m_dayMarks.fill(0);
    update();
}

QString MonthGrid::markText(int k) const
{
    return k >= 0 && k < kSymbole ? m_markTexts.at(k) : QString();
}

void MonthGrid::setMarkText(int k, const QString& tekst)
{
    if (k < 0 || k >= kSymbole)
        return;
    m_markTexts[k] = tekst.left(60);
    update();
}

void MonthGrid::setImages(const QList<QPixmap>& obrazki)
{
    m_obrazki = obrazki;
    update();
}

void MonthGrid::setMarkGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    update();
}

void MonthGrid::setSelDayWidthPen(int w)
{
    // A width of 0 (or less) turns the outline of the selected day off.
    m_selDayWidthPen = qMax(0, w);
    update();
}

void MonthGrid::setSelDayPenColor(const QColor& c)
{
    m_selDayPenColor = c;
    update();
}

void MonthGrid::setFontCalendar(const QFont& f)
{
    m_fontCalendar = f;
    update();
}

void MonthGrid::setMarkFont(const QFont& f)
{
    m_markFont = f;
    update();
}

// ---- cells ----

// Day shown in column 0 of row 1 (can be 0 or negative: cells before the first are empty).
int MonthGrid::przesuniecie() const
{
    const int pierwszy = dzienTygodnia(1, m_miesiac, m_rok) + 1; // 1 Sunday .. 7 Saturday
    // With weeks from Monday (1) and a month starting on Wednesday, pierwszy is 4, the remainder 3
    // and p = -1, so columns 0 and 1 stay empty and day 1 falls in column 2. A remainder of 0
    // means day 1 belongs in the last column; p = 2 would lose it, so the row starts at -5.
    const int p = 2 - (pierwszy - m_startOfWeek + 7) % 7;
    return p == 2 ? -5 : p;
}

int MonthGrid::dzienKomorki(int kolumna, int wiersz) const
{
    if (kolumna < 0 || kolumna >= kKolumny || wiersz < 1 || wiersz >= kWiersze)
        return 0;
    // With a shift of -1, column 0 of row 2 is 0 - 1 + 7 = day 6. Cells before the first day and
    // after the last give 0, which callers read as empty.
    const int d = kolumna + przesuniecie() + 7 * (wiersz - 1);
    return d >= 1 && d <= dniWMiesiacu() ? d : 0;
}

QRect MonthGrid::prostokatKomorki(int kolumna, int wiersz) const
{
    const int w = (width() - (kKolumny - 1) * m_szerokoscLinii) / kKolumny;
    const int h = (height() - (kWiersze - 1) * m_szerokoscLinii) / kWiersze;
    return QRect(kolumna * (w + m_szerokoscLinii), wiersz * (h + m_szerokoscLinii), w, h);
}

QRect MonthGrid::prostokatDnia(int dzien) const
{
    // The reverse of dzienKomorki: with a shift of -1, day 6 has index 7, hence column 0 of row 2.
    const int indeks = dzien - przesuniecie();
    if (dzien < 1 || dzien > dniWMiesiacu() || indeks < 0)
        return {};
    return prostokatKomorki(indeks % 7, indeks / 7 + 1);
}

// The title row, the lines between cells and the empty cells all answer 0.
int MonthGrid::dzienWPunkcie(const QPoint& p) const
{
    for (int r = 1; r < kWiersze; ++r)
        for (int c = 0; c < kKolumny; ++c)
            if (prostokatKomorki(c, r).contains(p))
                return dzienKomorki(c, r);
    return 0;
}

QColor MonthGrid::tloDnia(int dzien) const
{
    const int w = dzienTygodnia(dzien, m_miesiac, m_rok);
    const bool wZbiorze = (m_daySet >> dzien) & 1u;
    if (w == 0 || swietoPanstwowe(dzien, m_miesiac, m_rok)) {
        // While the day set can be edited, the colour tells whether a Sunday or holiday is in it;
        // otherwise such days share one colour, whatever the set holds.
        if (!m_daySetEditable)
            return kKolorNiedzieli;
        return wZbiorze ? kKolorNiedzieli : kKolorSwieta;
    }
    if ((w == 6 && !m_daySetEditable) || wZbiorze)
        return kKolorZielony;
    // An invalid colour means an ordinary day; paintEvent then uses the palette's base colour.
    return {};
}

// Unlike ustawDate it emits OnChange even when the day is already selected, and it refuses when
// read-only or when the day is not in this month.
bool MonthGrid::wybierzDzien(int dzien)
{
    if (m_readOnly || dzien < 1 || dzien > dniWMiesiacu())
        return false;
    m_useCurrentDate = false;
    m_dzien = dzien;
    m_dzienSel = dzien;
    zmienione();
    return true;
}

void MonthGrid::przelaczZnak(int dzien)
{
    if (m_markToSet == 0 || dzien < 1 || dzien > dniWMiesiacu())
        return;
    quint8& znak = m_dayMarks[dzien - 1];
    // A day that has a mark loses it, even one other than m_markToSet; only an unmarked day
    // receives the current mark.
    znak = znak == 0 ? m_markToSet : 0;
    update();
}

// ---- keys and mouse ----

void MonthGrid::keyPressEvent(QKeyEvent* e)
{
    if (m_readOnly) {
        e->ignore();
        return;
    }
    // Steps do not cross into another month: Up from day 3 asks for day -4, which wybierzDzien
    // refuses, and the key is still accepted.
    int krok = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        krok = -1;
        break;
    case Qt::Key_Right:
        krok = 1;
        break;
    case Qt::Key_Up:
        krok = -7;
        break;
    case Qt::Key_Down:
        krok = 7;
        break;
    case Qt::Key_Space:
        przelaczZnak(m_dzienSel);
        e->accept();
        return;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // The selection moves from cell to cell; an empty cell cannot be selected, so it stays.
    wybierzDzien(m_dzienSel + krok);
    e->accept();
}

void MonthGrid::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const int dzien = dzienWPunkcie(e->position().toPoint());
    if (m_readOnly || dzien == 0) {
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton) {
        if (m_daySetEditable) {
            // Toggled before wybierzDzien, so a handler of OnChange already reads the new set.
            m_daySet ^= 1u << dzien;
            update();
        }
        wybierzDzien(dzien);
    } else if (e->button() == Qt::RightButton) {
        przelaczZnak(dzien);
    }
    e->accept();
}

void MonthGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int dzien = dzienWPunkcie(e->position().toPoint());
    // Qt delivers the second press of a double click here and not to mousePressEvent, so the day
    // is toggled in the set only once. OnChange comes before dzienPodwojnieKlikniety.
    if (!m_readOnly && dzien != 0 && e->button() == Qt::LeftButton && wybierzDzien(dzien))
        emit dzienPodwojnieKlikniety(dzien);
    e->accept();
}

// ---- painting ----

void MonthGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& paleta = palette();
    // WA_OpaquePaintEvent promises Qt that every pixel gets painted, so the whole area is filled
    // first.
    p.fillRect(rect(), paleta.color(QPalette::Base));
    // Lines between the cells; what the seven columns and rows leave over at the right and bottom stays plain.
    const QRect ostatnia = prostokatKomorki(kKolumny - 1, kWiersze - 1);
    for (int i = 1; i < kKolumny; ++i) {
        const int x = prostokatKomorki(i, 0).left() - m_szerokoscLinii;
        p.fillRect(QRect(x, 0, m_szerokoscLinii, ostatnia.bottom() + 1), paleta.color(QPalette::Mid));
    }
    for (int i = 1; i < kWiersze; ++i) {
        const int y = prostokatKomorki(0, i).top() - m_szerokoscLinii;
        p.fillRect(QRect(0, y, ostatnia.right() + 1, m_szerokoscLinii), paleta.color(QPalette::Mid));
    }
    const QLocale jezyk;
    p.setFont(m_fontCalendar);
    for (int c = 0; c < kKolumny; ++c) {
        const QRect r = prostokatKomorki(c, 0);
        p.fillRect(r, paleta.color(QPalette::Button));
        const int d = dzienTygodniaKolumny(c);
        p.setPen(paleta.color(QPalette::ButtonText));
        // QLocale numbers the days 1 Monday to 7 Sunday, so Sunday's 0 is passed as 7.
        p.drawText(r, Qt::AlignCenter,
                   jezyk.dayName(d == 0 ? 7 : d, m_longDays ? QLocale::LongFormat : QLocale::ShortFormat));
    }
    for (int r = 1; r < kWiersze; ++r) {
        for (int c = 0; c < kKolumny; ++c) {
            const QRect k = prostokatKomorki(c, r);
            const int d = dzienKomorki(c, r);
            const QColor tlo = d ? tloDnia(d) : QColor();
            p.fillRect(k, tlo.isValid() ? tlo : paleta.color(QPalette::Base));
            if (!d)
                continue;
            // Set again for each day, since rysujZnak may have left the mark font in the painter.
            p.setFont(m_fontCalendar);
            p.setPen(Qt::black);
            p.drawText(k, Qt::AlignCenter, QString::number(d));
            if (dayMark(d) != 0)
                rysujZnak(p, k, dayMark(d));
            if (d == m_dzienSel && m_selDayWidthPen > 0) {
                const int w = m_selDayWidthPen;
                QPen pioro(m_selDayPenColor, w);
                pioro.setJoinStyle(Qt::MiterJoin);
                p.setPen(pioro);
                p.setBrush(Qt::NoBrush);
                // The pen straddles the rectangle's edge, so the rectangle is drawn in by the pen
                // width to keep the outline inside the cell.
                p.drawRect(k.adjusted(w, w, -w, -w));
            }
        }
    }
}

void MonthGrid::rysujZnak(QPainter& p, const QRect& r, int znak) const
{
    // The first kind of picture available wins: the mark's own text, then the image list, then the
    // common glyph, then a small grey square.
    const QString tekst = markText(znak);
    if (!tekst.isEmpty()) {
        p.setFont(m_markFont);
        p.setPen(Qt::black);
        const QFontMetrics fm(m_markFont);
        const QRect t(r.left() + 1, r.top() + 1, fm.horizontalAdvance(tekst) + 3, fm.height() + 1);
        p.setBrush(Qt::NoBrush);
        p.drawText(t, Qt::AlignCenter, tekst);
        p.drawRect(t.adjusted(0, 0, -1, -1));
        return;
    }
    if (!m_obrazki.isEmpty()) {
        // Images count from 0 and marks from 1, so mark 1 takes image 0. A mark beyond the list
        // draws nothing and does not fall back to the glyph.
        if (znak - 1 < m_obrazki.size())
            p.drawPixmap(r.topLeft() + QPoint(1, 1), m_obrazki.at(znak - 1));
        return;
    }
    if (!m_glyph.isNull()) {
        p.drawPixmap(r.topLeft() + QPoint(1, 1), m_glyph);
        return;
    }
    p.fillRect(QRect(r.left() + 1, r.bottom() - kKwadrat, kKwadrat, kKwadrat), kSzary);
}

} // namespace kovrel
