/*
 * Drives a SortableStringGrid through key, mouse and wheel events and direct calls, then compares
 * cell texts, checks, the current row, widths, signal counts and painted pixels with fixed
 * expectations. A new grid and prompter are built before each test; the helpers load rows, turn
 * cells and titles into click points and read a column back. Grid row 0 holds the titles, so data
 * rows count from 1 and a grid column is one more than its index in the loaded lists. Functions
 * ending in _data supply the table for the test of the same name. Steps for a modal dialog are
 * handed over before the call that opens it.
 */
#include "controls/ColumnChooserDialog.h"
#include "controls/SortableStringGrid.h"
#include "controls/StringGridHeader.h"

#include "ModalSteps.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kovrel;
using kovrel::test::S;

namespace {

// Compared as a whole with the message shown, so the carriage return between the heading and the
// sentence has to match as well.
const QString kBrakZaznaczenia = S("UWAGA\rBrak zaznaczenia widocznych kolumn.");

// Folder the screenshots go to: build/artifacts.
QString folderZrzutow()
{
    const QString folder = test::binDir() + S("/../artifacts");
    // Creates missing parent folders too and succeeds when the folder is already there. A folder
    // that could not be made shows up later as a failed save in zrzutyEkranu.
    QDir().mkpath(folder);
    return folder;
}

// Pixels of one colour in a rectangle of an image.
int ilePikseli(const QImage& obraz, const QRect& obszar, const std::function<bool(const QColor&)>& warunek)
{
    int n = 0;
    // Clipping to the image keeps pixelColor within range. An area wholly outside leaves an empty
    // rectangle, whose right edge lies before its left, so the loops do not run and the count is
    // 0.
    const QRect r = obszar.intersected(obraz.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += warunek(obraz.pixelColor(x, y)) ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each run, including
// each row of a data table. The helpers below stand outside the slots section, otherwise they
// would be taken for tests.
class TstSortableStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sortowanie_data();
    void sortowanie();
    void tytulPrawymPrzyciskiem();
    void znacznikSortowania();
    void spacja_data();
    void spacja();
    void klawiszeNumeryczne_data();
    void klawiszeNumeryczne();
    void tylkoDoZaznaczenia();
    void myszWKolumnieZnacznikow();
    void usuwanieIWstawianie();
    void usuniecieZachowujeStanBiezacego();
    void ukrywanieNiezaznaczalnych();
    void wierszeIKolumny();
    void ukryteKolumnyPrzyKlawiszach();
    void kolumnaWpisu();
    void komendyWylaczone_data();
    void komendyWylaczone();
    void szerokosci();
    void kolumnaZnacznikow_data();
    void kolumnaZnacznikow();
    void liczbyIDaty();
    void zawijanie();
    void wyborKolumn();
    void wyborKolumnOdmawiaBezZaznaczenia();
    void zrzutyEkranu();

private:
    // Four columns: check column, a text, a number and a date column; the rows as given (text, number, date).
    void wypelnij(const QList<QStringList>& wiersze);
    // Both points are in viewport coordinates, so a click at srodekTytulu must go to the header's
    // viewport and one at srodekKomorki to the grid's viewport.
    QPoint srodekTytulu(int kolumna) const;
    QPoint srodekKomorki(int kolumna, int wiersz) const;
    QList<QString> kolumna(int k) const;

    // Declared before the grid so that it is destroyed after it, the same order cleanup follows.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<SortableStringGrid> m_siatka;
};

// Building everything anew keeps sort direction, checks and hidden columns from leaking between
// tests. Key events need an active window, hence the wait; if it fails, Qt Test does not run the
// test function.
void TstSortableStringGrid::init()
{
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_siatka = std::make_unique<SortableStringGrid>();
    m_siatka->resize(480, 260);
    m_siatka->show();
    m_siatka->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_siatka.get()));
}

void TstSortableStringGrid::cleanup()
{
    // The grid goes first, so the prompter still exists while the grid is being destroyed.
    m_siatka.reset();
    m_prompter.reset();
}

// Column kinds are set before the rows are written, and the old rows go first, together with their
// check states. Tests therefore call setChecked and setNoChecked only after this helper.
void TstSortableStringGrid::wypelnij(const QList<QStringList>& wiersze)
{
    m_siatka->setHeaderItems({S("Lp."), S("Nazwa"), S("Kwota"), S("Data")});
    m_siatka->digitCollSet = {2};
    m_siatka->dateCollSet = {3};
    m_siatka->clearRows();
    // Only the first text column goes through colAddStrings, which also creates the rows. Using it
    // again would add rows once more: in wierszeIKolumny two texts in one column and one in the
    // next make three data rows. The other columns are written cell by cell into rows that exist.
    for (int k = 0; k < 3; ++k) {
        QStringList teksty;
        // value() yields an empty string past the end, so a test may pass rows with the name only,
        // such as {"a"}, and get an empty number and date.
        for (const QStringList& w : wiersze)
            teksty.append(w.value(k));
        if (k == 0)
            m_siatka->colAddStrings(1, teksty);
        else
            for (int i = 0; i < teksty.size(); ++i)
                m_siatka->setCells(k + 1, i + 1, teksty.at(i));
    }
    m_siatka->setAutoColsWidth();
}

QPoint TstSortableStringGrid::srodekTytulu(int kolumna) const
{
    QHeaderView* h = m_siatka->horizontalHeader();
    // A section that starts at 60 and is 40 wide gives x = 80. The position already takes
    // horizontal scrolling into account.
    return QPoint(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2, h->height() / 2);
}

QPoint TstSortableStringGrid::srodekKomorki(int kolumna, int wiersz) const
{
    // Grid rows and model rows are the same here, title row included, so wiersz 1 is the first
    // data row.
    return m_siatka->visualRect(m_siatka->model()->index(wiersz, kolumna)).center();
}

QList<QString> TstSortableStringGrid::kolumna(int k) const
{
    // cols() returns the title along with the data. With one title row, {"Nazwa", "b", "a"}
    // becomes {"b", "a"}, and the result's index 0 is grid row 1.
    return m_siatka->cols(k).mid(m_siatka->rowsHead());
}

