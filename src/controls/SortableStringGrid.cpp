/*
 * Runs a table of texts whose rows can be sorted, checked off and walked by keyboard, wheel and
 * mouse. The texts, row states and row heights live in the model; the view holds the settings and
 * the sort mark, and zastosujWiersze carries heights and hiding over to the vertical header when
 * the model reports changed rows. Row numbers are model rows throughout, so the data starts at
 * m_rowsHead, after the title rows. Sorting works out a key per row, orders a list of row numbers
 * and hands that list to the model. Key and mouse handlers change the model first and then tell
 * the owner through signals.
 */
#include "SortableStringGrid.h"

#include "ColumnChooserDialog.h"
#include "SortKeys.h"
#include "StringGridDelegate.h"
#include "StringGridHeader.h"
#include "StringGridModel.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>

namespace kovrel {

namespace {

const QColor kColorSelectedRow(36, 146, 255);
const QColor kSortedColColor(175, 254, 199);
const QColor kSortedMarkColor(209, 209, 209);
constexpr int kDomyslnaSzerokosc = 64;
constexpr int kSzerokoscLinii = 1;

// Needs nothing but operator<, so one body serves numbers, packed dates and text keys: 2 against 5
// gives -1, 5 against 2 gives 1, equal values give 0.
template <typename T> int porownaj(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

SortableStringGrid::SortableStringGrid(QWidget* parent)
    : QTableView(parent), m_model(new StringGridModel(this)), m_naglowek(new StringGridHeader(*this))
{
    setModel(m_model);
    setHorizontalHeader(m_naglowek);
    setItemDelegate(new StringGridDelegate(*this, this));
    verticalHeader()->hide();
    // The style sets a minimum section size of its own, which would hold up a lower row; 0 lets a
    // row or column be as small as it is asked to be.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_naglowek->setMinimumSectionSize(0);
    m_naglowek->setDefaultSectionSize(kDomyslnaSzerokosc);
    m_naglowek->setSectionResizeMode(QHeaderView::Interactive);
    m_naglowek->setStretchLastSection(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDefaulColors();

    // Connected before the model gets its first columns and rows at the end, so that what it
    // reports about them already reaches the view.
    connect(m_model, &StringGridModel::wierszeZmienione, this, &SortableStringGrid::zastosujWiersze);
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex&) {
        // Texts come cell by cell: the wrapped rows are measured once, after the last of them.
        if (m_wordWrap && !m_wysokosciCzekaja) {
            m_wysokosciCzekaja = true;
            // Queued on this object: the call waits for the event loop and is dropped if the grid
            // is destroyed first. Wrapping may be switched off in the meantime, so it is tested
            // again inside.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_wysokosciCzekaja = false;
                    if (m_wordWrap)
                        dopasujWysokosciZawijanych();
                },
                Qt::QueuedConnection);
        }
        // Title texts show in the header, a separate widget that a repaint of the table does not
        // cover.
        if (a.row() < m_rowsHead)
            m_naglowek->viewport()->update();
    });
    // A new column width breaks the wrapped texts at other places, so the row heights have to
    // follow.
    connect(m_naglowek, &QHeaderView::sectionResized, this, [this] {
        if (m_wordWrap)
            dopasujWysokosciZawijanych();
    });

    m_model->ustawLiczbeKolumn(5);
    m_model->ustawLiczbeWierszy(1);
}

SortableStringGrid::~SortableStringGrid() = default;

// ---- the string grid underneath ----

int SortableStringGrid::rowCount() const
{
    return m_model->rowCount();
}

void SortableStringGrid::setRowCount(int n)
{
    m_model->ustawLiczbeWierszy(n);
}

int SortableStringGrid::colCount() const
{
    return m_model->columnCount();
}

void SortableStringGrid::setColCount(int n)
{
    m_model->ustawLiczbeKolumn(n);
}

QString SortableStringGrid::cells(int kol, int wiersz) const
{
    return m_model->tekst(kol, wiersz);
}

void SortableStringGrid::setCells(int kol, int wiersz, const QString& tekst)
{
    m_model->ustawTekst(kol, wiersz, tekst);
}

QStringList SortableStringGrid::cols(int kol) const
{
    return m_model->kolumna(kol);
}

// Row of the current cell with the title rows counted in, or -1 when there is no current cell.
int SortableStringGrid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Keeps the current column, or takes column 0 when there is none. A title row or a row past the
// end is ignored and the current cell stays.
void SortableStringGrid::setRow(int wiersz)
{
    if (wiersz < m_rowsHead || wiersz >= rowCount())
        return;
    const int kol = qMax(0, col());
    setCurrentIndex(m_model->index(wiersz, qMin(kol, qMax(0, colCount() - 1))));
}

