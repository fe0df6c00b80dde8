/*
 * Drives a grid the way its owner and its user would, through the API, hooks, mouse, keys and
 * resizing, then compares texts, ticks, cursor, sort keys, column widths and even painted pixels.
 * Two row numberings run through the tests: the source row in the data and the position shown
 * after sorting. Ticks, hooks and the cursor use the source row, and pozycjaPokazana and
 * wierszZrodlowy convert between the two. Most tests start from a new Grid with six small,
 * deliberately uneven rows. The width tests set the quick measurement against measuring each text
 * in turn and demand equal results to the pixel.
 */
#include "controls/DataGrid.h"
#include "controls/DataGridWidths.h"

#include "TestSupport.h"
#include "TextRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <limits>

using namespace kovrel;
using kovrel::test::S;

namespace {

// A column bound to a field, 80 pixels wide. Without a format the value is shown by its type
// alone.
GridColumn pole(const char* tytul, const char* nazwa, const QString& format = {})
{
    GridColumn k;
    k.tytul = S(tytul);
    k.pole = S(nazwa);
    k.format = format;
    k.szerokosc = 80;
    return k;
}

// The row-number column has no field, so the width tests expect it to keep its set width and never
// measure its texts.
GridColumn lp()
{
    GridColumn k;
    k.rodzaj = GridColumn::AutoNumer;
    k.tytul = S("Lp.");
    k.szerokosc = 40;
    return k;
}

GridColumn sel()
{
    GridColumn k;
    k.rodzaj = GridColumn::Zaznaczenie;
    k.tytul = S("Sel.");
    k.szerokosc = 30;
    return k;
}

// Columns: 0 Lp., 1 Sel., 2 nazwa, 3 kwota (#,##0.00), 4 data (dd-mm-yyyy), 5 status, 6 missing field.
QList<GridColumn> kolumnyTestowe()
{
    // The tests address columns by their position in this list, so a column added in the middle
    // shifts the numbers they use. At 40 + 30 + 5 × 80 = 470 pixels it fits the 700-pixel grid,
    // which keeps the cells they click in view.
    return {lp(),
            sel(),
            pole("Nazwa", "nazwa"),
            pole("Kwota", "kwota", kFormatKwoty),
            pole("Data", "data", kFormatDaty),
            pole("Status", "status"),
            pole("Brak", "niema")};
}

db::Rows wierszeTestowe()
{
    // One field mixes types on purpose: kwota holds reals, an integer, a numeric text and NULL,
    // and data has both date orders. These are positions in the data, not in the grid: status is
    // field 3 here and column 5 there.
    const QStringList k{S("nazwa"), S("kwota"), S("data"), S("status")};
    return test::wierszeTekstowe(k, {
                                        {S("Mazury"), 10.0, S("2023-08-05"), qint64(1)},
                                        {S("Łódź"), qint64(2), S("15-08-2023"), qint64(2)},
                                        {S("Lublin"), S("1234.5"), S("5-08-2023"), qint64(0)},
                                        {QVariant(), QVariant(), QVariant(), QVariant()},
                                        {S("ananas"), -1234567.891, S("2024-01-31 10:00:00"), qint64(1)},
                                        {S("Ąbc"), 2.675, S("2023-08-05"), qint64(2)},
                                    });
}

// Builds the grid anew for each test, so ticks, sorting and hooks do not leak from one test to the
// next.
struct Grid
{
    DataGrid grid;
    Grid()
    {
        grid.resize(700, 320);
        grid.ustawKolumny(kolumnyTestowe());
        grid.ustawWiersze(wierszeTestowe());
        grid.show();
    }
    QTableView* widok() const { return static_cast<QTableView*>(grid.widok()); }
    QWidget* pole() const { return grid.widok()->viewport(); }
    // Centre of a cell by source row and column, in the viewport's coordinates.
    QPoint srodek(int wiersz, int kolumna) const
    {
        // The model's index takes a displayed position, so the source row is converted first;
        // without that a click after sorting would hit another record.
        return widok()->visualRect(widok()->model()->index(grid.pozycjaPokazana(wiersz), kolumna)).center();
    }
    QList<QString> kolumna(int c) const
    {
        // Collects the texts from top to bottom as displayed, so the returned list shows the
        // effect of a sort directly.
        QList<QString> t;
        for (int p = 0; p < grid.model()->liczbaWierszy(); ++p)
            t.append(grid.tekstWyswietlany(grid.model()->wierszZrodlowy(p), c));
        return t;
    }
};

// The font of a row of dopasowanieRownePomiarowiKazdegoTekstu_data.
QFont czcionkaZDanych()
{
    // QFETCH reads the current data row, so this works only inside a test whose data function
    // defines these three columns. Both font-driven width tests share it.
    QFETCH(QString, rodzina);
    QFETCH(int, piksele);
    QFETCH(bool, pogrubiona);
    QFont czcionka(rodzina);
    // Pixels rather than points, so that the size does not depend on the screen's resolution.
    czcionka.setPixelSize(piksele);
    czcionka.setBold(pogrubiona);
    return czcionka;
}

// Takes the button that caused the event and the buttons held down separately, because a drag
// needs both: its moves have no causing button while the left one stays pressed.
void wyslijMysz(QWidget* cel, QEvent::Type typ, QPoint p, Qt::MouseButton przycisk, Qt::MouseButtons wcisniete,
                Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QMouseEvent e(typ, QPointF(p), QPointF(cel->mapToGlobal(p)), przycisk, wcisniete, mod);
    // Delivered synchronously, so the event on the stack is still alive while it is handled and
    // its effect can be checked on the next line.
    QApplication::sendEvent(cel, &e);
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared. A slot ending in _data is not a
// test itself; it supplies the rows for the slot of the same name without the ending.
class TstDataGrid : public QObject
{
    Q_OBJECT

private slots:
    void formatyWyswietlania_data();
    void formatyWyswietlania();
    void tekstyKomorekIHakTekstu();
    void hakRysowaniaZmieniaKolor();
    void zaznaczaniePrzezApiIKlikniecie();
    void sortowanieTytulami();
    void sortowanieTylkoZnacznikIWylaczone();
    void noweWierszeJednymResetem();
    void panelSzukania();
    void komorkaWPunkcieIHakMyszy();
    void klawiszeHakICtrlDelete();
    void biezacyWierszIPrzewijanie();
    void dopasowanieRownePomiarowiKazdegoTekstu_data();
    void dopasowanieRownePomiarowiKazdegoTekstu();
    void dopasujKolumnySiatki();
    void dopasowanieListyJakPomiarKazdegoTekstu_data();
    void dopasowanieListyJakPomiarKazdegoTekstu();
    void dostepnoscITytuly();
};

void TstDataGrid::formatyWyswietlania_data()
{
    QTest::addColumn<QVariant>("wartosc");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("oczekiwany");
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("real") << QVariant(1234567.891) << kFormatKwoty << (S("1") + nbsp + S("234") + nbsp + S("567,89"));
    QTest::newRow("real ujemny") << QVariant(-1234.5) << kFormatKwoty << (S("-1") + nbsp + S("234,50"));
    // As a double, 2.675 lies slightly below the written value, so rounding the binary number
    // would give 2,67. The expected 2,68 requires rounding by the decimal digits.
    QTest::newRow("pół grosza w górę") << QVariant(2.675) << kFormatKwoty << S("2,68");
    // The rounding carries through all the digits to 1000,00, which also brings in a group
    // separator that 999 did not need.
    QTest::newRow("przeniesienie") << QVariant(999.995) << kFormatKwoty << (S("1") + nbsp + S("000,00"));
    // Rounds to zero, and the minus sign has to go with it.
    QTest::newRow("ujemne zero") << QVariant(-0.004) << kFormatKwoty << S("0,00");
    QTest::newRow("całkowita") << QVariant(qint64(1000)) << kFormatKwoty << (S("1") + nbsp + S("000,00"));
    QTest::newRow("tekst liczby") << QVariant(S("1234.5")) << kFormatKwoty << (S("1") + nbsp + S("234,50"));
    // Numeric text follows the rule for numbers: the half is rounded away from zero, so -0.125
    // becomes -0,13.
    QTest::newRow("tekst ujemny") << QVariant(S("-0.125")) << kFormatKwoty << S("-0,13");
    // Text that is not wholly a number passes through unchanged, whatever the format.
    QTest::newRow("tekst nie liczba") << QVariant(S("12,5 zł")) << kFormatKwoty << S("12,5 zł");
    QTest::newRow("null") << QVariant() << kFormatKwoty << QString();
    // In hundredths this is 10 to the power of 19, more than a signed 64-bit integer holds, so
    // scaling into one before formatting would overflow.
    QTest::newRow("duża") << QVariant(1e17) << kFormatKwoty
                          << (S("100") + nbsp + S("000") + nbsp + S("000") + nbsp + S("000") + nbsp + S("000") + nbsp +
                              S("000,00"));
    QTest::newRow("data rrrr-mm-dd") << QVariant(S("2023-08-05")) << kFormatDaty << S("05-08-2023");
    QTest::newRow("data z czasem") << QVariant(S("2024-01-31 10:00:00")) << kFormatDaty << S("31-01-2024");
    QTest::newRow("data dd-mm-rrrr") << QVariant(S("15-08-2023")) << kFormatDaty << S("15-08-2023");
    // A day of one digit is recognised and gets its leading zero.
    QTest::newRow("data jednocyfrowy dzień") << QVariant(S("5-08-2023")) << kFormatDaty << S("05-08-2023");
    // Has the look of a date but no valid month or day, so it is shown as stored.
    QTest::newRow("data pusta") << QVariant(S("0000.00.00")) << kFormatDaty << S("0000.00.00");
    QTest::newRow("nie data") << QVariant(S("FA/1/2023")) << kFormatDaty << S("FA/1/2023");
    // Even without a format a real number gets the decimal comma, but no padding to two places.
    QTest::newRow("bez formatu real") << QVariant(12.5) << QString() << S("12,5");
}

void TstDataGrid::formatyWyswietlania()
{
    QFETCH(QVariant, wartosc);
    QFETCH(QString, format);
    QFETCH(QString, oczekiwany);
    // Calls the formatter directly, with no grid around it; the next test covers the way through
    // the grid.
    QCOMPARE(sformatujWartosc(wartosc, format), oczekiwany);
}

void TstDataGrid::tekstyKomorekIHakTekstu()
{
    Grid s;
    DataGrid& g = s.grid;
    // Auto-number shows the display position; formats apply through the grid; a missing field is empty.
    QCOMPARE(s.kolumna(0), (QList<QString>{S("1."), S("2."), S("3."), S("4."), S("5."), S("6.")}));
    QCOMPARE(g.tekstWyswietlany(2, 3), S("1") + QChar(0x00A0) + S("234,50"));
    QCOMPARE(g.tekstWyswietlany(2, 4), S("05-08-2023"));
    QCOMPARE(g.tekstWyswietlany(0, 6), QString());
    QCOMPARE(g.tekstWyswietlany(0, 1), QString());
    // The view paints from the model, so both ways of asking for a text must agree.
    QCOMPARE(g.model()->data(g.model()->index(2, 3)).toString(), g.tekstWyswietlany(2, 3));

    // The hook gets the formatted text and decides what is shown (also in the model the view paints from).
    QList<QString> widziane;
    g.tekstKomorki = [&](const GridColumn& k, int wiersz, const QString& t) {
        // Records what the hook is given for kwota, to prove further down that it receives the
        // formatted "10,00" and not the stored 10.0.
        if (k.pole == S("kwota"))
            widziane.append(t);
        if (k.pole != S("status") || t.isEmpty())
            return t;
        // Reads the stored value by its field position, 3, although the grid column is 5. The text
        // argument could not serve as well, since it is already formatted.
        const int status = g.wiersze().value(wiersz, 3).toInt();
        return status == 1 ? S("Przekazano") : (status == 2 ? S("Odrzucono") : QString());
    };
    // Statuses 1, 2, 0, NULL, 1, 2 in source order. Zero becomes an empty text in the hook, while
    // NULL arrives empty and is returned as it came.
    QCOMPARE(s.kolumna(5),
             (QList<QString>{S("Przekazano"), S("Odrzucono"), QString(), QString(), S("Przekazano"), S("Odrzucono")}));
    QCOMPARE(g.model()->data(g.model()->index(1, 5)).toString(), S("Odrzucono"));
    QCOMPARE(g.tekstWyswietlany(0, 3), S("10,00"));
    QVERIFY(widziane.contains(S("10,00")));
    // Removing the hook brings the stored value back at once, with no need to set the rows again.
    g.tekstKomorki = nullptr;
    QCOMPARE(g.tekstWyswietlany(0, 5), S("1"));
}

void TstDataGrid::hakRysowaniaZmieniaKolor()
{
    Grid s;
    DataGrid& g = s.grid;
    QFont f = g.font();
    // A large bold font and a wide column give strokes thick enough to hold fully coloured pixels,
    // not just blended edges.
    f.setPixelSize(16);
    f.setBold(true);
    g.setFont(f);
    g.ustawSzerokosc(5, 120);
    g.ustawBiezacyWiersz(3); // the cursor row is painted selected; rows 0 and 1 are not
    // Gives rows 0 and 1 the same wide text, so the colour is the only difference between them
    // that can be counted.
    g.tekstKomorki = [](const GridColumn& k, int, const QString& t) {
        return k.pole == S("status") && !t.isEmpty() ? S("MMMMMM") : t;
    };
    int wywolania = 0;
    g.rysowanieKomorki = [&](QPainter*, QStyleOptionViewItem& o, const GridColumn& k, int wiersz,
                             const std::function<void()>& domyslne) {
        ++wywolania;
        // The hook may change the style option before the default painting runs, and the changed
        // palette is what that painting uses. The selected row is left alone, because its text has
        // a colour of its own.
        if (k.pole == S("status") && !(o.state & QStyle::State_Selected) && wiersz == 0)
            o.palette.setColor(QPalette::Text, QColor(0, 128, 0));
        // The default painting happens only through this call; a hook that leaves it out replaces
        // the cell's painting altogether.
        domyslne();
    };
    QApplication::processEvents();
    const QImage obraz = s.pole()->grab().toImage();
    QVERIFY(wywolania > 0);
    auto zielone = [&](int wiersz) {
        const QRect r = s.widok()->visualRect(s.widok()->model()->index(g.pozycjaPokazana(wiersz), 5));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                // A pixel counts as green when green exceeds both red and blue by more than 60,
                // which passes over grey and the faint edges of smoothed letters.
                if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                    ++n;
            }
        return n;
    };
    QVERIFY(zielone(0) > 10);
    // Row 1 has the same text without the hook's colour, so a single green pixel would mean that
    // the palette change had leaked from row 0 into later cells.
    QCOMPARE(zielone(1), 0);
}

void TstDataGrid::zaznaczaniePrzezApiIKlikniecie()
{
    Grid s;
    DataGrid& g = s.grid;
    QSignalSpy zmiany(&g, &DataGrid::zaznaczenieZmienione);

    // Ticks come back in source order, whatever order they were made in.
    g.zaznacz(4);
    g.przelaczZaznaczenie(1);
    g.zaznacz(4);
    QCOMPARE(g.zaznaczone(), (QList<int>{1, 4}));
    QCOMPARE(g.liczbaZaznaczonych(), 2);
    QVERIFY(g.czyZaznaczony(4) && !g.czyZaznaczony(0));
    QCOMPARE(g.model()->data(g.model()->index(1, 1), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    g.odwrocZaznaczenie();
    QCOMPARE(g.zaznaczone(), (QList<int>{0, 2, 3, 5}));
    g.zaznaczWszystkie();
    QCOMPARE(g.liczbaZaznaczonych(), 6);
    g.przelaczZaznaczenie(2);
    QCOMPARE(g.zaznaczone(), (QList<int>{0, 1, 3, 4, 5}));
    g.wyczyscZaznaczenie();
    QCOMPARE(g.liczbaZaznaczonych(), 0);
    // The six are the tick of 4, the toggle of 1, the inversion, ticking the whole list, the
    // toggle of 2 and the clearing.
    QCOMPARE(zmiany.count(), 6); // the repeated zaznacz(4) changed nothing

    // A click on the box cell toggles that row and makes it current; a click elsewhere does not tick.
    QTest::mouseClick(s.pole(), Qt::LeftButton, {}, s.srodek(3, 1));
    QCOMPARE(g.zaznaczone(), (QList<int>{3}));
    QCOMPARE(g.biezacyWiersz(), 3);
    QTest::mouseClick(s.pole(), Qt::LeftButton, {}, s.srodek(5, 2));
    QCOMPARE(g.zaznaczone(), (QList<int>{3}));
    QTest::mouseClick(s.pole(), Qt::LeftButton, {}, s.srodek(3, 1));
    QCOMPARE(g.liczbaZaznaczonych(), 0);

    // Many rows: inverting and counting stay consistent.
    std::vector<std::vector<QVariant>> dane(100000, std::vector<QVariant>{QVariant(S("x"))});
    // New rows drop the earlier ticks, so the counts below start from zero. Of 100000 rows two are
    // ticked, and inverting leaves 99998.
    g.ustawWiersze(test::wierszeTekstowe({S("nazwa")}, std::move(dane)));
    g.zaznacz(99999);
    g.zaznacz(7);
    g.odwrocZaznaczenie();
    QCOMPARE(g.liczbaZaznaczonych(), 99998);
    QCOMPARE(g.zaznaczone().size(), 99998);
    QVERIFY(!g.czyZaznaczony(7) && g.czyZaznaczony(8));
}

void TstDataGrid::sortowanieTytulami()
{
    Grid s;
    DataGrid& g = s.grid;
    QHeaderView* naglowek = s.widok()->horizontalHeader();
    // Clicks the middle of a title through the header's viewport, the way a user's press arrives,
    // and away from the edges where a press would start a resize.
    auto kliknij = [&](int kolumna, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        const QPoint p(naglowek->sectionViewportPosition(kolumna) + naglowek->sectionSize(kolumna) / 2,
                       naglowek->height() / 2);
        QTest::mouseClick(naglowek->viewport(), Qt::LeftButton, mod, p);
    };
    g.zaznacz(0);
    g.ustawBiezacyWiersz(2);

    // Texts by Polish collation, NULL first; the cursor stays on its record; the ticks stay.
    kliknij(2);
    // By character code "Ąbc" and "Łódź" would come after "Mazury", and "ananas" after the
    // capitals. Polish collation puts ą right after a and ł right after l, regardless of case.
    QCOMPARE(s.kolumna(2), (QList<QString>{QString(), S("ananas"), S("Ąbc"), S("Lublin"), S("Łódź"), S("Mazury")}));
    QCOMPARE(g.zaznaczone(), (QList<int>{0}));
    // Source row 2, "Lublin", is now fourth on the screen; the cursor reports the record and not
    // the place, while the number column shows "4.".
    QCOMPARE(g.biezacyWiersz(), 2);
    QCOMPARE(s.kolumna(0).first(), S("1.")); // numbering follows the display order
    QCOMPARE(g.tekstWyswietlany(2, 0), S("4."));
    // A second click on the same title turns the order round, and the NULL moves to the end with
    // it.
    kliknij(2);
    QCOMPARE(s.kolumna(2), (QList<QString>{S("Mazury"), S("Łódź"), S("Lublin"), S("Ąbc"), S("ananas"), QString()}));
    QCOMPARE(g.znacznikiSortowania(), (QList<SortKey>{{2, Qt::DescendingOrder}}));

    // Numbers numerically, a numeric text of a number-formatted column among them.
    kliknij(3);
    QCOMPARE(g.model()->wierszZrodlowy(0), 3);
    QList<int> kolejnosc;
    for (int p = 0; p < 6; ++p)
        kolejnosc.append(g.model()->wierszZrodlowy(p));
    // The amounts in this order are NULL, -1234567.891, 2, 2.675, 10 and the text "1234.5", which
    // takes its place as a number.
    QCOMPARE(kolejnosc, (QList<int>{3, 4, 1, 5, 0, 2}));

    // Ctrl adds keys: status ascending, then name descending within equal statuses.
    kliknij(5);
    kliknij(2, Qt::ControlModifier);
    kliknij(2, Qt::ControlModifier);
    QCOMPARE(g.znacznikiSortowania(), (QList<SortKey>{{5, Qt::AscendingOrder}, {2, Qt::DescendingOrder}}));
    kolejnosc.clear();
    for (int p = 0; p < 6; ++p)
        kolejnosc.append(g.model()->wierszZrodlowy(p));
    // Status NULL comes first, then 0. Within 1 the name descending puts Mazury (0) before ananas
    // (4), and within 2 Łódź (1) before Ąbc (5).
    QCOMPARE(kolejnosc, (QList<int>{3, 2, 0, 4, 1, 5}));

    // Sorted titles keep their text beside the marker; with several keys each shows its number.
    auto obrazTytulu = [&](int kolumna) {
        return naglowek->viewport()
            ->grab(QRect(naglowek->sectionViewportPosition(kolumna), 0, naglowek->sectionSize(kolumna),
                         naglowek->height()))
            .toImage();
    };
    auto ciemne = [](const QImage& obraz, int doX) {
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < std::min(doX, obraz.width()); ++x)
                n += obraz.pixelColor(x, y).lightness() < 110 ? 1 : 0;
        return n;
    };
    const QImage wieleKluczy = obrazTytulu(5);
    QVERIFY(ciemne(wieleKluczy, wieleKluczy.width() / 2) > 10);
    g.sortuj({{5, Qt::AscendingOrder}});
    // With a single key the marker carries no number, so the picture has to change. Setting both
    // keys again must give the earlier picture exactly.
    QVERIFY(obrazTytulu(5) != wieleKluczy);
    g.sortuj({{5, Qt::AscendingOrder}, {2, Qt::DescendingOrder}});
    QCOMPARE(obrazTytulu(5), wieleKluczy);

    // The check-box column and a column without a field do not sort.
    kliknij(1);
    kliknij(6, Qt::ControlModifier);
    QCOMPARE(g.znacznikiSortowania().size(), 2);

    // At most nine keys; a plain click replaces them all.
    QList<GridColumn> wiele{sel()};
    QStringList nazwy;
    std::vector<QVariant> wiersz;
    // Eleven sortable columns after the check-box column, so their numbers run from 1 to 11, two
    // more than the limit of keys allows.
    for (int i = 0; i < 11; ++i) {
        nazwy.append(QString::number(i));
        wiele.append(pole("t", qPrintable(nazwy.last())));
        wiersz.push_back(qint64(i));
    }
    g.ustawKolumny(wiele);
    g.ustawWiersze(test::wierszeTekstowe(nazwy, {wiersz, wiersz}));
    // Setting new columns clears the keys, which named positions in the old list.
    QVERIFY(g.znacznikiSortowania().isEmpty());
    for (int c = 1; c <= 11; ++c)
        g.kliknijTytul(c, Qt::ControlModifier);
    QCOMPARE(g.znacznikiSortowania().size(), DataGrid::kMaksKluczySortowania);
    // Columns 1 to 9 fill the limit; the Ctrl clicks on 10 and 11 are ignored and do not push out
    // an older key.
    QCOMPARE(g.znacznikiSortowania().last().kolumna, 9);
    kliknij(4);
    QCOMPARE(g.znacznikiSortowania(), (QList<SortKey>{{4, Qt::AscendingOrder}}));
}

void TstDataGrid::sortowanieTylkoZnacznikIWylaczone()
{
    Grid s;
    DataGrid& g = s.grid;
    g.zaznacz(1);
    // In this mode a title click changes only the keys and their marker, for an owner that sorts
    // the rows itself. Ticks are left as they were.
    g.tylkoZnacznikSortowania = true;
    g.kliknijTytul(2);
    g.kliknijTytul(2);
    QCOMPARE(g.znacznikiSortowania(), (QList<SortKey>{{2, Qt::DescendingOrder}}));
    QCOMPARE(g.model()->wierszZrodlowy(0), 0);
    QCOMPARE(g.zaznaczone(), (QList<int>{1}));

    g.tylkoZnacznikSortowania = false;
    // With sorting switched off a click on another title does not even move the marker: the key
    // set earlier stays.
    g.sortowanieWlaczone = false;
    g.kliknijTytul(3);
    QCOMPARE(g.znacznikiSortowania(), (QList<SortKey>{{2, Qt::DescendingOrder}}));
    QCOMPARE(g.model()->wierszZrodlowy(0), 0);
}

void TstDataGrid::noweWierszeJednymResetem()
{
    Grid s;
    DataGrid& g = s.grid;
    g.kliknijTytul(2, Qt::NoModifier);
    // Places the cursor by displayed position. Sorted by name, position 4 is "Łódź", source row 1.
    g.ustawBiezacyWiersz(g.model()->wierszZrodlowy(4));
    g.zaznacz(2);
    // The spies start after the preparation, so they count only what replacing the rows emits.
    QSignalSpy resety(g.model(), &QAbstractItemModel::modelReset);
    QSignalSpy przewiniecia(&g, &DataGrid::poPrzewinieciu);
    QSignalSpy zaznaczenie(&g, &DataGrid::zaznaczenieZmienione);

    g.ustawWiersze(wierszeTestowe());
    // A single reset is the point of the test: separate ones for rows, sorting and cursor would
    // make the view rebuild itself each time.
    QCOMPARE(resety.count(), 1);
    QCOMPARE(przewiniecia.count(), 1);
    QCOMPARE(zaznaczenie.count(), 1);
    QCOMPARE(g.liczbaZaznaczonych(), 0);
    QCOMPARE(s.widok()->currentIndex().row(), 4);                               // the cursor keeps its position
    QCOMPARE(g.tekstWyswietlany(g.model()->wierszZrodlowy(1), 2), S("ananas")); // the sort still holds

    // Fewer rows: the cursor moves to the last one; no rows: no cursor.
    g.ustawWiersze(test::wierszeTekstowe({S("nazwa")}, {{S("a")}, {S("b")}}));
    // The old position 4 is out of range with two rows, so the cursor is cut back to the last one.
    QCOMPARE(g.biezacyWiersz(), 1);
    g.ustawWiersze(db::Rows());
    QCOMPARE(g.biezacyWiersz(), -1);
    // One signal for each of the three replacements, the one with no rows included.
    QCOMPARE(przewiniecia.count(), 3);

    // Old rows that only the grid held are freed (by a worker); rows the owner still holds stay intact.
    std::vector<std::vector<QVariant>> dane(20000, std::vector<QVariant>{QVariant(S("wiersz"))});
    auto duze = std::make_shared<const db::Rows>(test::wierszeTekstowe({S("nazwa")}, dane));
    std::weak_ptr<const db::Rows> slabe = duze;
    // Moved in, which leaves the grid as the sole owner; the weak pointer watches the data without
    // keeping it alive.
    g.ustawWiersze(std::move(duze));
    auto wlasne = std::make_shared<const db::Rows>(test::wierszeTekstowe({S("nazwa")}, dane));
    g.ustawWiersze(wlasne);
    g.ustawWiersze(wierszeTestowe());
    // Old rows are freed on a pool thread, so the test must wait for the pool; checked sooner, the
    // weak pointer might not have expired yet.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(slabe.expired());
    // Back to one owner: neither the grid nor the worker still holds the rows, and the data can be
    // read to its last row.
    QCOMPARE(wlasne.use_count(), 1L);
    QCOMPARE(wlasne->text(19999, S("nazwa")), S("wiersz"));
}

void TstDataGrid::panelSzukania()
{
    Grid s;
    DataGrid& g = s.grid;
    // Key handling depends on focus, so the window is made active and the inner view focused
    // before the first key is sent.
    QApplication::setActiveWindow(&g);
    g.widok()->setFocus();
    g.ustawBiezacyWiersz(0);
    QVERIFY(!g.panelSzukania()->isVisible());
    QTest::keyClick(g.widok(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(g.panelSzukania()->isVisible());
    auto* pole = g.panelSzukania()->findChild<QLineEdit*>(S("poleSzukania"));
    QVERIFY(pole);

    // Typing finds the shown text (formatted and case-insensitive) and moves the cursor there.
    QTest::keyClicks(pole, S("234,5"));
    QCOMPARE(g.biezacyWiersz(), 2);
    QCOMPARE(g.biezacaKolumna(), 3);
    pole->clear();
    QTest::keyClicks(pole, S("PRZE"));
    QCOMPARE(g.biezacyWiersz(), 2); // "Przekazano" is not there without the hook
    g.tekstKomorki = [](const GridColumn& k, int, const QString& t) {
        return k.pole == S("status") && t == S("1") ? S("Przekazano") : t;
    };
    // Return looks for the next hit after the cursor. With status 1 in rows 0 and 4 it goes from
    // row 2 to 4, and the second press wraps round to 0.
    QTest::keyClick(pole, Qt::Key_Return);
    QCOMPARE(g.biezacyWiersz(), 4);
    QTest::keyClick(pole, Qt::Key_Return);
    QCOMPARE(g.biezacyWiersz(), 0); // wraps around
    QVERIFY(g.szukaj(S("przek"), false, false));
    QCOMPARE(g.biezacyWiersz(), 4);
    // A search without a hit returns false and leaves the cursor where it was.
    QVERIFY(!g.szukaj(S("nie ma takiego"), true, false));
    QCOMPARE(g.biezacyWiersz(), 4);

    QTest::keyClick(pole, Qt::Key_Escape);
    QVERIFY(!g.panelSzukania()->isVisible());
}

void TstDataGrid::komorkaWPunkcieIHakMyszy()
{
    Grid s;
    DataGrid& g = s.grid;
    QTableView* w = s.widok();
    g.kliknijTytul(2); // display order differs from the source order
    QHeaderView* tytuly = w->horizontalHeader();
    QHeaderView* wskaznik = w->verticalHeader();

    // The header reports positions in its own coordinates, while komorkaWPunkcie expects those of
    // the grid, hence the mapTo here and below.
    const QPoint wTytule = tytuly->mapTo(&g, QPoint(tytuly->sectionViewportPosition(3) + 5, tytuly->height() / 2));
    const DataGrid::Cell t = g.komorkaWPunkcie(wTytule);
    QVERIFY(t.tytul);
    QCOMPARE(t.wiersz, -1);
    QCOMPARE(t.kolumna, 3);

    const QPoint wWskazniku =
        wskaznik->mapTo(&g, QPoint(wskaznik->width() / 2, wskaznik->sectionViewportPosition(1) + 3));
    const DataGrid::Cell i = g.komorkaWPunkcie(wWskazniku);
    // Over the row indicator there is no column, so it is -1, and the row is a source row:
    // displayed position 1 converted through the sort.
    QCOMPARE(i.kolumna, -1);
    QCOMPARE(i.wiersz, g.model()->wierszZrodlowy(1));
    QVERIFY(!i.tytul);

    const DataGrid::Cell rog = g.komorkaWPunkcie(w->mapTo(&g, QPoint(wskaznik->x() + 2, tytuly->y() + 2)));
    // The corner counts as a title without a column, which tells it apart both from a real title
    // and from the indicator beside a row.
    QVERIFY(rog.tytul);
    QCOMPARE(rog.kolumna, -1);

    const DataGrid::Cell c = g.komorkaWPunkcie(s.pole()->mapTo(&g, s.srodek(5, 4)));
    QCOMPARE(c.wiersz, 5);
    QCOMPARE(c.kolumna, 4);
    QVERIFY(!c.tytul);

    // The hook sees presses in the grid's coordinates; consuming a title press keeps the sort from happening
    // and a body press from moving the cursor.
    QList<DataGrid::Cell> nacisniecia;
    // Returning true consumes the press. Here the check-box title ticks all rows with the left
    // button and inverts with the right, and any press in column 4 is swallowed; others pass on to
    // the grid.
    g.obslugaMyszy = [&](QMouseEvent* e) {
        const DataGrid::Cell k = g.komorkaWPunkcie(e->position().toPoint());
        nacisniecia.append(k);
        if (k.tytul && k.kolumna == 1) {
            e->button() == Qt::RightButton ? g.odwrocZaznaczenie() : g.zaznaczWszystkie();
            return true;
        }
        return k.kolumna == 4;
    };
    const QPoint tytulSel(tytuly->sectionViewportPosition(1) + 3, tytuly->height() / 2);
    QTest::mouseClick(tytuly->viewport(), Qt::LeftButton, {}, tytulSel);
    QCOMPARE(g.liczbaZaznaczonych(), 6);
    QTest::mouseClick(tytuly->viewport(), Qt::RightButton, {}, tytulSel);
    // The left press had ticked all six rows, so the inversion by the right one leaves none.
    QCOMPARE(g.liczbaZaznaczonych(), 0);
    // Two clicks make two entries: the hook is called for presses and not for releases.
    QCOMPARE(nacisniecia.size(), 2);
    QVERIFY(nacisniecia.at(0).tytul);
    // The corner above the indicator column belongs to no inner part; the press still reaches the hook.
    const QPoint naRogu(wskaznik->x() + 2, tytuly->y() + 2);
    // Confirms that no child widget lies under the corner, so the click below really goes to the
    // table itself.
    QVERIFY(w->childAt(naRogu) == nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, naRogu);
    QCOMPARE(nacisniecia.size(), 3);
    QVERIFY(nacisniecia.last().tytul);
    QCOMPARE(nacisniecia.last().kolumna, -1);
    QCOMPARE(g.znacznikiSortowania().first().kolumna, 2);

    g.ustawBiezacyWiersz(0);
    QTest::mouseClick(s.pole(), Qt::LeftButton, {}, s.srodek(5, 4));
    // The click in column 4 was consumed, so the cursor does not follow it.
    QCOMPARE(g.biezacyWiersz(), 0);
    // Created after the consumed click, so the single signal counted below belongs to the click in
    // column 2. Its arguments are the source row and the column.
    QSignalSpy klik(&g, &DataGrid::klikniecieKomorki);
    QTest::mouseClick(s.pole(), Qt::LeftButton, {}, s.srodek(5, 2));
    QCOMPARE(g.biezacyWiersz(), 5);
    QCOMPARE(klik.count(), 1);
    QCOMPARE(klik.first(), (QList<QVariant>{5, 2}));
    QCOMPARE(nacisniecia.last().wiersz, 5);
}

void TstDataGrid::klawiszeHakICtrlDelete()
{
    Grid s;
    DataGrid& g = s.grid;
    QApplication::setActiveWindow(&g);
    g.widok()->setFocus();
    g.ustawBiezacyWiersz(0);

    QList<int> klawisze;
    // The hook sees each key before the grid does. True stops the key, and false lets the grid
    // handle it as well.
    g.obslugaKlawisza = [&](QKeyEvent* e) {
        klawisze.append(e->key());
        if (e->key() == Qt::Key_Space) {
            g.przelaczZaznaczenie(g.biezacyWiersz());
            return false;
        }
        return e->key() == Qt::Key_Insert || e->key() == Qt::Key_End;
    };
    QTest::keyClick(g.widok(), Qt::Key_Space);
    // The hook ticked the row and returned false. It is still ticked, so the grid did not toggle
    // it a second time by itself.
    QCOMPARE(g.zaznaczone(), (QList<int>{0}));
    QTest::keyClick(g.widok(), Qt::Key_Down);
    QCOMPARE(g.biezacyWiersz(), 1);
    QTest::keyClick(g.widok(), Qt::Key_End); // consumed: the grid does not move
    QCOMPARE(g.biezacyWiersz(), 1);
    QCOMPARE(klawisze, (QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_End}));

    // Ctrl+Delete does nothing without the hook, and calls it when set.
    QTest::keyClick(g.widok(), Qt::Key_Delete, Qt::ControlModifier);
    // Without a deletion hook the shortcut removes nothing; the grid does not delete rows on its
    // own.
    QCOMPARE(g.model()->liczbaWierszy(), 6);
    int usuniecia = 0;
    g.usuwanieRekordow = [&] {
        ++usuniecia;
        return true;
    };
    QTest::keyClick(g.widok(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(g.widok(), Qt::Key_Delete);
    // The shortcut called the hook once; plain Delete, sent after it, did not.
    QCOMPARE(usuniecia, 1);
}

void TstDataGrid::biezacyWierszIPrzewijanie()
{
    DataGrid g;
    g.resize(500, 300);
    g.ustawKolumny({lp(), pole("Nazwa", "nazwa")});
    std::vector<std::vector<QVariant>> dane;
    for (int i = 0; i < 500; ++i)
        dane.push_back({QVariant(QString::number(i))});
    g.ustawWiersze(test::wierszeTekstowe({S("nazwa")}, std::move(dane)));
    g.show();
    // Scroll ranges and cell rectangles are settled only once the window is shown, and the drag
    // below computes with them.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    auto* w = static_cast<QTableView*>(g.widok());
    QSignalSpy przewiniecia(&g, &DataGrid::poPrzewinieciu);

    QCOMPARE(g.biezacyWiersz(), 0);
    g.ustawBiezacyWiersz(10);
    g.ustawBiezacyWiersz(10);
    // Setting the same row twice reports one change.
    QCOMPARE(przewiniecia.count(), 1);
    QTest::keyClick(w, Qt::Key_Down);
    QCOMPARE(g.biezacyWiersz(), 11);
    QCOMPARE(przewiniecia.count(), 2);

    // A notch of the wheel reports itself and moves the cursor one row.
    QSignalSpy kolko(&g, &DataGrid::kolkoMyszy);
    const QPoint p = w->visualRect(w->model()->index(11, 1)).center();
    // An angle delta of -120 is one notch towards the user, which moves the cursor down, from 11
    // to 12.
    QWheelEvent obrot(QPointF(p), QPointF(w->viewport()->mapToGlobal(p)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->viewport(), &obrot);
    QCOMPARE(kolko.count(), 1);
    QCOMPARE(g.biezacyWiersz(), 12);
    QCOMPARE(przewiniecia.count(), 3);

    // Dragging with the left button scrolls like the scroll bar's thumb and leaves the cursor where pressed;
    // a plain click still moves the cursor.
    g.ustawBiezacyWiersz(0);
    w->scrollToTop();
    const int przed = w->verticalScrollBar()->value();
    const QPoint start = w->visualRect(w->model()->index(2, 1)).center();
    wyslijMysz(w->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The drag goes in steps of 10 pixels, as real moves arrive. Only the whole distance of 60
    // pixels may count, not the number of steps.
    for (int dy = 10; dy <= 60; dy += 10)
        wyslijMysz(w->viewport(), QEvent::MouseMove, start + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
    wyslijMysz(w->viewport(), QEvent::MouseButtonRelease, start + QPoint(0, 60), Qt::LeftButton, Qt::NoButton);
    const QScrollBar* pasek = w->verticalScrollBar();
    // The viewport's height stands for the whole length of the list, as a scroll bar's track does.
    // With about 500 rows and, say, 250 pixels of height, 60 pixels make 60 × 500 / 250 = 120
    // rows.
    const int oczekiwane =
        przed + qRound(60.0 * (pasek->maximum() - pasek->minimum() + pasek->pageStep()) / w->viewport()->height());
    // Cut at the maximum, since a drag cannot scroll past the end of the list.
    QCOMPARE(pasek->value(), std::min(oczekiwane, pasek->maximum()));
    QVERIFY(pasek->value() > przed + 20);
    QCOMPARE(g.biezacyWiersz(), 2);
    // The scroll bar counts in rows, so its value is the first visible row and value + 3 is sure
    // to be on screen.
    const QPoint klik = w->visualRect(w->model()->index(pasek->value() + 3, 1)).center();
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, klik);
    QCOMPARE(g.biezacyWiersz(), pasek->value() + 3);
}

void TstDataGrid::dopasowanieRownePomiarowiKazdegoTekstu_data()
{
    // The column names must match those fetched in czcionkaZDanych. The second width test reuses
    // these rows, so a font added here runs in both.
    QTest::addColumn<QString>("rodzina");
    QTest::addColumn<int>("piksele");
    QTest::addColumn<bool>("pogrubiona");
    QTest::newRow("DejaVu Sans 12") << S("DejaVu Sans") << 12 << false;
    QTest::newRow("DejaVu Serif 15 bold") << S("DejaVu Serif") << 15 << true;
    QTest::newRow("Nimbus Sans 13") << S("Nimbus Sans") << 13 << false;
    QTest::newRow("P052 11 (ligatures)") << S("P052") << 11 << false;
    QTest::newRow("C059 14 bold") << S("C059") << 14 << true;
    QTest::newRow("URW Gothic 12") << S("URW Gothic") << 12 << false;
}

void TstDataGrid::dopasowanieRownePomiarowiKazdegoTekstu()
{
    const QFont czcionka = czcionkaZDanych();
    const QFontMetrics fm(czcionka);
    const QFontMetricsF fmf(czcionka);
    TextMeter miernik(czcionka);
    // What the method rests on: the bounds of every estimate hold the exact unrounded width.
    int oszacowane = 0;
    // Checks a single estimate. Widths are compared in 64ths of a pixel, the unit of the bounds:
    // 10.5 pixels are 672. A false from oszacuj means that it gives no bounds for this text, which
    // is allowed and is not counted.
    auto sprawdzGranice = [&](const QString& t) {
        std::int64_t dolna = 0;
        std::int64_t gorna = 0;
        if (!miernik.oszacuj(t, dolna, gorna))
            return true;
        ++oszacowane;
        const auto dokladna = static_cast<std::int64_t>(std::llround(fmf.horizontalAdvance(t) * 64));
        return dolna <= dokladna && dokladna <= gorna;
    };

    const QString zwykle =
        S("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyząćęłńóśźżĄĆĘŁŃÓŚŹŻ0123456789 .,-/\"'()&%");
    const QStringList pary{S("AV"),  S("To"), S("Wa"), S("LT"), S("Yo"), S("fi"),
                           S("ffi"), S("fl"), S("ff"), S("r."), S("P,"), S("\u201EA\u201D"),
                           S("Te"),  S("VA")};
    // A tab, a combining accent, a Cyrillic letter, an emoji, a soft hyphen, a zero-width space
    // and a Hebrew letter: characters whose width cannot simply be added up from a table of common
    // letters.
    const QStringList trudne{S("\t"),     S("e\u0301"), S("\u0416"), S("\U0001F600"),
                             S("\u00AD"), S("\u200B"),  S("\u05D0")};
    // A fixed seed, so a failing text appears again on the next run.
    QRandomGenerator los(20240611);
    // Mode 0 uses plain characters, mode 1 takes a pair from the list about half the time, and
    // mode 2 mixes in about three hard characters in a hundred. A pair may carry the text one or
    // two characters past the asked length.
    auto losowy = [&](int dlugosc, int tryb) {
        QString t;
        while (t.size() < dlugosc) {
            const int r = static_cast<int>(los.bounded(100));
            if (tryb == 1 && r < 50)
                t += pary.at(static_cast<int>(los.bounded(pary.size())));
            else if (tryb == 2 && r < 3)
                t += trudne.at(static_cast<int>(los.bounded(trudne.size())));
            else
                t += zwykle.at(static_cast<int>(los.bounded(zwykle.size())));
        }
        return t;
    };
    // Sets with widely spread lengths, with equal lengths (many near-ties, like KSeF numbers), with kerning
    // pairs and ligatures in abundance, and with characters only the exact measurement handles.
    for (int proba = 0; proba < 24; ++proba) {
        // The remainders by 3 and by 2 combine into six kinds of set, so 24 rounds run each of
        // them four times.
        const int tryb = proba % 3;
        const bool rowne = proba % 2 == 1;
        WidestText najszerszy(miernik);
        int oczekiwany = 0;
        const int ile = 300 + static_cast<int>(los.bounded(400));
        QStringList teksty;
        for (int i = 0; i < ile; ++i) {
            // About one text in ten repeats an earlier one, so the search for the widest also
            // meets exact ties.
            QString t = i > 0 && los.bounded(10) == 0 ? teksty.at(static_cast<int>(los.bounded(teksty.size())))
                                                      : losowy(rowne ? 24 : static_cast<int>(los.bounded(40)), tryb);
            teksty.append(t);
            oczekiwany = std::max(oczekiwany, fm.horizontalAdvance(t));
            najszerszy.dodaj(t);
            if (!sprawdzGranice(t))
                QFAIL(qPrintable(S("estimate misses the width of \"") + t + u'"'));
        }
        // Equality, not tolerance: the shortcut may skip measurements but must end at the very
        // width the slow maximum gives.
        QCOMPARE(najszerszy.wynik(), oczekiwany);
    }
    // Texts whose widths differ only by kerning.
    WidestText kerning(miernik);
    int oczekiwany = 0;
    for (const QString& t :
         {S("AVAVAVAV"), S("AXAXAXAX"), S("VAVAVAVA"), S("ToToToTo"), S("TxTxTxTx"), S("fifififi")}) {
        kerning.dodaj(t);
        oczekiwany = std::max(oczekiwany, fm.horizontalAdvance(t));
    }
    QCOMPARE(kerning.wynik(), oczekiwany);
    // Keeps the test honest: if the estimate declined nearly everything, the bounds would hold
    // without being tried. The sets hold at least 24 × 300 = 7200 texts.
    QVERIFY(oszacowane > 5000);
    WidestText pusty(miernik);
    // With no texts added the width is 0.
    QCOMPARE(pusty.wynik(), 0);
}

void TstDataGrid::dopasujKolumnySiatki()
{
    Grid s;
    DataGrid& g = s.grid;
    QList<GridColumn> k = kolumnyTestowe();
    QFont duza(S("DejaVu Serif"));
    duza.setPixelSize(17);
    k[2].czcionka = duza;  // own font
    k[5].widoczna = false; // hidden: keeps its width
    k.append(pole("Memo", "memo"));
    g.ustawKolumny(k);
    QStringList nazwy{S("nazwa"), S("kwota"), S("data"), S("status"), S("memo")};
    std::vector<std::vector<QVariant>> dane;
    QRandomGenerator los(7);
    const QString znaki = S("AVTo fiąęłżŹ0123456789-.WAYa");
    for (int i = 0; i < 3000; ++i) {
        QString t;
        for (int j = 0, n = static_cast<int>(los.bounded(30)); j < n; ++j)
            t += znaki.at(static_cast<int>(los.bounded(znaki.size())));
        // Row 17 stores the marker text itself, while row 40 only shows it through the hook below.
        // The two must be told apart when the column is measured.
        dane.push_back({t, los.bounded(1e7) - 5e6, S("2023-08-05"), qint64(i % 3),
                        i == 17 ? QVariant(S("(WIDEMEMO)")) : QVariant(t.left(5))});
    }
    g.ustawWiersze(test::wierszeTekstowe(nazwy, dane));
    g.ustawBiezacyWiersz(1234);
    // Most statuses become empty and one becomes longer than the stored digit, so measuring stored
    // values instead of shown ones would give a wrong width.
    g.tekstKomorki = [](const GridColumn& kol, int wiersz, const QString& t) {
        if (kol.pole == S("status"))
            return t == S("1") ? S("Przekazano") : QString();
        if (kol.pole == S("memo") && wiersz == 40)
            return S("(WIDEMEMO)");
        return t;
    };

    // Brute force: every text of every measured column.
    QList<int> oczekiwane;
    for (int c = 0; c < k.size(); ++c) {
        // A column's own font takes precedence over the view's, for measuring as well as for
        // painting.
        const QFontMetrics fm(k.at(c).czcionka.value_or(g.widok()->font()));
        int maks = 0;
        const int p = g.model()->indeksPola(c);
        // Hidden columns and those without a field keep their set width. The check-box column is
        // the exception and is measured by its title.
        if (!k.at(c).widoczna || (p < 0 && k.at(c).rodzaj != GridColumn::Zaznaczenie)) {
            oczekiwane.append(k.at(c).szerokosc);
            continue;
        }
        for (int r = 0; r < g.model()->liczbaWierszy(); ++r) {
            QString t = k.at(c).rodzaj == GridColumn::Zaznaczenie ? k.at(c).tytul : g.model()->tekstPola(r, c);
            // For this marker the width comes from the stored value and not from the shown text,
            // so row 40 counts with its at most five characters.
            if (t == S("(WIDEMEMO)"))
                t = g.wiersze().value(r, p).toString();
            maks = std::max(maks, fm.horizontalAdvance(t) + 10);
        }
        // The title sets the lower limit, so a column of short values still leaves room for it.
        oczekiwane.append(std::max(maks, g.szerokoscTytulu(c)));
    }
    int suma = 0;
    // The returned sum has 2 pixels more for each column, the hidden one included.
    for (int w : std::as_const(oczekiwane))
        suma += w + 2;
    QCOMPARE(g.dopasujKolumny(), suma);
    QList<int> szerokosci;
    for (const GridColumn& kol : g.kolumny())
        szerokosci.append(kol.szerokosc);
    QCOMPARE(szerokosci, oczekiwane);
    QCOMPARE(static_cast<QTableView*>(g.widok())->columnWidth(2), oczekiwane.at(2));
    QCOMPARE(g.biezacyWiersz(), 1234);
    // The memo column measured the value of row 40 ("(WIDEMEMO)" from the hook) and row 17's stored text.
    QVERIFY(oczekiwane.at(7) >= QFontMetrics(g.widok()->font()).horizontalAdvance(S("(WIDEMEMO)")) + 10);

    // Titles: an empty column still shows its whole title; a title beyond the cap gets its whole width while the
    // list has room, and is elided (its tooltip whole) only when it has not.
    const char* krotkiTytul = "Nr referencyjny wysyłki";
    const char* dlugiTytul = "Numer referencyjny sesji wysyłki faktury do Krajowego Systemu e-Faktur";
    const QString krotki = QString::fromUtf8(krotkiTytul);
    const QString dlugi = QString::fromUtf8(dlugiTytul);
    g.ustawKolumny({pole(krotkiTytul, "nazwa"), pole(dlugiTytul, "kwota")});
    // The first column has no text at all, so its width can come only from the title.
    g.ustawWiersze(test::wierszeTekstowe({S("nazwa"), S("kwota")}, {{QString(), QString()}, {S("a"), S("1")}}));
    g.resize(1200, 300);
    QCoreApplication::processEvents();
    g.dopasujKolumny();
    const QFontMetrics tytuly(static_cast<QTableView*>(g.widok())->horizontalHeader()->font());
    QVERIFY(g.kolumny().at(0).szerokosc >= tytuly.horizontalAdvance(krotki) + 10);
    // 250 is the cap on what a title may claim in the first fitting. The test title has to be
    // longer, or the widening would not be tried.
    QVERIFY(g.szerokoscCalegoTytulu(1) > 250);
    QCOMPARE(g.kolumny().at(1).szerokosc, g.szerokoscCalegoTytulu(1));
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), dlugi);
    QCOMPARE(static_cast<QTableView*>(g.widok())->horizontalHeader()->textElideMode(), Qt::ElideRight);
    // Narrowed, the long title gives its room back down to the cap; widened again, it takes it again.
    g.resize(350, 300);
    // The columns are adjusted in response to the resize, so pending events are handled before the
    // widths are read.
    QCoreApplication::processEvents();
    QVERIFY2(g.kolumny().at(1).szerokosc < g.szerokoscCalegoTytulu(1),
             qPrintable(QString::number(g.kolumny().at(1).szerokosc)));
    QVERIFY(g.kolumny().at(1).szerokosc >= 250);
    QVERIFY(g.kolumny().at(0).szerokosc >= tytuly.horizontalAdvance(krotki) + 10);
    g.resize(1200, 300);
    QCoreApplication::processEvents();
    QCOMPARE(g.kolumny().at(1).szerokosc, g.szerokoscCalegoTytulu(1));
    // A column the user has resized stays as the user left it.
    static_cast<QTableView*>(g.widok())->setColumnWidth(1, 170);
    g.resize(900, 300);
    QCoreApplication::processEvents();
    QCOMPARE(g.kolumny().at(1).szerokosc, 170);
    g.ustawKolumny(k);

    // No rows: the titles alone (the hidden column keeps its width).
    g.ustawWiersze(test::wierszeTekstowe(nazwy, {}));
    // Odd widths are set first, so the fitting below has to replace 33 with the title's width,
    // while 44 stays because column 5 is hidden.
    g.ustawSzerokosc(3, 33);
    g.ustawSzerokosc(5, 44);
    g.dopasujKolumny();
    for (int c : {2, 3, 4})
        QCOMPARE(g.kolumny().at(c).szerokosc, g.szerokoscCalegoTytulu(c));
    QCOMPARE(g.kolumny().at(5).szerokosc, 44);
}

void TstDataGrid::dopasowanieListyJakPomiarKazdegoTekstu_data()
{
    // Registers the same fonts under this test's name, as Qt Test looks for a data function for
    // each test.
    dopasowanieRownePomiarowiKazdegoTekstu_data();
}

// A long list fitted the quick way (stored texts estimated from their bytes, numbers counted before they are
// formatted, the hook asked only for its fields) gets exactly the widths of measuring every shown text.
void TstDataGrid::dopasowanieListyJakPomiarKazdegoTekstu()
{
    const QFont czcionka = czcionkaZDanych();
    DataGrid g;
    g.setFont(czcionka);
    GridColumn uwagi = pole("Uwagi", "uwagi");
    QFont inna(S("DejaVu Serif"));
    // Three pixels larger than the grid's font, so measuring this column with the wrong font could
    // not pass unnoticed.
    inna.setPixelSize(czcionka.pixelSize() + 3);
    uwagi.czcionka = inna;
    const QList<GridColumn> k{lp(),
                              sel(),
                              pole("Nazwa", "nazwa"),
                              pole("Kwota", "kwota", kFormatKwoty),
                              pole("Saldo", "saldo", S("#,##0.###")),
                              pole("Ilość", "ilosc"),
                              pole("Kurs", "kurs"),
                              pole("Data", "data", kFormatDaty),
                              pole("Status", "status"),
                              uwagi};
    g.ustawKolumny(k);
    // The hook would change every text it is asked for; it is asked for the status only, and per row.
    g.tekstKomorki = [](const GridColumn& kol, int wiersz, const QString& t) -> QString {
        if (kol.pole != S("status"))
            return t + S(" (zmieniony)");
        return wiersz % 7 == 0 ? S("Odrzucono ręcznie") : (t == S("1") ? S("Przekazano") : t);
    };
    // Limits the hook to the listed fields. The capitals are deliberate: the column's field is
    // "status", and the match must ignore case.
    g.ustawPolaTekstuKomorki({S("STATUS")});

    QRandomGenerator los(20261214);
    const QStringList slowa{S("Przedsiębiorstwo"),
                            S("Handlowo-Usługowe"),
                            S("„Żółw”"),
                            S("Spółdzielnia"),
                            S("Mleczarska"),
                            S("Gęś"),
                            S("ŁÓDŹ"),
                            S("źdźbło"),
                            S("ul. Świętokrzyska 12/3"),
                            S("AVATAR"),
                            S("Wawel"),
                            S("fi"),
                            S("Effi"),
                            S("Tobruk"),
                            S("Sp. z o.o."),
                            S("–"),
                            S("e\u0301"),
                            S("😀"),
                            S("\u00AD"),
                            S("WWWWMMMM")};
    auto tekst = [&] {
        QString t;
        for (int i = 0, n = 1 + static_cast<int>(los.bounded(12)); i < n; ++i)
            t += (i ? S(" ") : QString()) + slowa.at(static_cast<int>(los.bounded(slowa.size())));
        return t;
    };
    // Edge values for the amount format: halves that round up or carry into a new digit, negatives
    // that round to zero, infinities, text and NULL.
    const QVariant kwotySzczegolne[] = {
        9.995,       -9.995,   99999.995,          -0.004,    -0.0,      0.005, 1e14 + 0.5, 2e15, qInf(), -qInf(),
        S("1234.5"), S("abc"), qint64(-123456789), qint64(0), QVariant()};
    // The smallest 64-bit integer has no positive counterpart, so counting its digits by negating
    // it first would overflow.
    const QVariant calkowite[] = {
        qint64(0),      qint64(-1),      std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
        qint64(999999), qint64(-1000000)};
    const QString daty[] = {S("2023-08-05"), S("5-08-2023"), S("31-12-1999 10:00"), S("nie data"), QString()};
    const QStringList nazwy{S("nazwa"), S("kwota"), S("saldo"),  S("ilosc"),
                            S("kurs"),  S("data"),  S("status"), S("uwagi")};
    db::Rows r;
    r.setColumns(nazwy, QStringList(nazwy.size(), S("TEXT")));
    const int n = 2000;
    QVariant nazwa, uwaga;
    for (int i = 0; i < n; ++i) {
        // Runs of equal texts, empty texts and NULLs, as lists have them.
        const int los10 = static_cast<int>(los.bounded(10));
        // Three in ten repeat the previous name, one is empty, one is NULL and the other five are
        // new.
        nazwa =
            los10 < 3 && i > 0 ? nazwa : (los10 == 3 ? QVariant(S("")) : (los10 == 4 ? QVariant() : QVariant(tekst())));
        // The remark changes on average every fourth row, so the marker set at row 17 may carry on
        // into the rows after it.
        uwaga = i == 17 ? QVariant(S("(WIDEMEMO)")) : (los.bounded(4) ? uwaga : QVariant(tekst().left(20)));
        const double skala = std::pow(10.0, static_cast<double>(los.bounded(9)));
        // The factor runs from 1 to 10 to the power of 8, so amounts reach from about ±10 to about
        // ±1000000000 and their number of digits varies widely.
        QVariant kwota = (los.bounded(2000000) - 1000000) / 100.0 * skala / 1000.0;
        if (los.bounded(8) == 0)
            kwota = kwotySzczegolne[los.bounded(static_cast<quint32>(std::size(kwotySzczegolne)))];
        // Whole numbers with more digits than the fractions: the fractions are wider all the same.
        const QVariant saldo = los.bounded(5) ? QVariant((los.bounded(20000000) - 10000000) / 1000.0)
                                              : QVariant(qint64(los.bounded(2000000)) - 1000000);
        const QVariant ilosc = los.bounded(10) ? QVariant(qint64(los.bounded(1 << 30)) - (1 << 29))
                                               : calkowite[los.bounded(static_cast<quint32>(std::size(calkowite)))];
        const QVariant kurs = los.bounded(3) ? QVariant(los.bounded(10.0) * skala) : QVariant(1e20 / skala);
        // Values are appended one after another with no row marker, so their order must be that of
        // nazwy, eight for each row.
        for (const QVariant& v :
             {nazwa, kwota, saldo, ilosc, kurs, QVariant(daty[los.bounded(static_cast<quint32>(std::size(daty)))]),
              QVariant(qint64(los.bounded(3))), uwaga})
            r.append(v);
    }
    // Rows shown in an order of their own, as a sorted list's are.
    std::vector<int> kolejnosc(static_cast<size_t>(n));
    // 7919 shares no factor with 2000, so the products modulo 2000 hit each row exactly once: 0,
    // 1919, 1838 and so on.
    for (int i = 0; i < n; ++i)
        kolejnosc[static_cast<size_t>(i)] = (i * 7919) % n;
    r.setOrder(kolejnosc);
    g.ustawWiersze(std::move(r));
    // Equal to the stored text, without the hook's suffix: the field limit holds for display too,
    // not just for measuring.
    QCOMPARE(g.tekstWyswietlany(0, 2), g.wiersze().text(0, S("nazwa")));
    QCOMPARE(g.tekstWyswietlany(0, 8), S("Odrzucono ręcznie"));

    QList<int> oczekiwane;
    for (int c = 0; c < k.size(); ++c) {
        const int p = g.model()->indeksPola(c);
        if (p < 0 && k.at(c).rodzaj != GridColumn::Zaznaczenie) {
            oczekiwane.append(k.at(c).szerokosc);
            continue;
        }
        const QFontMetrics fm(k.at(c).czcionka.value_or(g.widok()->font()));
        int maks = 0;
        for (int w = 0; w < n; ++w) {
            // The shown text, asked for cell by cell through formatting and the hook, is the slow
            // reference that the quick fitting has to equal.
            QString t = k.at(c).rodzaj == GridColumn::Zaznaczenie ? k.at(c).tytul : g.tekstWyswietlany(w, c);
            if (t == S("(WIDEMEMO)"))
                t = g.wiersze().value(w, p).toString();
            maks = std::max(maks, fm.horizontalAdvance(t) + 10);
        }
        oczekiwane.append(std::max(maks, g.szerokoscTytulu(c)));
    }
    g.dopasujKolumny();
    QList<int> szerokosci;
    for (const GridColumn& kol : g.kolumny())
        szerokosci.append(kol.szerokosc);
    QCOMPARE(szerokosci, oczekiwane);
}

void TstDataGrid::dostepnoscITytuly()
{
    Grid s;
    DataGrid& g = s.grid;
    g.setAccessibleName(S("Faktury zakupowe"));
    QCOMPARE(g.accessibleName(), S("Faktury zakupowe"));
    // The name is passed on to the inner view, because that is the widget that receives the focus.
    QCOMPARE(g.widok()->accessibleName(), S("Faktury zakupowe"));
    QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), S("Nazwa"));
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), S("Sel."));
    QCOMPARE(g.indeksKolumny(S("KWOTA")), 3);
    // "Brak" is the title of column 6, whose field is "niema". The lookup goes by field and
    // ignores titles, hence -1.
    QCOMPARE(g.indeksKolumny(S("brak")), -1);
    g.ustawKolorTla(QColor(0xF8, 0xF8, 0xF8));
    QCOMPARE(g.widok()->palette().color(QPalette::Base), QColor(0xF8, 0xF8, 0xF8));
    // Fixed row heights, no editing, whole-row cursor, movable titles.
    auto* w = static_cast<QTableView*>(g.widok());
    QCOMPARE(w->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(w->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(w->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(w->horizontalHeader()->sectionsMovable());
    // Checked on the model as well as on the view: with no edit triggers a flag alone could still
    // let code open an editor.
    QVERIFY(!(g.model()->flags(g.model()->index(0, 2)) & Qt::ItemIsEditable));
    // The rows follow the grid's font.
    QFont duza = g.font();
    duza.setPixelSize(30);
    g.setFont(duza);
    // The row height is the font's height plus 6 pixels, and it has to follow a font set after the
    // rows were shown.
    QCOMPARE(w->verticalHeader()->defaultSectionSize(), QFontMetrics(duza).height() + 6);
    QCOMPARE(w->rowHeight(5), w->verticalHeader()->defaultSectionSize());
}

// Supplies a main function with a QApplication, which widgets need. The .moc file is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstDataGrid)
#include "tst_DataGrid.moc"