void TstSortableStringGrid::sortowanie_data()
{
    QTest::addColumn<int>("kol");
    QTest::addColumn<QStringList>("teksty");
    QTest::addColumn<bool>("malejaco");
    QTest::addColumn<QStringList>("oczekiwane");

    // Compared as plain text, "Faktura 10" would come before "Faktura 9", as 1 precedes 9. By
    // value the order is 2, 9, 10, and the small f of the first one makes no difference.
    QTest::newRow("text: number after the last space by value")
        << 1 << QStringList{S("Faktura 10"), S("Faktura 9"), S("faktura 2")} << false
        << QStringList{S("faktura 2"), S("Faktura 9"), S("Faktura 10")};
    QTest::newRow("text: descending") << 1 << QStringList{S("Faktura 10"), S("Faktura 9"), S("faktura 2")} << true
                                      << QStringList{S("Faktura 10"), S("Faktura 9"), S("faktura 2")};
    // The expected order is that of the capital letters' code points, not of the Polish alphabet:
    // Z (U+005A), Ł (U+0141), Ż (U+017B). "łosoś" precedes "Łoś" because at the third letter S
    // comes before Ś.
    QTest::newRow("text: Polish capitals")
        << 1 << QStringList{S("Łoś"), S("łosoś"), S("Zebra"), S("żaba"), S("ala")} << false
        << QStringList{S("ala"), S("Zebra"), S("łosoś"), S("Łoś"), S("żaba")};
    // The input already stands in plain text order, so a comparison by characters would leave it
    // unchanged and fail.
    QTest::newRow("text: whole numbers by value")
        << 1 << QStringList{S("100"), S("20"), S("3")} << false << QStringList{S("3"), S("20"), S("100")};
    // Here the part after the space is not a number as a whole. 9 still comes before 10, and the
    // two entries with 9 are then told apart by what follows, /2023 before /2024.
    QTest::newRow("text: number followed by more text")
        << 1 << QStringList{S("FV 10/2024"), S("FV 9/2024"), S("FV 9/2023")} << false
        << QStringList{S("FV 9/2023"), S("FV 9/2024"), S("FV 10/2024")};
    // Without regard to case there are two pairs of equal keys. "A 1" stood before "a 1" and "b"
    // before "B", and a stable sort must leave each pair that way round.
    QTest::newRow("text: equal keys keep their order") << 1 << QStringList{S("b"), S("A 1"), S("B"), S("a 1")} << false
                                                       << QStringList{S("A 1"), S("a 1"), S("b"), S("B")};
    // The dot groups thousands and the comma starts the decimals, so the values are 1234.5, -5 and
    // 99. Reading the dot as a decimal point would put the first one before 99.
    QTest::newRow("number: thousands and decimal comma")
        << 2 << QStringList{S("1.234,50"), S("-5"), S("99")} << false << QStringList{S("-5"), S("99"), S("1.234,50")};
    // "abc" is expected between -0.5 and 999.99, where a zero would stand. The space in "1 000" is
    // skipped, which makes it 1000 and places it after 999.99.
    QTest::newRow("number: spaces and unreadable text")
        << 2 << QStringList{S("1 000"), S("abc"), S("-0,5"), S("999,99")} << false
        << QStringList{S("-0,5"), S("abc"), S("999,99"), S("1 000")};
    // As text these three are already in ascending order, by day. By date, December 2023 comes
    // first, then 15 January and 1 February 2024.
    QTest::newRow("date: by day, month and year")
        << 3 << QStringList{S("01/02/2024"), S("15/01/2024"), S("31/12/2023")} << false
        << QStringList{S("31/12/2023"), S("15/01/2024"), S("01/02/2024")};
    // In descending order the unfilled mask comes last, so it ranks below real dates. Spaces
    // around a date do not spoil its reading, and the cell text keeps them.
    QTest::newRow("date: an incomplete date counts as none")
        << 3 << QStringList{S("01/02/2024"), S("__/__/____"), S(" 15/01/2024 ")} << true
        << QStringList{S("01/02/2024"), S(" 15/01/2024 "), S("__/__/____")};
}

// Places the texts in the column under test, sorts it in the wanted direction and reads the same
// column back. It also pins the direction values: 1 for ascending, -1 for descending.
void TstSortableStringGrid::sortowanie()
{
    QFETCH(int, kol);
    QFETCH(QStringList, teksty);
    QFETCH(bool, malejaco);
    QFETCH(QStringList, oczekiwane);

    QList<QStringList> wiersze;
    for (const QString& t : teksty) {
        QStringList w(3);
        // kol is a grid column from 1 to 3 and w is indexed from 0. For kol 2 and the text "-5"
        // the row becomes {"x", "-5", ""}.
        w[kol - 1] = t;
        w[0] = w[0].isEmpty() ? S("x") : w[0];
        wiersze.append(w);
    }
    wypelnij(wiersze);
    // Set before sorting, so the last check can tell a cursor that stays at row 2 from one that
    // travels with its text.
    m_siatka->setRow(2);
    if (malejaco)
        m_siatka->invertSortRows(kol);
    else
        m_siatka->sortRows(kol);
    QCOMPARE(kolumna(kol), oczekiwane);
    QCOMPARE(m_siatka->sortedCol(), kol);
    QCOMPARE(m_siatka->sortDirection(), malejaco ? -1 : 1);
    QCOMPARE(m_siatka->row(), 2); // the cursor keeps its place
}

void TstSortableStringGrid::tytulPrawymPrzyciskiem()
{
    // Names and amounts are ordered differently, so a sort by name has to rearrange rows that
    // belong together.
    wypelnij({{S("b"), S("2"), S("")}, {S("c"), S("1"), S("")}, {S("a"), S("3"), S("")}});
    QWidget* tytuly = m_siatka->horizontalHeader()->viewport();

    // Without ReverseMod a right click on a title does not sort.
    QTest::mouseClick(tytuly, Qt::RightButton, {}, srodekTytulu(1));
    // Direction 0 stands for no sort so far. The rows must also still be in the order they were
    // loaded.
    QCOMPARE(m_siatka->sortDirection(), 0);
    QCOMPARE(kolumna(1), (QStringList{S("b"), S("c"), S("a")}));

    m_siatka->setReverseMod(true);
    QTest::mouseClick(tytuly, Qt::RightButton, {}, srodekTytulu(1));
    QCOMPARE(m_siatka->sortDirection(), 1);
    QCOMPARE(kolumna(1), (QStringList{S("a"), S("b"), S("c")}));
    QTest::mouseClick(tytuly, Qt::RightButton, {}, srodekTytulu(1));
    QCOMPARE(m_siatka->sortDirection(), -1);
    QCOMPARE(kolumna(1), (QStringList{S("c"), S("b"), S("a")}));
    // The direction alternates across columns too.
    QTest::mouseClick(tytuly, Qt::RightButton, {}, srodekTytulu(2));
    QCOMPARE(m_siatka->sortedCol(), 2);
    QCOMPARE(m_siatka->sortDirection(), 1);
    QCOMPARE(kolumna(2), (QStringList{S("1"), S("2"), S("3")}));
    // The last sort, on this same column, was ascending, so this click gives the descending order
    // 3, 2, 1. The next two clicks must both leave that order alone.
    QTest::mouseClick(tytuly, Qt::RightButton, {}, srodekTytulu(2));
    QCOMPARE(kolumna(2), (QStringList{S("3"), S("2"), S("1")}));
    // The left button never sorts; a right click on column 0 takes the mark away and leaves the rows.
    QTest::mouseClick(tytuly, Qt::LeftButton, {}, srodekTytulu(1));
    QCOMPARE(kolumna(2), (QStringList{S("3"), S("2"), S("1")}));
    QTest::mouseClick(tytuly, Qt::RightButton, {}, srodekTytulu(0));
    // The mark is gone while the rows stay as last sorted. This test does not turn check boxes on;
    // with them on, the same click toggles the checks, as myszWKolumnieZnacznikow shows.
    QCOMPARE(m_siatka->sortDirection(), 0);
    QCOMPARE(kolumna(2), (QStringList{S("3"), S("2"), S("1")}));
}