int SortableStringGrid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void SortableStringGrid::setCol(int kol)
{
    if (kol < 0 || kol >= colCount())
        return;
    // With no current row the first data row is taken, or the last row when there are no data
    // rows; a grid of no rows gives -1 and is left alone.
    const int wiersz = row() >= 0 ? row() : qMin(m_rowsHead, rowCount() - 1);
    if (wiersz < 0)
        return;
    // NoUpdate moves the current cell and leaves the selection as it is.
    selectionModel()->setCurrentIndex(m_model->index(wiersz, kol), QItemSelectionModel::NoUpdate);
}

int SortableStringGrid::colWidths(int kol) const
{
    if (kol < 0 || kol >= colCount())
        return 0;
    return isColumnHidden(kol) ? -1 : columnWidth(kol);
}

// A negative width hides the column, and colWidths then gives -1 for it; a width of 0 or more
// shows it again. Reading a width and writing it back therefore keeps a hidden column hidden.
void SortableStringGrid::setColWidths(int kol, int szerokosc)
{
    if (kol < 0 || kol >= colCount())
        return;
    if (szerokosc < 0) {
        setColumnHidden(kol, true);
        return;
    }
    setColumnHidden(kol, false);
    setColumnWidth(kol, szerokosc);
}

// A row without a height of its own holds the marker kWysokoscDomyslna and follows
// m_domyslnaWysokosc, so a new default reaches such rows without a write to each.
int SortableStringGrid::rowHeights(int wiersz) const
{
    const int h = m_model->wysokosc(wiersz);
    return h == StringGridModel::kWysokoscDomyslna ? m_domyslnaWysokosc : h;
}

void SortableStringGrid::setRowHeights(int wiersz, int wysokosc)
{
    if (wiersz < 0 || wiersz >= rowCount())
        return;
    const quint8 s = m_model->stan(wiersz);
    // Height 0 is also noted as a flag in the row's state, and any other height, -1 included,
    // clears the flag. A kNieDoZaznaczenia row is passed over because other methods compare that
    // state as a whole value, and a changed bit would break the match.
    if (s != kNieDoZaznaczenia)
        m_model->ustawStan(wiersz, wysokosc == 0 ? quint8(s | kZerowaWysokosc) : quint8(s & ~kZerowaWysokosc));
    m_model->ustawWysokosc(wiersz, wysokosc);
}

void SortableStringGrid::setDefaultRowHeight(int wysokosc)
{
    // An unchanged height returns early, which spares a full pass over the rows when
    // setAutoColWidth runs column after column.
    if (wysokosc <= 0 || wysokosc == m_domyslnaWysokosc)
        return;
    m_domyslnaWysokosc = wysokosc;
    zastosujWiersze();
}

bool SortableStringGrid::ukryty(int wiersz) const
{
    return rowHeights(wiersz) <= 0;
}

// Title rows live in the title bar above; hidden rows (height -1 or 0) are not shown; the others take their height,
// grown to their wrapped texts.
void SortableStringGrid::zastosujWiersze()
{
    QHeaderView* pionowy = verticalHeader();
    pionowy->setDefaultSectionSize(m_domyslnaWysokosc);
    for (int w = 0; w < rowCount(); ++w) {
        const bool schowany = w < m_rowsHead || ukryty(w);
        if (isRowHidden(w) != schowany)
            setRowHidden(w, schowany);
        // A row grown earlier to its wrapped text differs from its plain height here and is set
        // back to it.
        if (!schowany && pionowy->sectionSize(w) != rowHeights(w))
            pionowy->resizeSection(w, rowHeights(w));
    }
    // Has to come after the loop, which has just undone the earlier growth.
    if (m_wordWrap)
        dopasujWysokosciZawijanych();
    m_naglowek->setVisible(m_rowsHead > 0);
    updateGeometries();
    // Covers a current cell on a title row as well as none at all, since row() is then -1.
    if (row() < m_rowsHead && rowCount() > m_rowsHead)
        setRow(m_rowsHead);
    m_naglowek->viewport()->update();
    // Comes after the current row is settled above, because the search starts from that row.
    pilnujWierszaDoZaznaczenia();
    viewport()->update();
}

