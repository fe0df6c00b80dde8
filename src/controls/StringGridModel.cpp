/*
 * Holds the grid's rows in a vector, each with its texts, state byte and height, and tells the
 * views about every change. Each row's text list has exactly as many entries as there are columns;
 * new rows and column changes keep it so, and the readers index the lists relying on it. Changes
 * to the number, order or height of rows end with wierszeZmienione, after Qt's own signals, when
 * the data is already in its new form. The text methods take the column first, while Qt's index()
 * takes the row first.
 */
#include "StringGridModel.h"

namespace kovrel {

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    // In a table model a cell has no children, so a valid parent must give 0; the same holds for
    // columns.
    return parent.isValid() ? 0 : int(m_wiersze.size());
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_kolumny;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return tekst(index.column(), index.row());
    return {};
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The first title row names the columns for assistive tools and for the plain drawing of the title row.
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return tekst(section, 0);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Guards the single-cell methods: outside the table tekst gives an empty string and ustawTekst
// does nothing.
bool StringGridModel::jest(int kolumna, int wiersz) const
{
    return wiersz >= 0 && wiersz < int(m_wiersze.size()) && kolumna >= 0 && kolumna < m_kolumny;
}

StringGridModel::Row StringGridModel::pustyWiersz() const
{
    Row r;
    r.komorki = QStringList(m_kolumny, QString());
    return r;
}

void StringGridModel::ustawLiczbeWierszy(int n)
{
    // A negative count empties the table.
    n = qMax(0, n);
    const int teraz = int(m_wiersze.size());
    if (n > teraz) {
        // Qt wants the first and last new row, both included: growing from 3 to 5 rows announces 3
        // to 4. Shrinking from 5 to 3 announces the same pair as removed.
        beginInsertRows({}, teraz, n - 1);
        m_wiersze.resize(n, pustyWiersz());
        endInsertRows();
    } else if (n < teraz) {
        beginRemoveRows({}, n, teraz - 1);
        m_wiersze.resize(n);
        endRemoveRows();
    } else {
        // An unchanged count sends no signal at all.
        return;
    }
    emit wierszeZmienione();
}

void StringGridModel::ustawLiczbeKolumn(int n)
{
    n = qMax(0, n);
    if (n == m_kolumny)
        return;
    if (n > m_kolumny)
        beginInsertColumns({}, m_kolumny, n - 1);
    else
        beginRemoveColumns({}, n, m_kolumny - 1);
    // Remembered before m_kolumny changes, because the closing call below must match the begin
    // call above.
    const bool wiecej = n > m_kolumny;
    m_kolumny = n;
    // Every row is resized along with the count, so that no list is shorter than m_kolumny when
    // the views read again.
    for (Row& r : m_wiersze)
        r.komorki.resize(n);
    if (wiecej)
        endInsertColumns();
    else
        endRemoveColumns();
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, n - 1));
}

QString StringGridModel::tekst(int kolumna, int wiersz) const
{
    return jest(kolumna, wiersz) ? m_wiersze[wiersz].komorki.at(kolumna) : QString();
}

void StringGridModel::ustawTekst(int kolumna, int wiersz, const QString& tekst)
{
    // Setting the same text again is silent, which spares the views a repaint.
    if (!jest(kolumna, wiersz) || m_wiersze[wiersz].komorki.at(kolumna) == tekst)
        return;
    m_wiersze[wiersz].komorki[kolumna] = tekst;
    const QModelIndex i = index(wiersz, kolumna);
    emit dataChanged(i, i);
    // Row 0 is also what headerData returns, so a changed title must be announced to the header as
    // well.
    if (wiersz == 0)
        emit headerDataChanged(Qt::Horizontal, kolumna, kolumna);
}

QStringList StringGridModel::wiersz(int wiersz) const
{
    return wiersz >= 0 && wiersz < int(m_wiersze.size()) ? m_wiersze[wiersz].komorki : QStringList();
}