// Tells which way the sort triangle points by counting its pixels in two thin strips, one at its
// top and one at its bottom: the wider end has more pixels in the mark's colour.
void TstSortableStringGrid::znacznikSortowania()
{
    wypelnij({{S("b"), S("2"), S("")}, {S("a"), S("1"), S("")}});
    m_siatka->setReverseMod(true);
    // This colour must satisfy the test in ten below, blue above 150 with red and green under 100,
    // while nothing else in the title may. The count of 0 before sorting confirms the latter.
    const QColor znak(0, 0, 200);
    m_siatka->setSortedMarkColor(znak);
    QHeaderView* h = m_siatka->horizontalHeader();
    const QImage przed = h->grab().toImage();
    // A grabbed image is in device pixels while the header positions are logical, so rectangles
    // are scaled by this ratio before pixels are counted.
    const qreal dpr = przed.devicePixelRatio();
    // The triangle: 10 wide and 8 high, 2 pixels from the left and 5 from the bottom of the title.
    const int x0 = h->sectionViewportPosition(1) + 2;
    const int dol = h->height() - 5;
    // A strip as wide as the triangle and 2 logical pixels high. With x0 = 70 and a ratio of 2 it
    // starts at 140 and measures 20 by 4 device pixels.
    auto pasek = [&](int y) { return QRect(qRound(x0 * dpr), qRound(y * dpr), qRound(10 * dpr), qRound(2 * dpr)); };
    auto ten = [](const QColor& c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    QCOMPARE(ilePikseli(przed, przed.rect(), ten), 0);

    // Calls the title's right-click action directly, without a mouse event. With ReverseMod on,
    // the first call sorts ascending and the second one descending.
    m_siatka->prawyKlikTytulu(1);
    QImage obraz = h->grab().toImage();
    // For a header 24 high, dol is 19, so the upper strip covers rows 11 and 12 and the lower one
    // rows 17 and 18, the two ends of a triangle 8 high.
    const int goraW = ilePikseli(obraz, pasek(dol - 8), ten);
    const int dolW = ilePikseli(obraz, pasek(dol - 2), ten);
    QVERIFY2(goraW > dolW && dolW > 0, "ascending: the triangle points down");

    m_siatka->prawyKlikTytulu(1);
    obraz = h->grab().toImage();
    QVERIFY2(ilePikseli(obraz, pasek(dol - 8), ten) < ilePikseli(obraz, pasek(dol - 2), ten),
             "descending: the triangle points up");
    // Only in the sorted column's title.
    const int x2 = h->sectionViewportPosition(2);
    QCOMPARE(ilePikseli(obraz, QRect(qRound(x2 * dpr), 0, qRound(h->sectionSize(2) * dpr), obraz.height()), ten), 0);
}

void TstSortableStringGrid::spacja_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("wierszPo");
    QTest::addColumn<QList<int>>("zaznaczone");

    // Rows 1 to 5; row 3 and row 5 cannot be checked.
    QTest::newRow("moves on over a row that cannot be checked") << 2 << 4 << QList<int>{2};
    // Below row 4 there is only row 5, which cannot be checked, so the cursor has nowhere to go.
    QTest::newRow("last checkable row stays current") << 4 << 4 << QList<int>{4};
    QTest::newRow("first row") << 1 << 2 << QList<int>{1};
}

void TstSortableStringGrid::spacja()
{
    QFETCH(int, start);
    QFETCH(int, wierszPo);
    QFETCH(QList<int>, zaznaczone);

    m_siatka->setCheckboxes(true);
    wypelnij({{S("a")}, {S("b")}, {S("c")}, {S("d")}, {S("e")}});
    // Marked after the rows are loaded, since clearing the rows in wypelnij would drop the marks.
    m_siatka->setNoChecked(3, true);
    m_siatka->setNoChecked(5, true);
    m_siatka->setRow(start);
    // Attached after the setup, so the expected single signal can only come from the Space key.
    QSignalSpy zaznaczenia(m_siatka.get(), &SortableStringGrid::OnChangeCheck);
    QTest::keyClick(m_siatka.get(), Qt::Key_Space);
    QCOMPARE(m_siatka->row(), wierszPo);
    QList<int> faktyczne;
    for (int w = 1; w < m_siatka->rowCount(); ++w)
        if (m_siatka->getChecked(w))
            faktyczne.append(w);
    QCOMPARE(faktyczne, zaznaczone);
    QCOMPARE(zaznaczenia.size(), 1);
    // A second Space on the same row takes the check off again.
    if (start == wierszPo) {
        QTest::keyClick(m_siatka.get(), Qt::Key_Space);
        QCOMPARE(m_siatka->countCheckRows(), 0);
    }
}

void TstSortableStringGrid::klawiszeNumeryczne_data()
{
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<bool>("unVisibleUncheck");
    QTest::addColumn<QList<int>>("zaznaczone");

    // Rows 1 to 4: row 1 checked, row 3 cannot be checked.
    QTest::newRow("plus checks every row") << int(Qt::Key_Plus) << false << QList<int>{1, 2, 4};
    QTest::newRow("minus unchecks every row") << int(Qt::Key_Minus) << false << QList<int>{};
    // Row 1 loses its check while rows 2 and 4 gain theirs.
    QTest::newRow("slash toggles every row") << int(Qt::Key_Slash) << false << QList<int>{2, 4};
    // Row 3 is hidden rather than marked in this mode, and a key that acts on every row must still
    // not check it.
    QTest::newRow("hidden instead of marked") << int(Qt::Key_Plus) << true << QList<int>{1, 2, 4};
}