void SortableStringGrid::dopasujWysokosciZawijanych()
{
    const QFontMetrics fm = fontMetrics();
    QHeaderView* pionowy = verticalHeader();
    for (int w = m_rowsHead; w < rowCount(); ++w) {
        if (ukryty(w))
            continue;
        // Starts from the row's plain height and can only grow, so short texts never make a row
        // lower.
        int h = rowHeights(w);
        for (int k = 0; k < colCount(); ++k) {
            if (k == m_colCheck || kolumnaLiczbowa(k) || kolumnaDat(k) || isColumnHidden(k))
                continue;
            const QString t = cells(k, w);
            if (t.isEmpty())
                continue;
            // The room between the two text margins, at least 1 so that a very narrow column still
            // gives a usable rectangle.
            const int szer = qMax(1, columnWidth(k) - 2 * StringGridDelegate::kMarginesTekstu);
            // The 100000 is just ample room downwards; r tells what the text really takes. If r is
            // 45 high, h becomes 47 and a row of 20 grows to 47.
            const QRect r = fm.boundingRect(QRect(0, 0, szer, 100000), Qt::TextWordWrap | Qt::AlignLeft, t);
            h = qMax(h, r.height() + 2);
        }
        if (pionowy->sectionSize(w) != h)
            pionowy->resizeSection(w, h);
    }
}

// ---- properties ----

QStringList SortableStringGrid::headerItems() const
{
    return m_model->wiersz(0);
}

// Row 0 is cleared over the old columns first, then the column count is made equal to the number
// of titles. An empty list clears the titles and keeps the columns.
void SortableStringGrid::setHeaderItems(const QStringList& tytuly)
{
    if (rowCount() == 0)
        setRowCount(1);
    for (int k = 0; k < colCount(); ++k)
        setCells(k, 0, QString());
    if (!tytuly.isEmpty())
        setColCount(int(tytuly.size()));
    for (int k = 0; k < tytuly.size(); ++k)
        setCells(k, 0, tytuly.at(k));
}

void SortableStringGrid::setColCheck(int kol)
{
    m_colCheck = kol < 0 ? -1 : kol;
    viewport()->update();
}

void SortableStringGrid::setRowsHead(int ile)
{
    m_rowsHead = qMax(0, ile);
    zastosujWiersze();
}

void SortableStringGrid::setAutoLineNr(bool wl)
{
    m_autoLineNr = wl;
    viewport()->update();
}

void SortableStringGrid::setCheckboxes(bool wl)
{
    m_checkboxes = wl;
    viewport()->update();
}

void SortableStringGrid::setSelOnlyCheck(bool wl)
{
    m_selOnlyCheck = wl;
    pilnujWierszaDoZaznaczenia();
}

void SortableStringGrid::setUnVisibleUncheck(bool wl)
{
    m_unVisibleUncheck = wl;
    viewport()->update();
}

void SortableStringGrid::setUncheckStyle(UncheckStyleKind s)
{
    m_uncheckStyle = s;
    viewport()->update();
}

void SortableStringGrid::setColorUncheck(const QColor& c)
{
    m_colorUncheck = c;
    viewport()->update();
}

void SortableStringGrid::setWordWrapCells(bool wl)
{
    m_wordWrap = wl;
    zastosujWiersze();
}

// While the flag is set, paintEvent leaves the width of the check column and the current row
// alone. Clearing it asks for a repaint, and that paint catches up on both.
void SortableStringGrid::setLoadFlag(bool wl)
{
    m_loadFlag = wl;
    viewport()->update();
    m_naglowek->viewport()->update();
}

void SortableStringGrid::setDefaultColorSelectedRow(bool wl)
{
    m_defaultColorSelectedRow = wl;
    viewport()->update();
}

void SortableStringGrid::setColorSelectedRow(const QColor& c)
{
    m_colorSelectedRow = c;
    viewport()->update();
}

void SortableStringGrid::setFontColorSelectedRow(const QColor& c)
{
    m_fontColorSelectedRow = c;
    viewport()->update();
}

void SortableStringGrid::setSortedColColor(const QColor& c)
{
    m_sortedColColor = c;
    viewport()->update();
}

void SortableStringGrid::setSortedMarkColor(const QColor& c)
{
    m_sortedMarkColor = c;
    m_naglowek->viewport()->update();
}

void SortableStringGrid::setFixedColor(const QColor& c)
{
    m_fixedColor = c;
    viewport()->update();
    m_naglowek->viewport()->update();
}

// The palette is read once and its colours are stored, so a later change of palette shows only
// after another call. Colours set through the setters are overwritten.
void SortableStringGrid::setDefaulColors()
{
    const QPalette& p = palette();
    m_colorUncheck = p.color(QPalette::Button);
    m_colorSelectedRow = kColorSelectedRow;
    m_fontColorSelectedRow = p.color(QPalette::Base);
    m_sortedColColor = kSortedColColor;
    m_sortedMarkColor = kSortedMarkColor;
    m_fixedColor = p.color(QPalette::Button);
    viewport()->update();
    m_naglowek->viewport()->update();
}

// ---- row states ----

quint8 SortableStringGrid::stanWiersza(int wiersz) const
{
    return m_model->stan(wiersz);
}

// Checks count only with both a check column and checkboxes switched on. Otherwise getChecked
// gives false and setChecked does nothing, but the states already in the model stay there.
bool SortableStringGrid::mozeSieZmieniac() const
{
    return m_colCheck >= 0 && m_checkboxes;
}