QStringList StringGridModel::kolumna(int kolumna) const
{
    QStringList wynik;
    if (kolumna < 0 || kolumna >= m_kolumny)
        return wynik;
    wynik.reserve(qsizetype(m_wiersze.size()));
    // The result starts at row 0, title rows included, so positions in the list equal row numbers.
    for (const Row& r : m_wiersze)
        wynik.append(r.komorki.at(kolumna));
    return wynik;
}

quint8 StringGridModel::stan(int wiersz) const
{
    return wiersz >= 0 && wiersz < int(m_wiersze.size()) ? m_wiersze[wiersz].stan : 0;
}

void StringGridModel::ustawStan(int wiersz, quint8 stan)
{
    if (wiersz < 0 || wiersz >= int(m_wiersze.size()) || m_wiersze[wiersz].stan == stan)
        return;
    m_wiersze[wiersz].stan = stan;
    // The state belongs to the whole row, so all its cells are announced. Without columns there is
    // no valid index to send.
    if (m_kolumny > 0)
        emit dataChanged(index(wiersz, 0), index(wiersz, m_kolumny - 1));
}

int StringGridModel::wysokosc(int wiersz) const
{
    return wiersz >= 0 && wiersz < int(m_wiersze.size()) ? m_wiersze[wiersz].wysokosc : kWysokoscDomyslna;
}

void StringGridModel::ustawWysokosc(int wiersz, int wysokosc)
{
    if (wiersz < 0 || wiersz >= int(m_wiersze.size()) || m_wiersze[wiersz].wysokosc == wysokosc)
        return;
    m_wiersze[wiersz].wysokosc = wysokosc;
    emit wierszeZmienione();
}

void StringGridModel::wstawWiersz(int miejsce)
{
    // A place outside the table is moved to its nearest end: with 4 rows, 9 appends and -1 inserts
    // at the top.
    miejsce = qBound(0, miejsce, int(m_wiersze.size()));
    beginInsertRows({}, miejsce, miejsce);
    m_wiersze.insert(m_wiersze.begin() + miejsce, pustyWiersz());
    endInsertRows();
    emit wierszeZmienione();
}

void StringGridModel::usunWiersz(int wiersz)
{
    if (wiersz < 0 || wiersz >= int(m_wiersze.size()))
        return;
    beginRemoveRows({}, wiersz, wiersz);
    m_wiersze.erase(m_wiersze.begin() + wiersz);
    endRemoveRows();
    emit wierszeZmienione();
}

// Rows change places under the view without moving its current cell: the current row keeps its number.
void StringGridModel::zamienWiersze(int a, int b)
{
    const int n = int(m_wiersze.size());
    if (a == b || a < 0 || b < 0 || a >= n || b >= n)
        return;
    // No persistent index is remapped between the two layout signals; that is what leaves the
    // current cell at its row number. Texts, state and height move together, as one Row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::swap(m_wiersze[a], m_wiersze[b]);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit wierszeZmienione();
}

// The order must name each row from od to od + size - 1 exactly once, since a row named twice
// would already have been moved from. With od = 1 and the order {3, 1, 2}, row 3 comes to place 1,
// row 1 to place 2 and row 2 to place 3.
void StringGridModel::uporzadkuj(int od, const std::vector<int>& kolejnosc)
{
    // The rows go through a second vector because writing them in place would overwrite rows still
    // to be moved.
    std::vector<Row> nowe;
    nowe.reserve(kolejnosc.size());
    for (int w : kolejnosc)
        nowe.push_back(std::move(m_wiersze[w]));
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::move(nowe.begin(), nowe.end(), m_wiersze.begin() + od);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit wierszeZmienione();
}

void StringGridModel::obetnijDo(int n)
{
    ustawLiczbeWierszy(n);
    // Starts at row 0, so title rows lose their states too; ustawStan signals just the rows whose
    // state was not 0.
    for (int w = 0; w < int(m_wiersze.size()); ++w)
        ustawStan(w, 0);
}

} // namespace kovrel