void TstSortableStringGrid::klawiszeNumeryczne()
{
    QFETCH(int, klawisz);
    QFETCH(bool, unVisibleUncheck);
    QFETCH(QList<int>, zaznaczone);

    m_siatka->setCheckboxes(true);
    m_siatka->setUnVisibleUncheck(unVisibleUncheck);
    wypelnij({{S("a")}, {S("b")}, {S("c")}, {S("d")}});
    m_siatka->setChecked(1, true);
    m_siatka->setNoChecked(3, true);
    // Both spies are attached after the preparation, so they count what the key press causes.
    QSignalSpy zaznaczenia(m_siatka.get(), &SortableStringGrid::OnChangeCheck);
    QSignalSpy zmiany(m_siatka.get(), &SortableStringGrid::OnChange);

    QTest::keyClick(m_siatka.get(), static_cast<Qt::Key>(klawisz), Qt::KeypadModifier);
    QList<int> faktyczne;
    for (int w = 1; w < m_siatka->rowCount(); ++w)
        if (m_siatka->getChecked(w))
            faktyczne.append(w);
    QCOMPARE(faktyczne, zaznaczone);
    QCOMPARE(m_siatka->countCheckRows(), zaznaczone.size());
    // One signal for the key press, not one per row: plus changes rows 2 and 4 and still sends it
    // once.
    QCOMPARE(zaznaczenia.size(), 1);
    // Here OnChange accompanies the mass change only while unVisibleUncheck is off.
    QCOMPARE(zmiany.size(), unVisibleUncheck ? 0 : 1);

    // The same keys off the numeric pad check nothing.
    m_siatka->setChecked(2, false);
    QTest::keyClick(m_siatka.get(), static_cast<Qt::Key>(klawisz));
    QCOMPARE(zaznaczenia.size(), 1);
}

// Leaves rows 1, 4 and 5 checkable out of five and shows that arrow keys, clicks, the wheel and a
// change of marks all keep the cursor on those.
void TstSortableStringGrid::tylkoDoZaznaczenia()
{
    m_siatka->setCheckboxes(true);
    wypelnij({{S("a")}, {S("b")}, {S("c")}, {S("d")}, {S("e")}});
    m_siatka->setNoChecked(2, true);
    m_siatka->setNoChecked(3, true);
    m_siatka->setSelOnlyCheck(true);
    m_siatka->setRow(1);

    QTest::keyClick(m_siatka.get(), Qt::Key_Down);
    QCOMPARE(m_siatka->row(), 4);
    QTest::keyClick(m_siatka.get(), Qt::Key_Up);
    QCOMPARE(m_siatka->row(), 1);
    QTest::keyClick(m_siatka.get(), Qt::Key_Up); // nothing above: stays
    QCOMPARE(m_siatka->row(), 1);
    // The search results depend on the current row, which is 1 here: the next checkable row is 4,
    // and -1 reports that there is none above.
    QCOMPARE(m_siatka->getFirsthNoChecked(), 1);
    QCOMPARE(m_siatka->getNextNoChecked(), 4);
    QCOMPARE(m_siatka->getPrevNoChecked(), -1);

    // A click on a row that cannot be checked is ignored.
    QTest::mouseClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(1, 3));
    QCOMPARE(m_siatka->row(), 1);
    QTest::mouseClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(1, 5));
    QCOMPARE(m_siatka->row(), 5);

    // The wheel goes to the next checkable row in its direction.
    auto kolko = [this](int delta) {
        QWheelEvent e(QPointF(20, 40), m_siatka->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_siatka->viewport(), &e);
    };
    kolko(120);
    QCOMPARE(m_siatka->row(), 4);
    kolko(120);
    QCOMPARE(m_siatka->row(), 1);
    kolko(-120);
    QCOMPARE(m_siatka->row(), 4);

    // The current row never rests on a row that became not checkable.
    m_siatka->setNoChecked(4, true);
    // Row 4 was current when it lost its check box, so the cursor went down to row 5, the next one
    // that can be checked.
    QCOMPARE(m_siatka->row(), 5);
}

void TstSortableStringGrid::myszWKolumnieZnacznikow()
{
    m_siatka->setCheckboxes(true);
    wypelnij({{S("a")}, {S("b")}, {S("c")}});
    QSignalSpy zaznaczenia(m_siatka.get(), &SortableStringGrid::OnChangeCheck);
    QTest::mouseClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(0, 2));
    QVERIFY(m_siatka->getChecked(2));
    QTest::mouseClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(0, 2));
    QVERIFY(!m_siatka->getChecked(2));
    // A click elsewhere in the row does not check it.
    QTest::mouseClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(1, 2));
    QVERIFY(!m_siatka->getChecked(2));
    // The two clicks in column 0 sent a signal each; the click in column 1 sent none.
    QCOMPARE(zaznaczenia.size(), 2);

    QWidget* tytuly = m_siatka->horizontalHeader()->viewport();
    m_siatka->setChecked(1, true);
    QTest::mouseClick(tytuly, Qt::RightButton, {}, srodekTytulu(0)); // toggles every row
    // Row 1 was checked and is now off, while rows 2 and 3 came on, so the count is 2.
    QCOMPARE(m_siatka->countCheckRows(), 2);
    QVERIFY(!m_siatka->getChecked(1));
    QTest::mouseClick(tytuly, Qt::LeftButton, {}, srodekTytulu(0)); // unchecks every row
    QCOMPARE(m_siatka->countCheckRows(), 0);
    // Two cell clicks and two title clicks. The setChecked call in between adds nothing.
    QCOMPARE(zaznaczenia.size(), 4);
}

void TstSortableStringGrid::usuwanieIWstawianie()
{
    m_siatka->setCheckboxes(true);
    wypelnij({{S("a")}, {S("b")}, {S("c")}});
    // Without handlers Delete and Insert change nothing.
    m_siatka->setRow(2);
    QTest::keyClick(m_siatka.get(), Qt::Key_Delete);
    QTest::keyClick(m_siatka.get(), Qt::Key_Insert);
    QCOMPARE(kolumna(1), (QStringList{S("a"), S("b"), S("c")}));

    // The handler reads this variable at each signal, so changing it later changes the answer to
    // the next Delete.
    bool pozwol = false;
    QList<int> usuwane;
    // The grid asks before removing a row, and the handler answers through deletingNow. The lambda
    // holds local variables by reference, so no Delete may be sent after this function returns;
    // the connection ends with the grid in cleanup.
    connect(m_siatka.get(), &SortableStringGrid::OnDeleteRow, this, [&](int w) {
        usuwane.append(w);
        m_siatka->deletingNow = pozwol;
    });
    QSignalSpy wstawione(m_siatka.get(), &SortableStringGrid::OnInsertRow);
    QSignalSpy zaznaczenia(m_siatka.get(), &SortableStringGrid::OnChangeCheck);
    QTest::keyClick(m_siatka.get(), Qt::Key_Delete); // the handler says no
    QCOMPARE(kolumna(1), (QStringList{S("a"), S("b"), S("c")}));
    pozwol = true;
    QTest::keyClick(m_siatka.get(), Qt::Key_Delete);
    // The handler was asked about row 2 both times, first refusing and then agreeing. The two keys
    // pressed before it was connected left no entry.
    QCOMPARE(usuwane, (QList<int>{2, 2}));
    QCOMPARE(kolumna(1), (QStringList{S("a"), S("c")}));
    // The cursor keeps its row number, so it now stands on "c", which moved up from row 3.
    QCOMPARE(m_siatka->row(), 2);

    // The new row is already in place when the signal arrives: writing "n" to row w gives a, n, c.
    // If it came before the insertion, the text would overwrite "c".
    connect(m_siatka.get(), &SortableStringGrid::OnInsertRow, this,
            [this](int w) { m_siatka->setCells(1, w, S("n")); });
    QTest::keyClick(m_siatka.get(), Qt::Key_Insert);
    QCOMPARE(wstawione.size(), 1);
    QCOMPARE(kolumna(1), (QStringList{S("a"), S("n"), S("c")}));
    // Covers the three keys pressed since the spy was attached: the refused Delete, the accepted
    // one and the Insert.
    QCOMPARE(zaznaczenia.size(), 3);
}