bool SortableStringGrid::getChecked(int wiersz) const
{
    if (!mozeSieZmieniac() || (m_unVisibleUncheck && ukryty(wiersz)))
        return false;
    return (m_model->stan(wiersz) & kZaznaczony) != 0;
}

void SortableStringGrid::setChecked(int wiersz, bool wartosc)
{
    if (!mozeSieZmieniac() || (m_unVisibleUncheck && ukryty(wiersz)))
        return;
    const quint8 s = m_model->stan(wiersz);
    // This state is recognised by its whole value; setting or clearing the check bit in it could
    // turn the row into one that can be checked.
    if (s == kNieDoZaznaczenia)
        return;
    m_model->ustawStan(wiersz, wartosc ? quint8(s | kZaznaczony) : quint8(s & ~kZaznaczony));
}

// A row is barred from checking in one of two ways: with m_unVisibleUncheck it is hidden,
// otherwise it stays in view with the state kNieDoZaznaczenia.
bool SortableStringGrid::getNoChecked(int wiersz) const
{
    if (m_unVisibleUncheck)
        return ukryty(wiersz);
    return m_model->stan(wiersz) == kNieDoZaznaczenia;
}

// Lifting the bar writes state 0, so the row comes back unchecked; in the hiding mode it gets the
// current default height instead. OnChange goes out even when the row was already as asked.
void SortableStringGrid::setNoChecked(int wiersz, bool wartosc)
{
    if (wiersz < 0 || wiersz >= rowCount())
        return;
    if (m_unVisibleUncheck)
        setRowHeights(wiersz, wartosc ? -1 : m_domyslnaWysokosc);
    else
        m_model->ustawStan(wiersz, wartosc ? kNieDoZaznaczenia : 0);
    // The row just barred may be the current one, which must then move on.
    pilnujWierszaDoZaznaczenia();
    emit OnChange();
}

int SortableStringGrid::countCheckRows() const
{
    if (!mozeSieZmieniac())
        return 0;
    int n = 0;
    for (int w = m_rowsHead; w < rowCount(); ++w)
        n += getChecked(w) ? 1 : 0;
    return n;
}

int SortableStringGrid::countAllRows() const
{
    return qMax(0, rowCount() - m_rowsHead);
}

// Walks from od, itself included, by krok (1 or -1) to the first row that is shown and can be
// checked; -1 when there is none. Going down it never starts above the data: with two title rows,
// od 0 begins at row 2. Going up, od is used as given, and a start outside the data rows ends the
// search at once.
int SortableStringGrid::szukajDoZaznaczenia(int od, int krok) const
{
    for (int w = qMax(od, krok > 0 ? m_rowsHead : od); wierszDanych(w); w += krok) {
        if (!getNoChecked(w) && !ukryty(w))
            return w;
    }
    return -1;
}

// Despite the name, this looks for a row that can be checked. The current row itself counts here,
// while the next and previous searches start beside it.
int SortableStringGrid::getFirsthNoChecked() const
{
    return szukajDoZaznaczenia(qMax(row(), m_rowsHead), 1);
}

int SortableStringGrid::getNextNoChecked() const
{
    return szukajDoZaznaczenia(row() + 1, 1);
}

int SortableStringGrid::getPrevNoChecked() const
{
    return szukajDoZaznaczenia(row() - 1, -1);
}

int SortableStringGrid::numerLinii(int wiersz) const
{
    if (!wierszDanych(wiersz))
        return 0;
    if (!m_unVisibleUncheck)
        return wiersz - m_rowsHead + 1;
    if (ukryty(wiersz))
        return 0;
    int n = 0;
    for (int w = m_rowsHead; w <= wiersz; ++w)
        n += ukryty(w) ? 0 : 1;
    return n;
}

// With SelOnlyCheck the current row rests only on rows that can be checked: onwards in the direction of the last
// wheel turn, else back.
void SortableStringGrid::pilnujWierszaDoZaznaczenia()
{
    if (!m_selOnlyCheck || m_wNaprawie)
        return;
    const int w = row();
    if (!wierszDanych(w) || (!getNoChecked(w) && !ukryty(w)))
        return;
    // With direction 1 and row 5 barred, rows 6, 7 and on are tried first, then 4, 3 and back. If
    // neither way finds a row, the current one stays.
    int cel = szukajDoZaznaczenia(w + m_kierunekKolka, m_kierunekKolka);
    if (cel < 0)
        cel = szukajDoZaznaczenia(w - m_kierunekKolka, -m_kierunekKolka);
    if (cel < 0)
        return;
    // Moving the current row can lead back into this method; the flag makes such a nested call
    // return at once.
    m_wNaprawie = true;
    setRow(cel);
    m_wNaprawie = false;
}

