/*
 * Checks a month grid, the modal date dialog built around it and the date edit that opens the
 * dialog, all with today fixed at 6 April 2026. The grid is tested alone first, for layout,
 * stepping, colours, marks and painting, then inside the dialog, and last through the edit, so a
 * failure in an early group can explain later ones. Tests that open the dialog modally queue their
 * steps beforehand, because the opening call returns only once those steps have closed it. The
 * init and cleanup methods renew the shared clock and prompter around each data row, so nothing
 * recorded in one row reaches the next.
 */
#include "controls/CalendarDays.h"
#include "controls/ControlsHelp.h"
#include "controls/DateDialog.h"
#include "controls/DateEdit.h"
#include "controls/MonthGrid.h"
#include "controls/SpinButton.h"

#include "ModalSteps.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Clock.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kovrel;
using kovrel::test::S;

namespace {

// Expected values rest on this day: it is a Monday and a holiday (Easter Monday), so moving it
// means recalculating the rows that start from today.
const QDate kDzis(2026, 4, 6);

// By default nothing limits the choice: both bounds are 0, both directions are allowed and range
// mode 0 is free. The position (100, 100) is checked in krawedzEkranu.
DateDialog::Parameters parametry(PackedDate data, PackedDate min = 0, PackedDate max = 0, bool canEarlier = true,
                                 bool canLater = true, int tryb = 0)
{
    DateDialog::Parameters p;
    p.left = 100;
    p.top = 100;
    p.data = data;
    p.min = min;
    p.max = max;
    p.canEarlier = canEarlier;
    p.canLater = canLater;
    p.trybZakresu = tryb;
    return p;
}

QPushButton* przycisk(QWidget* okno, const char* nazwa)
{
    return okno->findChild<QPushButton*>(S(nazwa));
}

QLineEdit* pole(QWidget* okno, const char* nazwa)
{
    return okno->findChild<QLineEdit*>(S(nazwa));
}

// Must be called before the action that opens the dialog. The steps have to end by closing it,
// otherwise the opening call keeps waiting.
void wOknieDaty(QObject* kontekst, std::function<void(DateDialog*)> kroki)
{
    test::wOknieModalnym<DateDialog>(kontekst, std::move(kroki));
}

// Clicks the centre of the cell, whose place the grid works out from its current size and month,
// so the grid needs its final size and date first.
void kliknijDzien(MonthGrid* k, int dzien, Qt::MouseButton przycisk = Qt::LeftButton)
{
    QTest::mouseClick(k, przycisk, {}, k->prostokatDnia(dzien).center());
}

} // namespace

// QtTest runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, so the two must be renamed together.
class TstDateDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ulozenieDni_data();
    void ulozenieDni();
    void kazdyDzienWSwojejKolumnie();
    void kroki_data();
    void kroki();
    void ustawianieCzesci();
    void kolory_data();
    void kolory();
    void znakiDni();
    void rysowanie();
    void klawiszeSiatki();
    void uklad();
    void nazwyMiesiecy();
    void nawigacja();
    void trybyZakresu_data();
    void trybyZakresu();
    void granice_data();
    void granice();
    void tytul_data();
    void tytul();
    void wynik_data();
    void wynik();
    void krawedzEkranu();
    void pomoc();
    void tekstyPomocy_data();
    void tekstyPomocy();
    void edycjaZMaskaIDialogiem();
    void oknoNaDaciePola_data();
    void oknoNaDaciePola();
    void edycjaPrawymPrzyciskiem();
    void zrzutEkranu();

private:
    // Records the messages that the code under test would show, so that pomoc and tekstyPomocy can
    // read them back without a message box waiting for an answer.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Owned here, while the application code only gets the raw pointer through ustawZegar, so it
    // must outlive each use of the clock in a test.
    std::unique_ptr<FixedClock> m_zegar;
};

// QtTest calls this before each data row too, which is why tekstyPomocy can expect exactly one
// recorded message per row.
void TstDateDialog::init()
{
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_zegar = std::make_unique<FixedClock>(kDzis);
    ustawZegar(m_zegar.get());
    DateEdit::przywrocKalendarz();
}

void TstDateDialog::cleanup()
{
    // The global pointer is cleared before the clock is destroyed; in the other order it would
    // point at a deleted object for a moment.
    ustawZegar(nullptr);
    m_zegar.reset();
    m_prompter.reset();
}

// ---- month grid ----

void TstDateDialog::ulozenieDni_data()
{
    // Weekdays count from 0 for Sunday, so a start of 1 is a week from Monday and 3 a week from
    // Wednesday. Rows with days begin at 1.
    QTest::addColumn<int>("miesiac");
    QTest::addColumn<int>("rok");
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("pierwszy"); // column, row of day 1
    QTest::addColumn<QPoint>("ostatni");  // of the last day

    // 1 February 2026 is a Sunday, 1 June 2026 a Monday, 1 August 2026 a Saturday, 1 April 2026 a Wednesday.
    QTest::newRow("Sunday first, week from Monday") << 2 << 2026 << 1 << QPoint(6, 1) << QPoint(5, 5);
    // Day 1 takes the last column of row 1, the next 28 days fill rows 2 to 5, and days 30 and 31
    // fall in columns 0 and 1 of row 6.
    QTest::newRow("31 days from a Sunday need six rows") << 3 << 2026 << 1 << QPoint(6, 1) << QPoint(1, 6);
    QTest::newRow("Monday first, week from Monday") << 6 << 2026 << 1 << QPoint(0, 1) << QPoint(1, 5);
    QTest::newRow("Sunday first, week from Sunday") << 3 << 2026 << 0 << QPoint(0, 1) << QPoint(2, 5);
    QTest::newRow("Saturday first, week from Sunday") << 8 << 2026 << 0 << QPoint(6, 1) << QPoint(1, 6);
    QTest::newRow("Wednesday first, week from Wednesday") << 4 << 2026 << 3 << QPoint(0, 1) << QPoint(1, 5);
    QTest::newRow("leap February from a Thursday") << 2 << 2024 << 1 << QPoint(3, 1) << QPoint(3, 5);
    // The shortest layout: 28 days that begin in column 0 fill exactly rows 1 to 4 and end in
    // column 6.
    QTest::newRow("February in four rows") << 2 << 2015 << 0 << QPoint(0, 1) << QPoint(6, 4);
}