void TstSortableStringGrid::usuniecieZachowujeStanBiezacego()
{
    m_siatka->setCheckboxes(true);
    wypelnij({{S("a")}, {S("b")}, {S("c")}, {S("d")}});
    m_siatka->setChecked(2, true);
    m_siatka->setChecked(4, true);
    m_siatka->setRow(2);
    // Called directly, the deletion needs no handler to allow it. "d" moves from row 4 to row 3
    // and must bring its check along.
    m_siatka->deleteRow(3);
    QCOMPARE(kolumna(1), (QStringList{S("a"), S("b"), S("d")}));
    QVERIFY(m_siatka->getChecked(2)); // the current row keeps its check
    QVERIFY(m_siatka->getChecked(3)); // and "d" keeps its own
    QCOMPARE(m_siatka->row(), 2);

    // Inserting keeps the states with their rows and the title row on top.
    m_siatka->insertRow(0);
    QCOMPARE(m_siatka->cells(1, 0), S("Nazwa"));
    QCOMPARE(kolumna(1), (QStringList{QString(), S("a"), S("b"), S("d")}));
    QVERIFY(m_siatka->getChecked(3));
    QVERIFY(m_siatka->getChecked(4));
    QCOMPARE(m_siatka->row(), 3);
}

// Follows one row through both ways of treating rows that cannot be checked, hidden from view or
// shown with a mark, and checks the height, state and line number that go with them.
void TstSortableStringGrid::ukrywanieNiezaznaczalnych()
{
    m_siatka->setCheckboxes(true);
    m_siatka->setUnVisibleUncheck(true);
    wypelnij({{S("a")}, {S("b")}, {S("c")}});
    QSignalSpy zmiany(m_siatka.get(), &SortableStringGrid::OnChange);
    m_siatka->setNoChecked(2, true);
    QCOMPARE(zmiany.size(), 1);
    QVERIFY(m_siatka->isRowHidden(2));
    // A hidden row reports height -1, the same value that setRowHeights in zrzutyEkranu uses to
    // hide one.
    QCOMPARE(m_siatka->rowHeights(2), -1);
    QVERIFY(m_siatka->getNoChecked(2));
    // The request is ignored, as the mark set by setNoChecked outranks it.
    m_siatka->setChecked(2, true);
    QVERIFY(!m_siatka->getChecked(2));
    // Line numbers count the visible rows.
    QCOMPARE(m_siatka->numerLinii(1), 1);
    // With row 2 hidden, row 3 is the second visible line and gets number 2; once row 2 is back,
    // it gets 3.
    QCOMPARE(m_siatka->numerLinii(3), 2);
    m_siatka->setNoChecked(2, false);
    QVERIFY(!m_siatka->isRowHidden(2));
    QCOMPARE(m_siatka->numerLinii(3), 3);

    // Marked instead of hidden: the state byte says so.
    m_siatka->setUnVisibleUncheck(false);
    m_siatka->setNoChecked(1, true);
    QCOMPARE(m_siatka->stanWiersza(1), SortableStringGrid::kNieDoZaznaczenia);
    // An attempt to check the row must not overwrite its state either.
    m_siatka->setChecked(1, true);
    QCOMPARE(m_siatka->stanWiersza(1), SortableStringGrid::kNieDoZaznaczenia);
    // Height 0 also hides the row but is recorded as a state of its own.
    m_siatka->setRowHeights(3, 0);
    QCOMPARE(m_siatka->stanWiersza(3), SortableStringGrid::kZerowaWysokosc);
    QVERIFY(m_siatka->isRowHidden(3));
}

void TstSortableStringGrid::wierszeIKolumny()
{
    m_siatka->setHeaderItems({S("Lp."), S("A"), S("B")});
    QCOMPARE(m_siatka->colCount(), 3);
    QCOMPARE(m_siatka->headerItems(), (QStringList{S("Lp."), S("A"), S("B")}));
    QCOMPARE(m_siatka->model()->headerData(1, Qt::Horizontal).toString(), S("A"));
    m_siatka->setHeaderItems({});
    QCOMPARE(m_siatka->colCount(), 3); // no items: the count stays, the titles go
    QCOMPARE(m_siatka->headerItems(), (QStringList{QString(), QString(), QString()}));
    m_siatka->setHeaderItems({S("Lp."), S("A"), S("B")});

    m_siatka->setCheckboxes(true);
    m_siatka->colAddStrings(1, {S("x"), S("y")});
    // The text lands in the first data row of column 2, yet the call still adds a row of its own.
    // Two rows from the previous call and one from this make three, the last of them empty in both
    // columns.
    m_siatka->colAddStrings(2, {S("1")});
    QCOMPARE(m_siatka->countAllRows(), 3);
    QCOMPARE(kolumna(1), (QStringList{S("x"), S("y"), QString()}));
    QCOMPARE(kolumna(2), (QStringList{S("1"), QString(), QString()}));
    m_siatka->setChecked(1, true);
    QCOMPARE(m_siatka->countCheckRows(), 1);

    // Row 1, "x", carries the check, so after the exchange the check is found at row 2.
    m_siatka->exchangeRows(1, 2);
    QCOMPARE(kolumna(1), (QStringList{S("y"), S("x"), QString()}));
    QVERIFY(m_siatka->getChecked(2)); // the state goes along with the row
    m_siatka->reverseRows();
    QCOMPARE(kolumna(1), (QStringList{QString(), S("x"), S("y")}));

    // The grid has 4 rows at this point, the title and three data rows, and no row 6. It grows to
    // 7, which makes 6 the last index.
    m_siatka->insertRowS(6);
    QCOMPARE(m_siatka->rowCount(), 7);
    m_siatka->clearRows();
    QCOMPARE(m_siatka->rowCount(), 1);
    QCOMPARE(m_siatka->countCheckRows(), 0);
    QCOMPARE(m_siatka->headerItems(), (QStringList{S("Lp."), S("A"), S("B")}));
    // The rows created here reuse numbers that once had checks and must start without any.
    m_siatka->setRowCount(3);
    QCOMPARE(m_siatka->countCheckRows(), 0); // states went with the rows

    // Reverse sort alternates.
    m_siatka->clearRows();
    m_siatka->colAddStrings(1, {S("b"), S("a"), S("c")});
    m_siatka->reverseSortRows(1);
    QCOMPARE(kolumna(1), (QStringList{S("a"), S("b"), S("c")}));
    m_siatka->reverseSortRows(1);
    QCOMPARE(kolumna(1), (QStringList{S("c"), S("b"), S("a")}));
    // The comparison receives two row numbers and looks up their texts itself; a negative result
    // puts the first one ahead. "b" precedes everything and other pairs count as equal, so only
    // the first place is checked.
    m_siatka->customSort(1, [this](int a, int b) {
        const QString x = m_siatka->cells(1, a);
        const QString y = m_siatka->cells(1, b);
        return x == y ? 0 : (x == S("b") ? -1 : (y == S("b") ? 1 : 0));
    });
    QCOMPARE(kolumna(1).first(), S("b"));
}