// ---- rows ----

void SortableStringGrid::insertRow(int wiersz)
{
    // The new row comes in at its place (never among the title rows); the current row goes along with its texts.
    m_model->wstawWiersz(qBound(m_rowsHead, wiersz, rowCount()));
    // One more row can add a digit to the line numbers, and the column must be wide enough for it.
    dopasujKolumneZnacznikow();
}

// Moves no rows, unlike insertRow: it extends the grid until the row exists, then resets its state
// and leaves its texts. Row 12 in a grid of 10 rows makes 13 rows.
void SortableStringGrid::insertRowS(int wiersz)
{
    if (wiersz >= rowCount())
        setRowCount(wiersz + 1);
    m_model->ustawStan(wiersz, 0);
}

void SortableStringGrid::deleteRow(int wiersz)
{
    if (!wierszDanych(wiersz))
        return;
    // The deleted row's state goes with it; the current row keeps its own.
    m_model->usunWiersz(wiersz);
    // Applies when the deletion left no current row; the last row then takes over.
    if (row() < 0 && rowCount() > m_rowsHead)
        setRow(rowCount() - 1);
    setAutoColsWidth();
}

void SortableStringGrid::clearRows()
{
    // The title rows stay; without title rows one empty row is left.
    m_model->obetnijDo(qMax(1, m_rowsHead));
    // Matters without title rows, where the one row that is left still has its old texts.
    for (int w = m_rowsHead; w < rowCount(); ++w)
        for (int k = 0; k < colCount(); ++k)
            setCells(k, w, QString());
}

void SortableStringGrid::colAddStrings(int kol, const QStringList& teksty)
{
    if (kol < 0 || kol >= colCount() || teksty.isEmpty())
        return;
    // New rows at the end, each with an empty state, as inserting them one by one would give.
    setRowCount(rowCount() + int(teksty.size()));
    dopasujKolumneZnacznikow();
    qsizetype i = 0;
    // Empty cells of the column are filled from the first data row down, so gaps above the new
    // rows go first. If the column holds "a" and an empty cell, adding "x" and "y" puts "x" in the
    // gap and "y" in the first new row, and the second new row stays empty.
    for (int w = m_rowsHead; w < rowCount() && i < teksty.size(); ++w) {
        if (cells(kol, w).isEmpty())
            setCells(kol, w, teksty.at(i++));
    }
}

void SortableStringGrid::exchangeRows(int z, int doWiersza)
{
    m_model->zamienWiersze(z, doWiersza);
}

void SortableStringGrid::reverseRows()
{
    const int n = countAllRows();
    if (n < 2)
        return;
    std::vector<int> kolejnosc(n);
    // Filled from the back: with one title row and three data rows the list is 3, 2, 1. Each place
    // holds the number of the row that is to stand there.
    std::iota(kolejnosc.rbegin(), kolejnosc.rend(), m_rowsHead);
    m_model->uporzadkuj(m_rowsHead, kolejnosc);
}

// ---- sorting ----

SortableStringGrid::Comparison SortableStringGrid::porownanieKolumny(int kol) const
{
    // Every row's key is worked out once, before the rows start changing places.
    const QStringList teksty = cols(kol);
    // The keys cover the title rows too, so a row number indexes them directly. For a number
    // column "1.250,50" becomes 1250.5 and sorts after "900", which as plain text it would not.
    if (kolumnaLiczbowa(kol)) {
        std::vector<double> k;
        for (const QString& t : teksty)
            k.push_back(liczbaKolumny(t));
        return [k = std::move(k)](int a, int b) { return porownaj(k[a], k[b]); };
    }
    // A text that is no full date has key 0, so such rows compare equal and stay in their order
    // among themselves.
    if (kolumnaDat(kol)) {
        std::vector<PackedDate> k;
        for (const QString& t : teksty)
            k.push_back(dataKolumny(t));
        return [k = std::move(k)](int a, int b) { return porownaj(k[a], k[b]); };
    }
    // The last word is right-aligned in 30 places: "9" gets 28 spaces before it and "10" gets 27,
    // so at the first difference a space meets "1" and "Faktura 9" comes first.
    std::vector<QString> k;
    for (const QString& t : teksty)
        k.push_back(kluczSortowania(t));
    // The keys move into the returned function, which thus outlives this call. They belong to the
    // row order of this moment, so a new comparison is needed once the rows have moved.
    return [k = std::move(k)](int a, int b) { return porownaj(k[a], k[b]); };
}