void TstDateDialog::ulozenieDni()
{
    QFETCH(int, miesiac);
    QFETCH(int, rok);
    QFETCH(int, start);
    QFETCH(QPoint, pierwszy);
    QFETCH(QPoint, ostatni);

    // The start of the week and the date are both set before any cell is read, since the place of
    // day 1 depends on the two together.
    MonthGrid k;
    k.setStartOfWeek(start);
    k.ustawDate(1, miesiac, rok);
    QCOMPARE(k.dzienKomorki(pierwszy.x(), pierwszy.y()), 1);
    QCOMPARE(k.dzienKomorki(ostatni.x(), ostatni.y()), dniMiesiaca(miesiac, rok));
    // Cells before the first and after the last are empty.
    if (pierwszy.x() > 0)
        QCOMPARE(k.dzienKomorki(pierwszy.x() - 1, 1), 0);
    // Column 6 has no neighbour to the right, so the check is left out when the month ends there,
    // as in February 2015.
    if (ostatni.x() < 6)
        QCOMPARE(k.dzienKomorki(ostatni.x() + 1, ostatni.y()), 0);
    // Row 0 is above the days, and a cell without a day answers 0, never a neighbouring month's
    // day.
    QCOMPARE(k.dzienKomorki(0, 0), 0);
    QCOMPARE(k.dzienTygodniaKolumny(0), start);
}

// Goes through all seven week starts and all twelve months of 2025, collecting days in reading
// order, to cover the combinations the hand-written rows above leave out.
void TstDateDialog::kazdyDzienWSwojejKolumnie()
{
    MonthGrid k;
    for (int start = 0; start < 7; ++start) {
        k.setStartOfWeek(start);
        for (int miesiac = 1; miesiac <= 12; ++miesiac) {
            k.ustawDate(1, miesiac, 2025);
            QList<int> dni;
            for (int r = 1; r < 7; ++r)
                for (int c = 0; c < 7; ++c) {
                    const int d = k.dzienKomorki(c, r);
                    if (d == 0)
                        continue;
                    dni.append(d);
                    // QDate numbers Monday 1 to Sunday 7, the grid Sunday 0 to Saturday 6; the
                    // remainder by 7 turns Sunday's 7 into 0 and leaves the others as they are.
                    QCOMPARE(QDate(2025, miesiac, d).dayOfWeek() % 7, k.dzienTygodniaKolumny(c));
                }
            QCOMPARE(dni.size(), QDate(2025, miesiac, 1).daysInMonth());
            QCOMPARE(dni.first(), 1);
            QCOMPARE(dni.last(), dni.size()); // in order, none twice
        }
    }
}

// A step that lands on a month without the current day takes that month's last day: 31 January
// 2024 goes to 29 February, and 29 February 2024 a year on goes to 28 February 2025.
void TstDateDialog::kroki_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("krok");
    QTest::addColumn<QDate>("po");

    QTest::newRow("31 January on to February") << QDate(2024, 1, 31) << "nextMonth" << QDate(2024, 2, 29);
    QTest::newRow("31 March back to February") << QDate(2025, 3, 31) << "prevMonth" << QDate(2025, 2, 28);
    QTest::newRow("31 May on to June") << QDate(2025, 5, 31) << "nextMonth" << QDate(2025, 6, 30);
    QTest::newRow("December on into January") << QDate(2024, 12, 31) << "nextMonth" << QDate(2025, 1, 31);
    QTest::newRow("January back into December") << QDate(2024, 1, 15) << "prevMonth" << QDate(2023, 12, 15);
    QTest::newRow("29 February a year on") << QDate(2024, 2, 29) << "nextYear" << QDate(2025, 2, 28);
    QTest::newRow("29 February a year back") << QDate(2024, 2, 29) << "prevYear" << QDate(2023, 2, 28);
    QTest::newRow("an ordinary day a year on") << QDate(2024, 7, 14) << "nextYear" << QDate(2025, 7, 14);
}

void TstDateDialog::kroki()
{
    QFETCH(QDate, start);
    QFETCH(QString, krok);
    QFETCH(QDate, po);

    MonthGrid k;
    k.setCalendarDate(start);
    // The spy is made after the start date is set, so it counts only what the step itself emits.
    QSignalSpy zmiany(&k, &MonthGrid::OnChange);
    // The grid lives in this thread, so the call runs directly and has finished before the
    // comparisons below.
    QMetaObject::invokeMethod(&k, [&] {
        if (krok == S("nextMonth"))
            k.nextMonth();
        else if (krok == S("prevMonth"))
            k.prevMonth();
        else if (krok == S("nextYear"))
            k.nextYear();
        else
            k.prevYear();
    });
    QCOMPARE(k.calendarDate(), po);
    // The packed form has to follow the same step as the QDate form, as both describe one selected
    // day.
    QCOMPARE(k.data(), spakujDate(po.day(), po.month(), po.year()));
    // One step means one signal, even when several parts change: from 31 January to 29 February
    // both day and month move, from December into January both month and year.
    QCOMPARE(zmiany.size(), 1);
}