// Columns 2 and 3 are hidden by width -1, so moving sideways from column 1 has to land on column 4
// and back again, with the arrows as well as with Tab and Backtab.
void TstSortableStringGrid::ukryteKolumnyPrzyKlawiszach()
{
    m_siatka->setHeaderItems({S("Lp."), S("A"), S("B"), S("C"), S("D")});
    m_siatka->colAddStrings(1, {S("x"), S("y")});
    m_siatka->setColWidths(2, -1);
    m_siatka->setColWidths(3, -1);
    QCOMPARE(m_siatka->colWidths(2), -1);
    m_siatka->setFocus();
    m_siatka->setCol(1);
    QTest::keyClick(m_siatka.get(), Qt::Key_Right);
    QCOMPARE(m_siatka->col(), 4);
    QTest::keyClick(m_siatka.get(), Qt::Key_Right); // the last one: stays
    QCOMPARE(m_siatka->col(), 4);
    QTest::keyClick(m_siatka.get(), Qt::Key_Left);
    QCOMPARE(m_siatka->col(), 1);
    QTest::keyClick(m_siatka.get(), Qt::Key_Tab);
    QCOMPARE(m_siatka->col(), 4);
    QTest::keyClick(m_siatka.get(), Qt::Key_Backtab);
    QCOMPARE(m_siatka->col(), 1);
    // Tab and Backtab moved within the row and did not carry the cursor to another one.
    QCOMPARE(m_siatka->row(), 1);
}

// Pins the two ways to trigger the entry column, a click on its cell and Return while the cursor
// is in it, and that Return in another column does nothing of the kind.
void TstSortableStringGrid::kolumnaWpisu()
{
    wypelnij({{S("a")}, {S("b")}});
    m_siatka->setEntryColumn(2);
    QSignalSpy wpisy(m_siatka.get(), &SortableStringGrid::OnWpisRow);
    QSignalSpy zmiany(m_siatka.get(), &SortableStringGrid::OnChange);
    QTest::mouseClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(2, 2));
    QCOMPARE(wpisy.size(), 1);
    // The signal carries the row that was clicked, which differs from the current row checked
    // next.
    QCOMPARE(wpisy.at(0).at(0).toInt(), 2);
    QCOMPARE(m_siatka->row(), 1); // the selection did not move
    m_siatka->setCol(2);
    QTest::keyClick(m_siatka.get(), Qt::Key_Return);
    QCOMPARE(wpisy.size(), 2);
    // One OnChange in total for the click, the column change and the Return.
    QCOMPARE(zmiany.size(), 1);
    m_siatka->setCol(1);
    QTest::keyClick(m_siatka.get(), Qt::Key_Return);
    QCOMPARE(wpisy.size(), 2);
}

void TstSortableStringGrid::komendyWylaczone_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("ReadOnly") << true;
    QTest::newRow("Enabled off") << false;
}

// Both switches must silence the grid's own commands, namely checking, sorting and double clicks,
// while the widget itself stays enabled and can still be navigated.
void TstSortableStringGrid::komendyWylaczone()
{
    QFETCH(bool, readOnly);
    m_siatka->setCheckboxes(true);
    m_siatka->setReverseMod(true);
    wypelnij({{S("b")}, {S("a")}});
    if (readOnly)
        m_siatka->setReadOnly(true);
    else
        m_siatka->setCommandsEnabled(false);
    QVERIFY(m_siatka->isEnabled());
    // Watches the base view's own signal, which the double click further down must not let
    // through.
    QSignalSpy podwojne(m_siatka.get(), &QAbstractItemView::doubleClicked);
    QTest::keyClick(m_siatka.get(), Qt::Key_Space);
    QTest::keyClick(m_siatka.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::mouseClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(0, 2));
    QTest::mouseClick(m_siatka->horizontalHeader()->viewport(), Qt::RightButton, {}, srodekTytulu(1));
    QTest::mouseDClick(m_siatka->viewport(), Qt::LeftButton, {}, srodekKomorki(1, 1));
    QCOMPARE(m_siatka->countCheckRows(), 0);
    QCOMPARE(kolumna(1), (QStringList{S("b"), S("a")}));
    QCOMPARE(podwojne.size(), 0);
    // The platform's own keys still move the cursor.
    m_siatka->setRow(1);
    QTest::keyClick(m_siatka.get(), Qt::Key_Down);
    QCOMPARE(m_siatka->row(), 2);
}

// Expected widths are computed from the grid's own font metrics, so the test does not depend on
// which font the platform supplies.
void TstSortableStringGrid::szerokosci()
{
    wypelnij({{S("krótki"), S("1"), S("")}, {S("znacznie dłuższy tekst"), S("-12.345,67"), S("01/02/2024")}});
    const QFontMetrics fm = m_siatka->fontMetrics();
    m_siatka->setAutoColsWidth();
    // The longest cell decides: its text width plus 8.
    QCOMPARE(m_siatka->colWidths(1), fm.horizontalAdvance(S("znacznie dłuższy tekst")) + 8);
    QCOMPARE(m_siatka->colWidths(2), fm.horizontalAdvance(S("-12.345,67")) + 8);
    QCOMPARE(m_siatka->defaultRowHeight(), fm.height() + 4);
    m_siatka->setCells(2, 0, S("Kwota do zapłaty razem"));
    m_siatka->sortRows(2);
    m_siatka->setAutoColWidth(2);
    // Now the title is the widest text. It takes 4 extra pixels, and 12 more because the grid is
    // sorted by this column; wyborKolumn, where nothing is sorted, expects only the 4.
    QCOMPARE(m_siatka->colWidths(2), fm.horizontalAdvance(S("Kwota do zapłaty razem")) + 4 + 12);
    // Hidden columns stay hidden, the check column keeps its width.
    m_siatka->setColWidths(3, -1);
    const int lp = m_siatka->colWidths(0);
    m_siatka->setAutoColsWidth();
    QCOMPARE(m_siatka->colWidths(3), -1);
    QCOMPARE(m_siatka->colWidths(0), lp);
    // The hidden column 3 reports -1 and must stay out of the sum. With widths 30, 150 and 90 the
    // sum is 270, and the two calls below give 274.
    QCOMPARE(m_siatka->getWidthAllCols(), m_siatka->colWidths(0) + m_siatka->colWidths(1) + m_siatka->colWidths(2));
    QCOMPARE(m_siatka->setWidthAllCol(), m_siatka->getWidthAllCols() + 4);
    QCOMPARE(m_siatka->widthAllCols(), m_siatka->getWidthAllCols() + 4);
}