void SortableStringGrid::sortuj(int kol, int kierunek, const Comparison& porownanie)
{
    if (kol < 0 || kol >= colCount() || !porownanie)
        return;
    // Column and direction are noted before the row count is tested, so the sort mark changes even
    // when there is nothing to reorder.
    m_sortedCol = kol;
    m_sortDirection = kierunek;
    m_naglowek->viewport()->update();
    viewport()->update();
    const int n = countAllRows();
    if (n < 2)
        return;
    // Rows that compare equal keep their order.
    std::vector<int> kolejnosc(n);
    std::iota(kolejnosc.begin(), kolejnosc.end(), m_rowsHead);
    // Going down swaps the test instead of reversing the result, so equal rows keep their order
    // both ways. Keys 5, 5, 3 in rows 1, 2, 3 give 3, 1, 2 going up and 1, 2, 3 going down.
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](int a, int b) {
        const int c = porownanie(a, b);
        return kierunek < 0 ? c > 0 : c < 0;
    });
    m_model->uporzadkuj(m_rowsHead, kolejnosc);
}

void SortableStringGrid::sortRows(int kol)
{
    sortuj(kol, 1, porownanieKolumny(kol));
}

void SortableStringGrid::invertSortRows(int kol)
{
    sortuj(kol, -1, porownanieKolumny(kol));
}

void SortableStringGrid::reverseSortRows(int kol)
{
    if (m_odwrotnie)
        invertSortRows(kol);
    else
        sortRows(kol);
    // One flag serves all columns, so the direction alternates from call to call even when the
    // column changes.
    m_odwrotnie = !m_odwrotnie;
}

void SortableStringGrid::customSort(int kol, const Comparison& porownanie)
{
    sortuj(kol, 1, porownanie);
}

void SortableStringGrid::prawyKlikTytulu(int kol)
{
    if (!komendyAktywne() || kol < 0 || kol >= colCount())
        return;
    if (m_reverseMod) {
        // Column 0 does not sort here: direction 0 takes the sort mark away and the rows stay
        // where they are.
        if (kol == 0) {
            m_sortDirection = 0;
            m_naglowek->viewport()->update();
            viewport()->update();
        } else {
            reverseSortRows(kol);
        }
    }
    // Independent of the sorting above, so one click on the check column's title can do both.
    if (kol == m_colCheck)
        klikTytuluKolumnyZnacznikow(Qt::RightButton);
}

void SortableStringGrid::klikTytuluKolumnyZnacznikow(Qt::MouseButton przycisk)
{
    if (!komendyAktywne() || !mozeSieZmieniac())
        return;
    // The right button flips each row's check, any other button clears them. The owner hears of it
    // once, after the last row.
    if (przycisk == Qt::RightButton)
        przelaczWszystkie();
    else
        zaznaczWszystkie(false);
    zmianaZaznaczen();
}

void SortableStringGrid::przelaczWszystkie()
{
    for (int w = m_rowsHead; w < rowCount(); ++w)
        setChecked(w, !getChecked(w));
}

void SortableStringGrid::zaznaczWszystkie(bool wartosc)
{
    for (int w = m_rowsHead; w < rowCount(); ++w)
        setChecked(w, wartosc);
}

void SortableStringGrid::zmianaZaznaczen()
{
    // OnChangeCheck always goes out, OnChange only when barred rows stay in view.
    emit OnChangeCheck();
    if (!m_unVisibleUncheck)
        emit OnChange();
}

// ---- widths ----

int SortableStringGrid::szerokoscTekstu(const QString& tekst) const
{
    return fontMetrics().horizontalAdvance(tekst);
}

int SortableStringGrid::getCheckNrColWidths() const
{
    // 0 means the column has no width of its own to keep, and dopasujKolumneZnacznikow then leaves
    // it alone.
    if (m_colCheck < 0 || (!m_autoLineNr && !m_checkboxes))
        return 0;
    const int pole = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    if (!m_autoLineNr)
        return pole + 7;
    // The digits come from the row count with title rows included. For 120 rows and digits 7 wide,
    // numery is 21 + 6 + 4 = 31; a checkbox 13 wide makes it 44, unless the title needs more.
    const int cyfry = int(QString::number(qMax(1, rowCount())).size());
    const int numery = szerokoscTekstu(QString(cyfry, QLatin1Char('0'))) + 2 * cyfry + 4;
    const int tytul = szerokoscTekstu(cells(m_colCheck, 0)) + 4;
    return qMax(tytul, numery) + (m_checkboxes ? pole : 8);
}

void SortableStringGrid::dopasujKolumneZnacznikow()
{
    if (m_colCheck < 0 || m_colCheck >= colCount() || isColumnHidden(m_colCheck))
        return;
    const int w = getCheckNrColWidths();
    // Runs from paintEvent, so it writes only a width that differs: the resize brings another
    // paint, which finds the width right and stops there.
    if (w > 0 && columnWidth(m_colCheck) != w)
        setColumnWidth(m_colCheck, w);
}