void TstDateDialog::ustawianieCzesci()
{
    MonthGrid k;
    // A new grid follows the clock until a date is given to it; setCalendarDate below then
    // switches that off by itself.
    QVERIFY(k.useCurrentDate());
    QCOMPARE(k.calendarDate(), kDzis);
    k.setCalendarDate(QDate(2024, 4, 10));
    QVERIFY(!k.useCurrentDate());
    QSignalSpy zmiany(&k, &MonthGrid::OnChange);
    k.setDay(10); // the value it has: nothing
    k.setMonth(4);
    k.setYear(2024);
    QCOMPARE(zmiany.size(), 0);
    // A part that does not fit is refused, not cut to the nearest valid value as the month and
    // year steps do. Nothing changes and no signal is sent.
    k.setDay(31); // April has 30 days
    k.setMonth(13);
    k.setMonth(0);
    QCOMPARE(k.calendarDate(), QDate(2024, 4, 10));
    QCOMPARE(zmiany.size(), 0);
    // The order keeps each intermediate date valid: 30 April 2024, 30 May 2024, 30 May 2023. Each
    // real change sends its own signal, which makes three.
    k.setDay(30);
    k.setMonth(5);
    k.setYear(2023);
    QCOMPARE(k.calendarDate(), QDate(2023, 5, 30));
    QCOMPARE(k.dzienSel(), 30);
    QCOMPARE(zmiany.size(), 3);
    // Turning the flag back on drops the date set by hand and returns to the clock's day.
    k.setUseCurrentDate(true);
    QCOMPARE(k.calendarDate(), kDzis);
}

// With the day set not editable, Saturdays are green by themselves. With it editable, Saturday
// gets green only when it is in the set, and a Sunday outside the set turns from red to orange.
void TstDateDialog::kolory_data()
{
    QTest::addColumn<QDate>("dzien");
    QTest::addColumn<bool>("daySetEditable");
    QTest::addColumn<bool>("wZbiorze");
    QTest::addColumn<QColor>("kolor");

    const QColor czerwony(255, 0, 0);
    const QColor pomaranczowy(255, 192, 108);
    const QColor zielony(182, 252, 148);
    // A default QColor is invalid and stands for a day without a background of its own; it is not
    // the same as white.
    const QColor zwykly;
    QTest::newRow("Sunday") << QDate(2026, 4, 5) << false << false << czerwony;
    QTest::newRow("Easter Monday") << QDate(2026, 4, 6) << false << false << czerwony;
    QTest::newRow("Saturday") << QDate(2026, 4, 4) << false << false << zielony;
    QTest::newRow("weekday") << QDate(2026, 4, 7) << false << false << zwykly;
    QTest::newRow("weekday in the day set") << QDate(2026, 4, 7) << false << true << zielony;
    QTest::newRow("day set: Sunday outside it") << QDate(2026, 4, 5) << true << false << pomaranczowy;
    // 11 November 2026 is a Wednesday, so the red here comes from the holiday and not from the
    // weekday.
    QTest::newRow("day set: holiday inside it") << QDate(2026, 11, 11) << true << true << czerwony;
    QTest::newRow("day set: Saturday outside it") << QDate(2026, 4, 4) << true << false << zwykly;
    QTest::newRow("day set: Saturday inside it") << QDate(2026, 4, 4) << true << true << zielony;
}

void TstDateDialog::kolory()
{
    QFETCH(QDate, dzien);
    QFETCH(bool, daySetEditable);
    QFETCH(bool, wZbiorze);
    QFETCH(QColor, kolor);

    MonthGrid k;
    k.setDaySetEditable(daySetEditable);
    k.setCalendarDate(dzien);
    // Day n is bit n, so day 7 gives 128 and bit 0 stays unused. Day 31 needs bit 31, hence the
    // unsigned literal.
    k.setDaySet(wZbiorze ? 1u << dzien.day() : 0);
    QCOMPARE(k.tloDnia(dzien.day()), kolor);
}

void TstDateDialog::znakiDni()
{
    MonthGrid k;
    // The size the grid has in the dialog; clicks are aimed at cell rectangles, so the cells need
    // room.
    k.resize(306, 180);
    k.setCalendarDate(QDate(2026, 4, 6));
    // Left click: selects the day and, with the day set on, toggles it there.
    QSignalSpy zmiany(&k, &MonthGrid::OnChange);
    // The day set is editable on a grid left at its defaults, which is why a plain click already
    // toggles here; the dialog turns it off, as uklad checks.
    kliknijDzien(&k, 15);
    QCOMPARE(k.dzienSel(), 15);
    QCOMPARE(k.daySet(), 1u << 15);
    kliknijDzien(&k, 15);
    QCOMPARE(k.daySet(), 0u);
    // The second click keeps day 15 selected and only takes it out of the set, yet it signals too:
    // one OnChange per click, not one per new selection.
    QCOMPARE(zmiany.size(), 2);
    // Right click and Space set the mark only when there is one to set.
    kliknijDzien(&k, 20, Qt::RightButton);
    // With no mark chosen, a right click leaves the day's mark at 0.
    QCOMPARE(k.dayMark(20), quint8(0));
    k.setMarkToSet(3);
    kliknijDzien(&k, 20, Qt::RightButton);
    QCOMPARE(k.dayMark(20), quint8(3));
    QCOMPARE(k.dzienSel(), 15); // a right click does not select
    // Setting the mark the day already has removes it, so the same click works as a switch.
    kliknijDzien(&k, 20, Qt::RightButton);
    QCOMPARE(k.dayMark(20), quint8(0));
    // Space acts on the selected day, 15, and not on day 20, which was only clicked with the right
    // button.
    QTest::keyClick(&k, Qt::Key_Space);
    QCOMPARE(k.dayMark(15), quint8(3));
    // An empty cell cannot be selected; with ReadOnly nothing can.
    QTest::mouseClick(&k, Qt::LeftButton, {}, k.prostokatKomorki(0, 1).center()); // 1 April is a Wednesday
    QCOMPARE(k.dzienSel(), 15);
    k.setReadOnly(true);
    kliknijDzien(&k, 16);
    QTest::keyClick(&k, Qt::Key_Right);
    QCOMPARE(k.dzienSel(), 15);
    // Still two: setting marks, clicking an empty cell and input under ReadOnly send no OnChange.
    QCOMPARE(zmiany.size(), 2);
}