void TstSortableStringGrid::kolumnaZnacznikow_data()
{
    QTest::addColumn<bool>("numery");
    QTest::addColumn<bool>("pola");
    QTest::addColumn<int>("wiersze");
    QTest::newRow("numbers and boxes") << true << true << 5;
    QTest::newRow("numbers, two digits") << true << false << 12;
    QTest::newRow("boxes only") << false << true << 5;
    QTest::newRow("neither") << false << false << 5;
}

void TstSortableStringGrid::kolumnaZnacznikow()
{
    QFETCH(bool, numery);
    QFETCH(bool, pola);
    QFETCH(int, wiersze);

    m_siatka->setHeaderItems({S("L"), S("A")});
    m_siatka->setAutoLineNr(numery);
    m_siatka->setCheckboxes(pola);
    // A width that none of the other cases is meant to keep. With neither numbers nor boxes it
    // must survive unchanged.
    m_siatka->setColWidths(0, 33);
    m_siatka->setRowCount(wiersze);
    // Paints at once, without waiting for the event loop, so the width read below is the one in
    // force after painting.
    m_siatka->viewport()->repaint();

    const QFontMetrics fm = m_siatka->fontMetrics();
    const int pole = m_siatka->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_siatka.get());
    // The width follows the number of digits in the row count: one for 5 rows, two for 12.
    const int cyfry = int(QString::number(wiersze).size());
    // The wider of the title and a number made of zeros. With zeros 7 pixels wide, two digits need
    // 14 + 4 + 4 = 22.
    const int liczby =
        qMax(fm.horizontalAdvance(S("L")) + 4, fm.horizontalAdvance(QString(cyfry, QLatin1Char('0'))) + 2 * cyfry + 4);
    // If the numbers need 22, the column is 30 without boxes, or 38 with a box 16 wide. A box of
    // that width alone gives 23.
    const int oczekiwana = numery ? liczby + (pola ? pole : 8) : (pola ? pole + 7 : 33);
    QCOMPARE(m_siatka->colWidths(0), oczekiwana);
}