void SortableStringGrid::setAutoColWidth(int kol)
{
    if (kol < 0 || kol >= colCount() || isColumnHidden(kol) || (kol == 0 && m_autoLineNr))
        return;
    const QFontMetrics fm = fontMetrics();
    int najszerszy = 0;
    int najwyzszy = 0;
    // The title texts are measured along with the data, so a column is never narrower than its
    // title.
    for (const QString& t : cols(kol)) {
        najszerszy = qMax(najszerszy, fm.horizontalAdvance(t));
        // Two line breaks make three lines. With a font height of 15 that is 45, and the default
        // row height becomes 49.
        najwyzszy = qMax(najwyzszy, fm.height() * int(t.count(QLatin1Char('\n')) + 1));
    }
    const bool wszystkie = m_dopasowanieWszystkich;
    int w = najszerszy + (wszystkie ? 8 : 4);
    // The sorted column needs room for its mark beside the title.
    if (kol == m_sortedCol && m_sortDirection != 0)
        w += kSzerokoscZnacznika;
    setColumnWidth(kol, w);
    setDefaultRowHeight(qMax(najwyzszy, fm.height()) + 4);
}

void SortableStringGrid::setAutoColsWidth()
{
    // Read by setAutoColWidth, which adds 8 pixels instead of 4 while all columns are being
    // fitted.
    m_dopasowanieWszystkich = true;
    for (int k = 0; k < colCount(); ++k)
        setAutoColWidth(k);
    m_dopasowanieWszystkich = false;
}

int SortableStringGrid::getWidthAllCols() const
{
    int suma = 0;
    // A hidden column gives -1 and must count as 0, or it would take a pixel off the sum.
    for (int k = 0; k < colCount(); ++k)
        suma += qMax(0, colWidths(k));
    return suma;
}

int SortableStringGrid::setWidthAllCol()
{
    // One pixel of grid line is added per column: five columns of 64 give 320 + 5 = 325.
    m_widthAllCols = getWidthAllCols() + colCount() * kSzerokoscLinii;
    return m_widthAllCols;
}

bool SortableStringGrid::ustawKolumny()
{
    ColumnChooserDialog okno(*this, this);
    if (okno.exec() != QDialog::Accepted)
        return false;
    okno.zastosuj(*this);
    viewport()->update();
    m_naglowek->viewport()->update();
    return true;
}

// ---- keys and mouse ----

int SortableStringGrid::nastepnaWidocznaKolumna(int kol, int krok) const
{
    // Starts beside kol, so with no current column (-1) a step of 1 begins at column 0, while a
    // step of -1 finds nothing.
    for (int k = kol + krok; k >= 0 && k < colCount(); k += krok) {
        if (!isColumnHidden(k))
            return k;
    }
    return -1;
}