void TstDateDialog::rysowanie()
{
    MonthGrid k;
    k.resize(306, 180);
    k.setCalendarDate(QDate(2026, 4, 15));
    // With the set editable, Saturday 11 April would need to be in it to be green; switched off,
    // the colour follows from the weekday alone.
    k.setDaySetEditable(false);
    k.setSelDayWidthPen(3);
    k.setSelDayPenColor(QColor(0, 0, 128));
    k.setDayMark(22, 1);
    k.setDayMark(23, 2);
    // Gives mark 2 a symbol, so day 23 serves as the counterpart of day 22, whose mark 1 has none
    // and falls back to the square.
    k.setMarkText(2, S("X"));
    const QImage obraz = k.grab().toImage();
    const qreal dpr = obraz.devicePixelRatio();
    // The grabbed image is in device pixels while cell rectangles are in widget coordinates. At a
    // ratio of 1.5, x = 10 is read at image column 15.
    auto piksel = [&](QPoint p) { return obraz.pixelColor(qRound(p.x() * dpr), qRound(p.y() * dpr)); };

    // The frame is inset by its pen width, and drawn with it.
    const QRect wybrany = k.prostokatDnia(15);
    // With a pen of 3 the colour is found 3 pixels below the top of the cell, and the top line
    // itself keeps another colour.
    QCOMPARE(piksel(QPoint(wybrany.center().x(), wybrany.top() + 3)), QColor(0, 0, 128));
    QVERIFY(piksel(QPoint(wybrany.center().x(), wybrany.top())) != QColor(0, 0, 128));
    // A mark without a symbol, image or glyph: a grey square in the bottom-left corner.
    const QRect znak = k.prostokatDnia(22);
    QCOMPARE(piksel(QPoint(znak.left() + 3, znak.bottom() - 3)), QColor(128, 128, 128));
    QVERIFY(piksel(QPoint(k.prostokatDnia(23).left() + 3, k.prostokatDnia(23).bottom() - 3)) != QColor(128, 128, 128));
    // Days off are painted on their colour.
    const QRect niedziela = k.prostokatDnia(12);
    QCOMPARE(piksel(niedziela.topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
    const QRect sobota = k.prostokatDnia(11);
    QCOMPARE(piksel(sobota.topLeft() + QPoint(2, 2)), QColor(182, 252, 148));
}

void TstDateDialog::klawiszeSiatki()
{
    MonthGrid k;
    k.setStartOfWeek(1);
    k.setCalendarDate(QDate(2026, 4, 29));
    QTest::keyClick(&k, Qt::Key_Right);
    QCOMPARE(k.dzienSel(), 30);
    QTest::keyClick(&k, Qt::Key_Right); // no 31 April
    QCOMPARE(k.dzienSel(), 30);
    // Up and Down move by a week, here from 30 to 23.
    QTest::keyClick(&k, Qt::Key_Up);
    QCOMPARE(k.dzienSel(), 23);
    QTest::keyClick(&k, Qt::Key_Down);
    // The first Down returns to 30; the second would need day 37, so it is ignored and the grid
    // does not run on into May.
    QTest::keyClick(&k, Qt::Key_Down);
    QCOMPARE(k.dzienSel(), 30);
    QCOMPARE(k.calendarDate(), QDate(2026, 4, 30));
}

// ---- date dialog ----

void TstDateDialog::uklad()
{
    // The layout is fixed in pixels, so changes to sizes or positions in the dialog have to be
    // repeated in the numbers here.
    DateDialog okno(parametry(spakujDate(15, 3, 2024)));
    QCOMPARE(okno.size(), QSize(422, 223));
    QCOMPARE(okno.windowTitle(), S("Podaj datę"));
    QVERIFY(okno.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(pole(&okno, "edMies")->geometry(), QRect(10, 5, 167, 24));
    QCOMPARE(pole(&okno, "edRok")->geometry(), QRect(202, 5, 95, 24));
    QVERIFY(pole(&okno, "edMies")->isReadOnly());
    QVERIFY(pole(&okno, "edRok")->isReadOnly());
    MonthGrid* k = okno.kalendarz();
    QCOMPARE(k->geometry(), QRect(8, 35, 306, 180));
    QCOMPARE(k->startOfWeek(), 1);
    QVERIFY(!k->daySetEditable());
    QCOMPARE(k->selDayWidthPen(), 3);
    QCOMPARE(k->selDayPenColor(), QColor(0, 0, 128));
    QCOMPARE(k->fontCalendar().pixelSize(), 11);
    QCOMPARE(przycisk(&okno, "wpis")->text(), S("&Wpis"));
    QCOMPARE(przycisk(&okno, "wyjscie")->text(), S("Wyjście"));
    QCOMPARE(przycisk(&okno, "pomoc")->text(), S("&Pomoc"));
    QVERIFY(przycisk(&okno, "wpis")->isDefault());
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    // The grid has the focus from the start, so arrows, Page Up and Page Down, Enter and Escape
    // work without a click first. Focus can only be checked once the window is shown.
    QCOMPARE(QApplication::focusWidget(), k);
}

void TstDateDialog::nazwyMiesiecy()
{
    const QStringList nazwy = {S("styczeń"),  S("luty"),        S("marzec"),   S("kwiecień"),
                               S("maj"),      S("czerwiec"),    S("lipiec"),   S("sierpień"),
                               S("wrzesień"), S("październik"), S("listopad"), S("grudzień")};
    // Starts on the 31st, so the steps also pass through shorter months. Names are compared before
    // each step, and the twelfth step leads into January 2025, checked after the loop.
    DateDialog okno(parametry(spakujDate(31, 1, 2024)));
    for (int m = 1; m <= 12; ++m) {
        QCOMPARE(pole(&okno, "edMies")->text(), nazwy.at(m - 1));
        QCOMPARE(pole(&okno, "edRok")->text(), S("2024"));
        okno.miesiacNaprzod();
    }
    QCOMPARE(pole(&okno, "edRok")->text(), S("2025"));
}

void TstDateDialog::nawigacja()
{
    DateDialog okno(parametry(spakujDate(31, 1, 2024)));
    MonthGrid* k = okno.kalendarz();
    QLineEdit* mies = pole(&okno, "edMies");
    QLineEdit* rok = pole(&okno, "edRok");
    auto* sbMies = okno.findChild<SpinButton*>(S("sbMies"));
    auto* sbRok = okno.findChild<SpinButton*>(S("sbRok"));

    QTest::keyClick(k, Qt::Key_PageDown);
    QCOMPARE(k->calendarDate(), QDate(2024, 2, 29));
    QCOMPARE(mies->text(), S("luty"));
    // The return leads to 29 January, not 31: the day cut short in February is not remembered.
    QTest::keyClick(k, Qt::Key_PageUp);
    QCOMPARE(k->calendarDate(), QDate(2024, 1, 29));
    // In both fields Left and Down go back, Right and Up go forward. Going back from January takes
    // the year along, to 29 December 2023.
    QTest::keyClick(mies, Qt::Key_Left);
    QCOMPARE(k->calendarDate(), QDate(2023, 12, 29));
    QCOMPARE(rok->text(), S("2023"));
    QTest::keyClick(mies, Qt::Key_Up);
    QTest::keyClick(mies, Qt::Key_Right);
    QCOMPARE(k->calendarDate(), QDate(2024, 2, 29));
    QTest::keyClick(mies, Qt::Key_Down);
    QCOMPARE(k->calendarDate(), QDate(2024, 1, 29));
    sbMies->naprzodPrzycisk()->click();
    QCOMPARE(k->calendarDate(), QDate(2024, 2, 29));
    sbRok->naprzodPrzycisk()->click();
    QCOMPARE(k->calendarDate(), QDate(2025, 2, 28));
    QCOMPARE(rok->text(), S("2025"));
    // Two keys take the year from 2025 to 2023. The day stays 28 when passing through leap year
    // 2024, since a step only ever shortens it.
    QTest::keyClick(rok, Qt::Key_Left);
    QTest::keyClick(rok, Qt::Key_Down);
    QCOMPARE(k->calendarDate(), QDate(2023, 2, 28));
    // Forward to 2024, then one year and one month back with the buttons, which ends on 28 January
    // 2023.
    QTest::keyClick(rok, Qt::Key_Up);
    sbRok->wsteczPrzycisk()->click();
    sbMies->wsteczPrzycisk()->click();
    QCOMPARE(k->calendarDate(), QDate(2023, 1, 28));
    QCOMPARE(mies->text(), S("styczeń"));

    // The years a packed date holds are the end of the road.
    DateDialog brzeg(parametry(spakujDate(15, 12, 2049)));
    // Stepping past December 2049 is refused as a whole; the date neither wraps round nor changes
    // partly. The first month of 1900 is the same kind of stop at the other end.
    brzeg.miesiacNaprzod();
    brzeg.rokNaprzod();
    QCOMPARE(brzeg.kalendarz()->calendarDate(), QDate(2049, 12, 15));
    DateDialog poczatek(parametry(spakujDate(15, 1, 1900)));
    poczatek.miesiacWstecz();
    poczatek.rokWstecz();
    QCOMPARE(poczatek.kalendarz()->year(), 1900);
    QCOMPARE(poczatek.kalendarz()->month(), 1);
}

void TstDateDialog::trybyZakresu_data()
{
    QTest::addColumn<int>("tryb");
    QTest::newRow("free") << 0;
    QTest::newRow("fixed year") << 1;
    QTest::newRow("fixed month and year") << 2;
}

void TstDateDialog::trybyZakresu()
{
    QFETCH(int, tryb);
    DateDialog okno(parametry(spakujDate(10, 12, 2024), 0, 0, true, true, tryb));
    auto* sbMies = okno.findChild<SpinButton*>(S("sbMies"));
    auto* sbRok = okno.findChild<SpinButton*>(S("sbRok"));
    // The background that marks a field the user cannot step; the year has it from mode 1 on, the
    // month only in mode 2.
    const QColor staly(192, 220, 192);
    QCOMPARE(sbRok->isEnabled(), tryb == 0);
    QCOMPARE(sbMies->isEnabled(), tryb < 2);
    QCOMPARE(pole(&okno, "edRok")->palette().color(QPalette::Base) == staly, tryb >= 1);
    QCOMPARE(pole(&okno, "edMies")->palette().color(QPalette::Base) == staly, tryb == 2);

    MonthGrid* k = okno.kalendarz();
    QTest::keyClick(k, Qt::Key_PageDown);
    // In mode 1 the month may change, but going on from December would change the fixed year, so
    // the date stays where it is.
    QCOMPARE(k->calendarDate(), tryb == 0 ? QDate(2025, 1, 10) : QDate(2024, 12, 10));
    QTest::keyClick(pole(&okno, "edRok"), Qt::Key_Up);
    // In the free mode Page Down has already reached 2025, so one more year gives 2026.
    QCOMPARE(k->year(), tryb == 0 ? 2026 : 2024);
    if (tryb > 0) {
        // Twelve steps from December reach January after eleven, and the last one is refused
        // because of the year. Called directly, miesiacWstecz moves the month in mode 2 as well,
        // although its spin button is disabled there.
        for (int i = 0; i < 12; ++i)
            okno.miesiacWstecz();
        QCOMPARE(k->calendarDate(), QDate(2024, 1, 10));
    }
}

// Each bound is inclusive and counts only while its own permission is off: 9 January 2024 is
// refused until canEarlier is true, and canLater lifts the upper bound in the same way.
void TstDateDialog::granice_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("canEarlier");
    QTest::addColumn<bool>("canLater");
    QTest::addColumn<bool>("wpis");

    // Bounds 10/01/2024 and 20/12/2024.
    QTest::newRow("inside") << QDate(2024, 6, 1) << false << false << true;
    QTest::newRow("on the lower bound") << QDate(2024, 1, 10) << false << false << true;
    QTest::newRow("before the lower bound") << QDate(2024, 1, 9) << false << false << false;
    QTest::newRow("before it, earlier allowed") << QDate(2024, 1, 9) << true << false << true;
    QTest::newRow("on the upper bound") << QDate(2024, 12, 20) << false << false << true;
    QTest::newRow("after the upper bound") << QDate(2024, 12, 21) << false << false << false;
    QTest::newRow("after it, later allowed") << QDate(2025, 3, 1) << false << true << true;
}

void TstDateDialog::granice()
{
    QFETCH(QDate, data);
    QFETCH(bool, canEarlier);
    QFETCH(bool, canLater);
    QFETCH(bool, wpis);

    const PackedDate min = spakujDate(10, 1, 2024);
    const PackedDate max = spakujDate(20, 12, 2024);
    DateDialog okno(parametry(spakujDate(data.day(), data.month(), data.year()), min, max, canEarlier, canLater));
    // A date outside the bounds is still opened and shown; what is held back is the button that
    // would accept it.
    QCOMPARE(przycisk(&okno, "wpis")->isEnabled(), wpis);

    // Moving into the range and out of it again switches the button with every change.
    DateDialog przesuwane(parametry(spakujDate(9, 1, 2024), min, max, false, false));
    QPushButton* b = przycisk(&przesuwane, "wpis");
    QVERIFY(!b->isEnabled());
    QTest::keyClick(przesuwane.kalendarz(), Qt::Key_Right);
    QVERIFY(b->isEnabled());
    // From 10 January a month back is 10 December 2023, below the lower bound again, so the button
    // has to follow steps of the month as well as of the day.
    QTest::keyClick(przesuwane.kalendarz(), Qt::Key_PageUp);
    QVERIFY(!b->isEnabled());
    // Without bounds that apply, 0 bounds count for nothing.
    DateDialog bez(parametry(spakujDate(1, 1, 1900), 0, 0, false, false));
    QVERIFY(przycisk(&bez, "wpis")->isEnabled());
}

// The title names only bounds that apply, so the lower one disappears when canEarlier is true even
// though its value is given.
void TstDateDialog::tytul_data()
{
    QTest::addColumn<bool>("canEarlier");
    QTest::addColumn<bool>("canLater");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("tytul");

    const int max = spakujDate(20, 12, 2024);
    QTest::newRow("no bounds") << true << true << max << S("Podaj datę");
    QTest::newRow("lower") << false << true << max << S("Podaj datę od 10/01/2024");
    QTest::newRow("both") << false << false << max << S("Podaj datę od 10/01/2024 do 20/12/2024");
    // Later dates are not allowed here, but a bound of 0 means there is none, so the title stops
    // after the lower one.
    QTest::newRow("upper of 0") << false << false << 0 << S("Podaj datę od 10/01/2024");
}

void TstDateDialog::tytul()
{
    QFETCH(bool, canEarlier);
    QFETCH(bool, canLater);
    QFETCH(int, max);
    QFETCH(QString, tytul);
    DateDialog okno(parametry(0, spakujDate(10, 1, 2024), PackedDate(max), canEarlier, canLater));
    QCOMPARE(okno.windowTitle(), tytul);
}

void TstDateDialog::wynik_data()
{
    QTest::addColumn<int>("data");
    QTest::addColumn<bool>("wpis");
    QTest::addColumn<int>("oczekiwana");

    const int dzis = spakujDate(kDzis.day(), kDzis.month(), kDzis.year());
    // The steps go a month on from 15 March and click 22, which gives 22 April 2024.
    QTest::newRow("Wpis: the chosen day") << int(spakujDate(15, 3, 2024)) << true << int(spakujDate(22, 4, 2024));
    // The same month change and click are made here too, but leaving with Wyjście drops them.
    QTest::newRow("Wyjście: the date it opened with")
        << int(spakujDate(15, 3, 2024)) << false << int(spakujDate(15, 3, 2024));
    // Without a date the caller gets today back, not 0, even when the user leaves the dialog.
    QTest::newRow("Wyjście without a date: today") << 0 << false << dzis;
    // Without a date the dialog opens on 6 April 2026, so a month on and day 22 give 22 May 2026.
    QTest::newRow("Wpis without a date: from today") << 0 << true << int(spakujDate(22, 5, 2026));
}

void TstDateDialog::wynik()
{
    QFETCH(int, data);
    QFETCH(bool, wpis);
    QFETCH(int, oczekiwana);

    // The steps are queued first, because wybierzDate holds the test until the dialog closes. Each
    // later call needs steps of its own.
    wOknieDaty(this, [wpis](DateDialog* okno) {
        okno->miesiacNaprzod();
        kliknijDzien(okno->kalendarz(), 22);
        przycisk(okno, wpis ? "wpis" : "wyjscie")->click();
    });
    QCOMPARE(int(wybierzDate(100, 100, PackedDate(data), 0, 0, true, true, 0)), oczekiwana);

    // Escape is Wyjście, Enter is Wpis, and so is a double click on a day.
    wOknieDaty(this, [](DateDialog* okno) { QTest::keyClick(okno->kalendarz(), Qt::Key_Escape); });
    QCOMPARE(int(wybierzDate(100, 100, PackedDate(data), 0, 0, true, true, 0)),
             data ? data : int(spakujDate(6, 4, 2026)));
    wOknieDaty(this, [](DateDialog* okno) {
        QTest::keyClick(okno->kalendarz(), Qt::Key_Right);
        QTest::keyClick(okno->kalendarz(), Qt::Key_Return);
    });
    // The date the dialog really opens on, given or today's, from which the expected results below
    // are calculated.
    const PackedDate start = data ? PackedDate(data) : spakujDate(6, 4, 2026);
    // The day sits in the lowest five bits of a packed date, so adding 1 is the next day as long
    // as the month does not end; both rows start well before that.
    QCOMPARE(wybierzDate(100, 100, PackedDate(data), 0, 0, true, true, 0), PackedDate(start + 1));
    wOknieDaty(this, [](DateDialog* okno) {
        QTest::mouseDClick(okno->kalendarz(), Qt::LeftButton, {}, okno->kalendarz()->prostokatDnia(3).center());
    });
    // The remainder by 32 is the day. Taking it off and adding 3 gives day 3 of the same month:
    // from 15 March 2024, 15 comes off and 3 March is left.
    QCOMPARE(wybierzDate(100, 100, PackedDate(data), 0, 0, true, true, 0), PackedDate(start - start % 32 + 3));
}

void TstDateDialog::krawedzEkranu()
{
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    DateDialog zwykle(parametry(0));
    QCOMPARE(zwykle.pos(), QPoint(100, 100));

    DateDialog::Parameters p = parametry(0);
    // Too close to the edge for a dialog 422 pixels wide, so it has to be moved left; the height
    // asked for is kept.
    p.left = ekran.right() - 50;
    p.top = 40;
    DateDialog przy(p);
    QCOMPARE(przy.pos().y(), 40);
    // The dialog ends 8 pixels before the edge. On a screen 1920 wide starting at 0, x = 1869 is
    // asked for and the dialog lands at 1490, since 1490 + 422 = 1912.
    QCOMPARE(przy.pos().x() + przy.width(), ekran.x() + ekran.width() - 8);
}

void TstDateDialog::pomoc()
{
    DateDialog okno(parametry(0));
    przycisk(&okno, "pomoc")->click();
    const auto komunikaty = m_prompter->wywolania(S("komunikat"));
    QCOMPARE(komunikaty.size(), 1);
    QCOMPARE(komunikaty.at(0).tytul, S("Pomoc"));
    // What Esc does (see oknoNaDaciePola): the field stays as it was.
    QVERIFY2(komunikaty.at(0).tresc.endsWith(S("\"Wyjście\" (Esc) zamyka okno i zostawia datę w polu bez zmian.")),
             qPrintable(komunikaty.at(0).tresc));
    // Asking for help must not count as a choice of date.
    QVERIFY(okno.result() != QDialog::Accepted);
}

// The help of the controls' dialogs names their buttons as the user reads them: "Wpis", without the mark of the
// mnemonic the button's caption carries.
void TstDateDialog::tekstyPomocy_data()
{
    QTest::addColumn<int>("kontekst");
    QTest::newRow("date dialog") << int(HelpContext::WyborDaty);
    QTest::newRow("column chooser") << int(HelpContext::WyborKolumn);
}

// Calls the help directly, without opening the dialog it belongs to.
void TstDateDialog::tekstyPomocy()
{
    QFETCH(int, kontekst);
    pokazPomoc(HelpContext(kontekst));
    const auto komunikaty = m_prompter->wywolania(S("komunikat"));
    QCOMPARE(komunikaty.size(), 1);
    const QString tresc = komunikaty.at(0).tresc;
    QVERIFY2(tresc.contains(S("\"Wpis\"")), qPrintable(tresc));
    QVERIFY2(!tresc.contains(u'&'), qPrintable(tresc));
}

// ---- with the date edit ----

void TstDateDialog::edycjaZMaskaIDialogiem()
{
    QWidget okno;
    auto* uklad = new QHBoxLayout(&okno);
    auto* edycja = new DateEdit(S("Data "), &okno);
    uklad->addWidget(edycja->etykieta());
    uklad->addWidget(edycja);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    // The mask holds month and year, so only the day is left to the user.
    edycja->setFixedMask(S("/03/2024"));
    edycja->setFocus();

    // Shows that the dialog opened exactly once; if it never opened, the checks inside the steps
    // would simply not run.
    int otwarcia = 0;
    wOknieDaty(this, [&otwarcia](DateDialog* d) {
        ++otwarcia;
        // The mask fixes month and year: neither can be stepped, and the dialog shows today's month.
        QVERIFY(!d->findChild<SpinButton*>(S("sbMies"))->isEnabled());
        // The shown month is April 2026 although the mask says March 2024. Only the day is taken
        // over, so choosing 15 gives 15/03/2024.
        QCOMPARE(d->kalendarz()->month(), 4);
        kliknijDzien(d->kalendarz(), 15);
        przycisk(d, "wpis")->click();
    });
    // Opens the dialog, and returns after the steps have closed it, so the text can be compared
    // straight away.
    QTest::keyClick(edycja, Qt::Key_Up);
    QCOMPARE(otwarcia, 1);
    QCOMPARE(edycja->text(), S("15/03/2024"));
    QCOMPARE(edycja->date(), spakujDate(15, 3, 2024));
}

void TstDateDialog::oknoNaDaciePola_data()
{
    QTest::addColumn<QString>("wpisane"); // digits typed from the first place, after Delete when it starts with "-"
    QTest::addColumn<QDate>("pokazana");  // the day the dialog opens on
    QTest::addColumn<bool>("wpis");       // "&Wpis" on day 20 of the shown month, else Esc
    QTest::addColumn<QString>("tekst");   // the edit's text afterwards

    // The edit holds 01/03/2026 (set by the program); today is 06/04/2026.
    QTest::newRow("typed date, Esc") << S("15022026") << QDate(2026, 2, 15) << false << S("15/02/2026");
    QTest::newRow("typed date, Wpis") << S("15022026") << QDate(2026, 2, 15) << true << S("20/02/2026");
    QTest::newRow("set date, Esc") << QString() << QDate(2026, 3, 1) << false << S("01/03/2026");
    // The typed digits replace the day and make 32/03/2026, which is no date, so the dialog falls
    // back on the last date set by the program. Escape still leaves the typed text alone.
    QTest::newRow("impossible typed date: the set one") << S("32") << QDate(2026, 3, 1) << false << S("32/03/2026");
    // Here Escape must leave the edit empty, although wybierzDate on its own answers with today
    // when it is left without a date.
    QTest::newRow("empty edit, Esc") << S("-") << kDzis << false << S("__/__/____");
    QTest::newRow("incomplete text, Esc") << S("-1") << kDzis << false << S("1_/__/____");
    // Day 20 is taken in the month of today, as an empty edit opens the dialog there.
    QTest::newRow("empty edit, Wpis") << S("-") << kDzis << true << S("20/04/2026");
}

void TstDateDialog::oknoNaDaciePola()
{
    QFETCH(QString, wpisane);
    QFETCH(QDate, pokazana);
    QFETCH(bool, wpis);
    QFETCH(QString, tekst);

    QWidget okno;
    auto* uklad = new QHBoxLayout(&okno);
    auto* edycja = new DateEdit(S("Data "), &okno);
    uklad->addWidget(edycja);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    edycja->setDate(spakujDate(1, 3, 2026));
    edycja->setFocus();
    // The window has to be active before keys are sent, so that the edit really has the focus and
    // the cursor position below holds.
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    edycja->setCursorPosition(0);
    // The minus is only a sign for the test and is never typed. One Delete at the first place
    // empties the whole edit, as the row with nothing after the minus shows.
    if (wpisane.startsWith(u'-')) {
        QTest::keyClick(edycja, Qt::Key_Delete);
        wpisane.remove(0, 1);
    }
    for (QChar c : std::as_const(wpisane))
        QTest::keyClick(edycja, c.toLatin1());

    // Filled in by the steps while the dialog is open and compared after it has closed. The steps
    // may hold references to these locals because they run before keyClick returns.
    QDate otwarta;
    QPoint miejsce;
    wOknieDaty(this, [&](DateDialog* d) {
        otwarta = d->kalendarz()->calendarDate();
        miejsce = d->pos();
        if (wpis) {
            kliknijDzien(d->kalendarz(), 20);
            przycisk(d, "wpis")->click();
        } else {
            QTest::keyClick(d->kalendarz(), Qt::Key_Escape);
        }
    });
    QTest::keyClick(edycja, Qt::Key_Down);
    QCOMPARE(otwarta, pokazana);
    QCOMPARE(edycja->text(), tekst);
    // Opened at the edit's right edge, 10 pixels above it.
    const QPoint rog = edycja->mapToGlobal(QPoint(0, 0));
    // The position is checked in screen coordinates, so it holds wherever the window manager puts
    // the test window.
    QCOMPARE(miejsce, QPoint(rog.x() + edycja->width(), rog.y() - 10));
}

void TstDateDialog::edycjaPrawymPrzyciskiem()
{
    QWidget okno;
    auto* uklad = new QHBoxLayout(&okno);
    auto* edycja = new DateEdit(S("Data "), &okno);
    uklad->addWidget(edycja);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    // The lower bound set next has an effect only with this off; the dialog then receives both
    // from the edit, as its title shows.
    edycja->setCanEarlier(false);
    edycja->setDateMin(spakujDate(10, 1, 2024));
    edycja->setDate(spakujDate(15, 1, 2024));

    wOknieDaty(this, [](DateDialog* d) {
        QCOMPARE(d->windowTitle(), S("Podaj datę od 10/01/2024"));
        QCOMPARE(d->kalendarz()->calendarDate(), QDate(2024, 1, 15));
        // 5 January is before the bound of the 10th and blocks the button; the 12th frees it
        // again, so the click that follows can close the dialog.
        kliknijDzien(d->kalendarz(), 5);
        QVERIFY(!przycisk(d, "wpis")->isEnabled());
        kliknijDzien(d->kalendarz(), 12);
        przycisk(d, "wpis")->click();
    });
    QTest::mouseClick(edycja, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(edycja->text(), S("12/01/2024"));

    // A disabled edit, as the main window has them, opens nothing.
    edycja->setEnabled(false);
    // No steps are queued for these two events, so a dialog that did open would stay waiting; the
    // unchanged text shows that neither event reached it.
    QTest::keyClick(edycja, Qt::Key_Up);
    QTest::mouseClick(edycja, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(edycja->text(), S("12/01/2024"));
}

void TstDateDialog::zrzutEkranu()
{
    const QString folder = test::binDir() + S("/../artifacts");
    // Succeeds too when the folder already exists; saving does not create folders itself.
    QDir().mkpath(folder);
    // Chosen to show much in one picture: a lower bound in the title, the fixed year in its own
    // colour, the selected day and a mark on day 28.
    DateDialog okno(parametry(spakujDate(15, 4, 2026), spakujDate(10, 4, 2026), 0, false, true, 1));
    okno.kalendarz()->setDayMark(28, 1);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QVERIFY(okno.grab().save(folder + S("/date_dialog.png")));
}

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstDateDialog)
#include "tst_DateDialog.moc"