// Paints a negative number, a positive one and a date, then counts pixels to show that only the
// negative amount is red and that the cells are aligned to the right.
void TstSortableStringGrid::liczbyIDaty()
{
    // Wide enough for two columns of 200 pixels beside the first two, so the measured cells are
    // not cut off by the window's edge.
    m_siatka->resize(700, 260);
    wypelnij({{S("a"), S("-5"), S("01/02/2024")}, {S("b"), S("1.234,50"), S("15/01/2024")}});
    m_siatka->setColWidths(2, 200);
    m_siatka->setColWidths(3, 200);
    m_siatka->setRow(1);
    // A selected or current cell could be painted in other colours and upset the counts, so both
    // are removed before the picture is taken.
    m_siatka->clearSelection();
    m_siatka->setCurrentIndex(QModelIndex());
    const QImage obraz = m_siatka->viewport()->grab().toImage();
    const qreal dpr = obraz.devicePixelRatio();
    auto fizyczny = [dpr](const QRect& r) {
        return QRect(qRound(r.left() * dpr), qRound(r.top() * dpr), qRound(r.width() * dpr), qRound(r.height() * dpr));
    };
    auto czerwony = [](const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    auto ciemny = [](const QColor& c) { return c.lightness() < 100; };
    const QRect ujemna = m_siatka->visualRect(m_siatka->model()->index(1, 2));
    const QRect dodatnia = m_siatka->visualRect(m_siatka->model()->index(2, 2));
    QVERIFY(ilePikseli(obraz, fizyczny(ujemna), czerwony) > 0);
    QCOMPARE(ilePikseli(obraz, fizyczny(dodatnia), czerwony), 0);
    // Right-aligned: the text is in the right half of the cell, within 4 pixels of the edge.
    for (const QRect& r : {ujemna, dodatnia, m_siatka->visualRect(m_siatka->model()->index(1, 3))}) {
        const QRect lewa(r.left(), r.top(), r.width() / 2, r.height());
        // right() is the last pixel inside the cell, so this covers right - 3 to right, four
        // columns of pixels. The check below leaves out the last one and looks at three.
        const QRect margines(r.right() - 3, r.top(), 4, r.height());
        QCOMPARE(ilePikseli(obraz, fizyczny(lewa), [&](const QColor& c) { return czerwony(c) || ciemny(c); }), 0);
        QCOMPARE(ilePikseli(obraz, fizyczny(margines.adjusted(0, 0, -1, 0)),
                            [&](const QColor& c) { return czerwony(c) || ciemny(c); }),
                 0);
        // Guards against passing on an empty cell, for which the two checks above would also count
        // 0. For a cell from 0 to 199 it looks at 99 to 194.
        QVERIFY(ilePikseli(obraz, fizyczny(QRect(r.center().x(), r.top(), r.width() / 2 - 4, r.height())),
                           [&](const QColor& c) { return czerwony(c) || ciemny(c); }) > 0);
    }
}

void TstSortableStringGrid::zawijanie()
{
    wypelnij({{S("jedno dwa trzy cztery pięć sześć siedem osiem dziewięć dziesięć")}, {S("krótki")}});
    m_siatka->setColWidths(1, 90);
    // Taken before wrapping is switched on, as the height of a single line to compare with.
    const int zwykla = m_siatka->rowHeight(1);
    m_siatka->setWordWrapCells(true);
    QVERIFY(m_siatka->rowHeight(1) > 2 * m_siatka->fontMetrics().height());
    QCOMPARE(m_siatka->rowHeight(2), zwykla);
    // Widening the column must bring the height back by itself, as the whole sentence now fits on
    // one line.
    m_siatka->setColWidths(1, 2000);
    QCOMPARE(m_siatka->rowHeight(1), zwykla);
}

void TstSortableStringGrid::wyborKolumn()
{
    wypelnij({{S("a"), S("1"), S("01/02/2024")}});
    m_siatka->setColWidths(2, -1);
    m_siatka->setCells(3, 1, S("01/02/2024 długa data"));
    {
        // This dialog is used without being run as a modal one, to watch its labels react. The
        // block ends its life before the grid opens a dialog of its own.
        ColumnChooserDialog okno(*m_siatka);
        QCOMPARE(okno.windowTitle(), S("Zaznacz kolumny, które mają być widoczne"));
        QCOMPARE(okno.size(), QSize(456, 412));
        auto* lista = okno.findChild<QListWidget*>(S("kolumny"));
        QVERIFY(lista);
        QCOMPARE(lista->count(), 3); // column 0 is not offered
        QCOMPARE(lista->item(0)->text(), S("Nazwa"));
        // Item n stands for grid column n + 1, so item 1 is column 2, hidden above and therefore
        // unticked.
        QCOMPARE(lista->item(1)->checkState(), Qt::Unchecked);
        auto* wybrano = okno.findChild<QLabel*>(S("wybrano"));
        auto* wszystkie = okno.findChild<QLabel*>(S("wszystkie"));
        // Columns 1 and 3 are visible, so 2 of 3 are chosen. Ticking one and unticking another
        // keeps the 2, and unticking a further one makes it 1.
        QCOMPARE(wybrano->text(), S("2"));
        QCOMPARE(wszystkie->text(), S("3"));
        QCOMPARE(okno.findChild<QLabel*>(S("wybranoRamka"))->text(), S("[          ]"));
        lista->item(1)->setCheckState(Qt::Checked);
        lista->item(2)->setCheckState(Qt::Unchecked);
        QCOMPARE(wybrano->text(), S("2"));
        lista->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(wybrano->text(), S("1"));
        // "Wyjście" leaves the grid as it was.
        okno.findChild<QPushButton*>(S("wyjscie"))->click();
        QCOMPARE(okno.result(), int(QDialog::Rejected));
    }
    QCOMPARE(m_siatka->colWidths(2), -1);

    // Through the grid: OK hides the unticked columns and fits the ones that come back.
    test::wOknieModalnym<ColumnChooserDialog>(this, [](ColumnChooserDialog* okno) {
        auto* lista = okno->findChild<QListWidget*>(S("kolumny"));
        lista->item(1)->setCheckState(Qt::Checked);
        lista->item(2)->setCheckState(Qt::Unchecked);
        okno->findChild<QPushButton*>(S("wpis"))->click();
    });
    // The call returns only once the dialog is closed, which is why the steps had to be handed
    // over first. It gives true when the choice was accepted.
    QVERIFY(m_siatka->ustawKolumny());
    QCOMPARE(m_siatka->colWidths(3), -1);
    // The returning column is fitted again. Its only cell holds "1", so the title decides, with 4
    // extra pixels and nothing for a sort mark.
    QCOMPARE(m_siatka->colWidths(2), m_siatka->fontMetrics().horizontalAdvance(S("Kwota")) + 4);
    QVERIFY(m_siatka->colWidths(1) > 0);
    QVERIFY(m_prompter->wywolania().isEmpty());
}

// With everything unticked the dialog has to show a warning and stay open, and closing it
// afterwards must leave the grid's columns as they were.
void TstSortableStringGrid::wyborKolumnOdmawiaBezZaznaczenia()
{
    wypelnij({{S("a"), S("1"), S("01/02/2024")}});
    bool otwarte = false;
    test::wOknieModalnym<ColumnChooserDialog>(this, [&](ColumnChooserDialog* okno) {
        auto* lista = okno->findChild<QListWidget*>(S("kolumny"));
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setCheckState(Qt::Unchecked);
        QCOMPARE(okno->findChild<QLabel*>(S("wybrano"))->text(), S("0"));
        okno->findChild<QPushButton*>(S("wpis"))->click();
        // Noted right after the refused click and checked after the dialog has gone, as proof that
        // the click did not close it.
        otwarte = okno->isVisible();
        // Escape, as Wyjście, closes without a change.
        QTest::keyClick(okno, Qt::Key_Escape);
    });
    QVERIFY(!m_siatka->ustawKolumny());
    QVERIFY(otwarte);
    const auto komunikaty = m_prompter->wywolania(S("komunikat"));
    QCOMPARE(komunikaty.size(), 1);
    QCOMPARE(komunikaty.at(0).tytul, S("OSTRZEŻENIE"));
    QCOMPARE(komunikaty.at(0).tresc, kBrakZaznaczenia);
    // Columns 1 to 3 still have a width, so the emptied list was not applied.
    for (int k = 1; k < 4; ++k)
        QVERIFY(m_siatka->colWidths(k) > 0);
}

// Sets up one grid with wrapped, negative, checked, hidden and uncheckable rows and saves pictures
// of it and of the dialog. The test requires that the files are written; the pictures are not
// compared with anything.
void TstSortableStringGrid::zrzutyEkranu()
{
    m_siatka->resize(560, 230);
    m_siatka->setCheckboxes(true);
    m_siatka->setReverseMod(true);
    m_siatka->setWordWrapCells(true);
    m_siatka->setHeaderItems({S("Lp."), S("Kontrahent"), S("Kwota"), S("Data"), S("Uwagi")});
    m_siatka->digitCollSet = {2};
    m_siatka->dateCollSet = {3};
    const QList<QStringList> dane = {
        {S("Hurtownia Łódź Sp. z o.o."), S("1.234,50"), S("15/01/2024"), S("")},
        {S("Faktura korygująca"), S("-5,00"), S("01/02/2024"), S("zwrot towaru, druga partia z dostawy styczniowej")},
        {S("Zakład Usług Ślusarskich"), S("99,00"), S("28/02/2024"), S("")},
        {S("Wiersz ukryty"), S("0,00"), S("01/03/2024"), S("")},
        {S("Ąbel i Żuraw s.c."), S("-12.345,67"), S("31/12/2023"), S("")},
        {S("Nie do zaznaczenia"), S("10,00"), S("02/01/2024"), S("")},
    };
    m_siatka->clearRows();
    // One row more than the data, for the titles in row 0.
    m_siatka->setRowCount(int(dane.size()) + 1);
    for (int w = 0; w < dane.size(); ++w)
        for (int k = 0; k < 4; ++k)
            m_siatka->setCells(k + 1, w + 1, dane.at(w).at(k));
    m_siatka->setAutoColsWidth();
    // Narrow enough for the long remark to wrap over several lines.
    m_siatka->setColWidths(4, 150);
    m_siatka->setChecked(1, true);
    m_siatka->setChecked(3, true);
    // Row numbers here and in the calls around it refer to the order in which the data was loaded,
    // so they have to come before the sort below: row 4 is "Wiersz ukryty" and row 6 "Nie do
    // zaznaczenia".
    m_siatka->setRowHeights(4, -1);
    m_siatka->defColorUnchk = true;
    m_siatka->setNoChecked(6, true);
    m_siatka->prawyKlikTytulu(2);
    // After the ascending sort by amount, row 1 holds -12.345,67 and row 2 holds -5,00, so the
    // cursor stands on the second of these.
    m_siatka->setRow(2);
    m_siatka->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(m_siatka->grab().save(folderZrzutow() + S("/sortable_string_grid.png")));

    ColumnChooserDialog okno(*m_siatka);
    // Opened with show, which returns at once, so the picture can be taken without steps prepared
    // in advance.
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QVERIFY(okno.grab().save(folderZrzutow() + S("/column_chooser.png")));
}

// Supplies main with a QApplication, which widgets need. Because the Q_OBJECT class is defined in
// this source file, its moc output has to be included after it.
QTEST_MAIN(TstSortableStringGrid)
#include "tst_SortableStringGrid.moc"