bool SortableStringGrid::focusNextPrevChild(bool next)
{
    // Tab walks the visible columns of the current row; past the last (or first) one it leaves the grid.
    if (tabKeyNavigation() && isEnabled()) {
        const int k = nastepnaWidocznaKolumna(col(), next ? 1 : -1);
        if (k >= 0) {
            setCol(k);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void SortableStringGrid::keyPressEvent(QKeyEvent* e)
{
    const int klawisz = e->key();
    // Arrows on the keypad carry KeypadModifier; without it they count as plain arrows.
    const Qt::KeyboardModifiers mod = e->modifiers() & ~Qt::KeypadModifier;
    // Handled before komendyAktywne is asked, so moving between columns works even when commands
    // are off. The key is accepted at the last column too and does not travel on to the parent.
    if ((klawisz == Qt::Key_Right || klawisz == Qt::Key_Left) && mod == Qt::NoModifier) {
        const int k = nastepnaWidocznaKolumna(col(), klawisz == Qt::Key_Right ? 1 : -1);
        if (k >= 0)
            setCol(k);
        e->accept();
        return;
    }
    if (!komendyAktywne()) {
        QTableView::keyPressEvent(e);
        return;
    }
    // Slash, plus and minus act on the checks only from the keypad; the same keys elsewhere go on
    // to the table.
    const bool numeryczna = e->modifiers().testFlag(Qt::KeypadModifier);
    const int w = row();
    if (numeryczna && (klawisz == Qt::Key_Slash || klawisz == Qt::Key_Plus || klawisz == Qt::Key_Minus)) {
        if (!mozeSieZmieniac()) {
            QTableView::keyPressEvent(e);
            return;
        }
        if (klawisz == Qt::Key_Slash)
            przelaczWszystkie();
        else
            zaznaczWszystkie(klawisz == Qt::Key_Plus);
        zmianaZaznaczen();
        e->accept();
        return;
    }
    switch (klawisz) {
    case Qt::Key_Delete:
        // Delete is taken over only when someone listens to OnDeleteRow; otherwise the table gets
        // the key.
        if (isSignalConnected(QMetaMethod::fromSignal(&SortableStringGrid::OnDeleteRow)) && wierszDanych(w)) {
            // The handler decides: the row goes only if it sets deletingNow to true. The flag is
            // read as soon as emit returns, so the handler has to be connected directly, not
            // queued.
            deletingNow = false;
            emit OnDeleteRow(w);
            if (deletingNow)
                deleteRow(w);
            zmianaZaznaczen();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (isSignalConnected(QMetaMethod::fromSignal(&SortableStringGrid::OnInsertRow))) {
            // With no current row w is -1, and the new row goes in front of the first data row. It
            // is inserted before the signal, so the handler can fill it at once.
            const int miejsce = qMax(w, m_rowsHead);
            insertRow(miejsce);
            emit OnInsertRow(miejsce);
            zmianaZaznaczen();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_selOnlyCheck && mod == Qt::NoModifier) {
            const int krok = klawisz == Qt::Key_Down ? 1 : -1;
            const int cel = szukajDoZaznaczenia(w + krok, krok);
            if (cel >= 0)
                setRow(cel);
            e->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        if (mozeSieZmieniac() && wierszDanych(w)) {
            setChecked(w, !getChecked(w));
            // The current row goes on to the next one that can be checked, so repeated Space
            // checks down the list; at the last such row it stays.
            const int cel = szukajDoZaznaczenia(w + 1, 1);
            if (cel >= 0)
                setRow(cel);
            emit OnChangeCheck();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_entryColumn >= 0 && col() == m_entryColumn && wierszDanych(w)) {
            emit OnWpisRow(w);
            emit OnChange();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}

void SortableStringGrid::mousePressEvent(QMouseEvent* e)
{
    // Cleared first, so that a press swallowed below cannot pass for the start of a click on
    // release.
    m_nacisniety = QPersistentModelIndex();
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid()) {
        if (m_selOnlyCheck && getNoChecked(i.row())) {
            e->accept();
            return;
        }
        if (komendyAktywne() && e->button() == Qt::LeftButton && i.column() == m_entryColumn && wierszDanych(i.row())) {
            emit OnWpisRow(i.row());
            e->accept();
            return;
        }
    }
    // A persistent index follows its cell if rows are inserted or removed between press and
    // release.
    m_nacisniety = i;
    QTableView::mousePressEvent(e);
}

void SortableStringGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    // A click needs press and release on the same cell; a drag to another cell changes no check
    // and emits nothing.
    const bool klik = i.isValid() && i == m_nacisniety;
    m_nacisniety = QPersistentModelIndex();
    if (!klik || !komendyAktywne())
        return;
    // The check flips with any button, while elsewhere only the left one emits OnChange.
    if (i.column() == m_colCheck && mozeSieZmieniac() && (wierszDanych(i.row()) || m_rowsHead == 0)) {
        setChecked(i.row(), !getChecked(i.row()));
        zmianaZaznaczen();
    } else if (e->button() == Qt::LeftButton) {
        emit OnChange();
    }
}

void SortableStringGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!komendyAktywne()) {
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void SortableStringGrid::wheelEvent(QWheelEvent* e)
{
    // Fine wheels and touchpads send small parts of a step, which add up here. Three turns of 50
    // make 150: one step of 120 is taken upwards and 30 is kept for the next event.
    m_resztaKolka += e->angleDelta().y();
    while (qAbs(m_resztaKolka) >= QWheelEvent::DefaultDeltasPerStep) {
        const int krok = m_resztaKolka > 0 ? -1 : 1;
        m_resztaKolka += krok * QWheelEvent::DefaultDeltasPerStep;
        // Remembered so that pilnujWierszaDoZaznaczenia goes on in the same direction.
        m_kierunekKolka = krok;
        int cel = -1;
        if (m_selOnlyCheck) {
            cel = szukajDoZaznaczenia(row() + krok, krok);
        } else {
            for (int w = row() + krok; wierszDanych(w); w += krok) {
                if (!ukryty(w)) {
                    cel = w;
                    break;
                }
            }
        }
        if (cel >= 0)
            setRow(cel);
    }
    // The wheel moves the current row instead of scrolling, so the base class is not called;
    // accepting the event keeps a scrolling parent still when no row is left.
    e->accept();
}

void SortableStringGrid::paintEvent(QPaintEvent* e)
{
    // Width and current row are put right before the table draws, so this paint already uses them.
    if (!m_loadFlag) {
        dopasujKolumneZnacznikow();
        pilnujWierszaDoZaznaczenia();
    }
    QTableView::paintEvent(e);
}

} // namespace kovrel
