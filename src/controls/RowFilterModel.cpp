#include "RowFilterModel.h"

#include "TextFold.h"

#include <QTimer>

#include <algorithm>

namespace kovrel {

namespace {

// Answers kept for a filter typed again or a filter that narrows or widens one of them: a word typed and taken back
// letter by letter meets each of its answers again.
constexpr size_t kZnaneOdpowiedzi = 64;
// Rows of the index made in one idle moment (a few milliseconds).
constexpr int kKawalekIndeksu = 4000;
// Words beyond these are not looked for (a paragraph pasted into the field would otherwise cost a search each).
constexpr qsizetype kMaksSlow = 64;

// Every row that passes the newer words also passes the older ones: each older word is part of a newer one.
bool zaweza(const QList<std::string>& starsze, const QList<std::string>& nowsze)
{
    return std::all_of(starsze.begin(), starsze.end(), [&](const std::string& s) {
        return std::any_of(nowsze.begin(), nowsze.end(),
                           [&](const std::string& n) { return n.find(s) != std::string::npos; });
    });
}

} // namespace

RowFilterModel::RowFilterModel(RowsModel& zrodlo, QObject* parent) : QAbstractProxyModel(parent), m_zrodlo(zrodlo)
{
    QAbstractProxyModel::setSourceModel(&zrodlo);
    auto przed = [this] { beginResetModel(); };
    auto po = [this] {
        poResecie();
        endResetModel();
        emit pokazaneZmienione();
    };
    connect(&zrodlo, &QAbstractItemModel::modelAboutToBeReset, this, przed);
    connect(&zrodlo, &QAbstractItemModel::modelReset, this, po);
    // The list's model resets for every change of its rows, columns and order; anything else that moves rows or
    // columns is taken as a reset too.
    connect(&zrodlo, &QAbstractItemModel::layoutAboutToBeChanged, this, przed);
    connect(&zrodlo, &QAbstractItemModel::layoutChanged, this, po);
    connect(&zrodlo, &QAbstractItemModel::rowsAboutToBeInserted, this, przed);
    connect(&zrodlo, &QAbstractItemModel::rowsInserted, this, po);
    connect(&zrodlo, &QAbstractItemModel::rowsAboutToBeRemoved, this, przed);
    connect(&zrodlo, &QAbstractItemModel::rowsRemoved, this, po);
    connect(&zrodlo, &QAbstractItemModel::rowsAboutToBeMoved, this, przed);
    connect(&zrodlo, &QAbstractItemModel::rowsMoved, this, po);
    connect(&zrodlo, &QAbstractItemModel::columnsAboutToBeInserted, this, przed);
    connect(&zrodlo, &QAbstractItemModel::columnsInserted, this, po);
    connect(&zrodlo, &QAbstractItemModel::columnsAboutToBeRemoved, this, przed);
    connect(&zrodlo, &QAbstractItemModel::columnsRemoved, this, po);
    connect(&zrodlo, &QAbstractItemModel::columnsAboutToBeMoved, this, przed);
    connect(&zrodlo, &QAbstractItemModel::columnsMoved, this, po);
    connect(&zrodlo, &QAbstractItemModel::dataChanged, this, &RowFilterModel::poZmianieDanych);
    connect(&zrodlo, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    m_budowa = new QTimer(this);
    m_budowa->setSingleShot(true);
    m_budowa->setInterval(0);
    connect(m_budowa, &QTimer::timeout, this, &RowFilterModel::budujKawalek);
    poResecie();
}

void RowFilterModel::budujWTle(bool buduj)
{
    m_wTle = buduj;
    if (!buduj)
        m_budowa->stop();
    else if (m_indeks.gotowe() < m_zrodlo.liczbaWierszy())
        m_budowa->start();
}

void RowFilterModel::sprawdzWersje()
{
    if (m_wersja == m_zrodlo.wersjaTekstow())
        return;
    m_wersja = m_zrodlo.wersjaTekstow();
    m_znane.clear();
    m_indeks.wyczysc();
    kolumnyDoSzukania();
    if (m_wTle && m_zrodlo.liczbaWierszy() > 0)
        m_budowa->start();
}

void RowFilterModel::budujKawalek()
{
    sprawdzWersje();
    m_indeks.buduj(m_zrodlo, m_kolumny, m_indeks.gotowe() + kKawalekIndeksu);
    if (m_indeks.gotowe() < m_zrodlo.liczbaWierszy())
        m_budowa->start();
}

RowFilterModel::~RowFilterModel() = default;

void RowFilterModel::ustawFiltr(const QString& tekst)
{
    m_filtr = tekst;
    QList<std::string> slowa = TextFold::slowa(tekst);
    if (slowa.size() > kMaksSlow)
        slowa.resize(kMaksSlow);
    if (slowa == m_slowa && m_wersja == m_zrodlo.wersjaTekstow())
        return;
    beginResetModel();
    m_slowa = std::move(slowa);
    przelicz();
    endResetModel();
    emit pokazaneZmienione();
}

int RowFilterModel::liczbaPokazanych() const
{
    return aktywny() ? static_cast<int>(m_pozycje.size()) : m_zrodlo.liczbaWierszy();
}

bool RowFilterModel::pokazany(int wiersz) const
{
    if (wiersz < 0 || wiersz >= m_zrodlo.liczbaWierszy())
        return false;
    return !aktywny() || m_pasuje[static_cast<size_t>(wiersz)];
}

int RowFilterModel::pozycjaPokazana(int pozycjaModelu) const
{
    if (pozycjaModelu < 0 || pozycjaModelu >= m_zrodlo.liczbaWierszy())
        return -1;
    return aktywny() ? m_odwrotne[static_cast<size_t>(pozycjaModelu)] : pozycjaModelu;
}

int RowFilterModel::pozycjaModelu(int pozycjaPokazana) const
{
    if (pozycjaPokazana < 0 || pozycjaPokazana >= liczbaPokazanych())
        return -1;
    return aktywny() ? m_pozycje[static_cast<size_t>(pozycjaPokazana)] : pozycjaPokazana;
}

// --- filtering -------------------------------------------------------------------------------------------

void RowFilterModel::poResecie()
{
    przelicz();
}

void RowFilterModel::kolumnyDoSzukania()
{
    // What the user sees: the visible columns with a field (not the row numbers, not the ticks).
    m_kolumny.clear();
    const QList<GridColumn>& k = m_zrodlo.kolumny();
    for (int c = 0; c < k.size(); ++c)
        if (k.at(c).widoczna && k.at(c).rodzaj == GridColumn::Pole && m_zrodlo.indeksPola(c) >= 0)
            m_kolumny.push_back(c);
}

bool RowFilterModel::sprawdz(int wiersz, const QList<std::string>& slowa) const
{
    const std::string_view tekst = m_indeks.tekst(wiersz);
    for (const std::string& s : slowa)
        if (tekst.find(s) == std::string_view::npos)
            return false;
    return true;
}

void RowFilterModel::przelicz()
{
    const int n = m_zrodlo.liczbaWierszy();
    sprawdzWersje();
    if (!aktywny()) {
        m_pasuje.clear();
        m_pozycje.clear();
        m_odwrotne.clear();
        return;
    }

    // An answer known for these words, or the known answer that leaves the fewest rows to look at.
    auto znana = std::find_if(m_znane.begin(), m_znane.end(), [&](const Answer& a) { return a.slowa == m_slowa; });
    if (znana != m_znane.end()) {
        m_pasuje = znana->pasuje;
        std::rotate(m_znane.begin(), znana, znana + 1);
    } else {
        // What is not in the index yet is made now.
        m_indeks.buduj(m_zrodlo, m_kolumny, n);
        const Answer* baza = nullptr;
        bool zawezona = false;
        qint64 doSprawdzenia = n;
        for (const Answer& a : m_znane) {
            const qint64 przeszlo = a.przeszlo;
            if (zaweza(a.slowa, m_slowa) && przeszlo < doSprawdzenia) {
                baza = &a;
                zawezona = true;
                doSprawdzenia = przeszlo;
            } else if (zaweza(m_slowa, a.slowa) && n - przeszlo < doSprawdzenia) {
                baza = &a;
                zawezona = false;
                doSprawdzenia = n - przeszlo;
            }
        }
        std::vector<bool> pasuje(static_cast<size_t>(n), false);
        qint64 przeszlo = 0;
        for (int r = 0; r < n; ++r) {
            bool p;
            const bool bylo = baza && baza->pasuje[static_cast<size_t>(r)];
            // Narrowing: what failed before fails; widening: what passed before passes.
            if (baza && (zawezona ? !bylo : bylo))
                p = bylo;
            else
                p = sprawdz(r, m_slowa);
            pasuje[static_cast<size_t>(r)] = p;
            przeszlo += p ? 1 : 0;
        }
        m_pasuje = pasuje;
        m_znane.insert(m_znane.begin(), Answer{m_slowa, std::move(pasuje), przeszlo});
        if (m_znane.size() > kZnaneOdpowiedzi)
            m_znane.pop_back();
    }
    ulozPozycje();
}

void RowFilterModel::ulozPozycje()
{
    const int n = m_zrodlo.liczbaWierszy();
    m_pozycje.clear();
    m_odwrotne.assign(static_cast<size_t>(n), -1);
    for (int p = 0; p < n; ++p) {
        if (m_pasuje[static_cast<size_t>(m_zrodlo.wierszZrodlowy(p))]) {
            m_odwrotne[static_cast<size_t>(p)] = static_cast<int>(m_pozycje.size());
            m_pozycje.push_back(p);
        }
    }
}

void RowFilterModel::poZmianieDanych(const QModelIndex& od, const QModelIndex& doIndeksu, const QList<int>& role)
{
    if (!aktywny())
        sprawdzWersje();
    // Other texts can let other rows through.
    if (aktywny() && m_wersja != m_zrodlo.wersjaTekstow()) {
        beginResetModel();
        przelicz();
        endResetModel();
        emit pokazaneZmienione();
        emit przefiltrowanoPoZmianie();
        return;
    }
    const int n = liczbaPokazanych();
    if (n == 0)
        return;
    if (od.row() == doIndeksu.row()) {
        const int p = pozycjaPokazana(od.row());
        if (p >= 0)
            emit dataChanged(index(p, od.column()), index(p, doIndeksu.column()), role);
        return;
    }
    if (!aktywny()) {
        emit dataChanged(index(od.row(), od.column()), index(doIndeksu.row(), doIndeksu.column()), role);
        return;
    }
    emit dataChanged(index(0, od.column()), index(n - 1, doIndeksu.column()), role);
}

// --- model API -------------------------------------------------------------------------------------------

QModelIndex RowFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    const int p = pozycjaModelu(proxyIndex.row());
    return p < 0 ? QModelIndex() : m_zrodlo.index(p, proxyIndex.column());
}

QModelIndex RowFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != &m_zrodlo)
        return {};
    const int p = pozycjaPokazana(sourceIndex.row());
    return p < 0 ? QModelIndex() : index(p, sourceIndex.column());
}

QModelIndex RowFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= liczbaPokazanych() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex RowFilterModel::parent(const QModelIndex&) const
{
    return {};
}

int RowFilterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : liczbaPokazanych();
}

int RowFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_zrodlo.columnCount();
}

bool RowFilterModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && liczbaPokazanych() > 0;
}

QVariant RowFilterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The auto-number column numbers the rows shown.
    if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && index.column() < m_zrodlo.kolumny().size() &&
        m_zrodlo.kolumny().at(index.column()).rodzaj == GridColumn::AutoNumer)
        return m_zrodlo.tekstNumeru(m_zrodlo.wierszZrodlowy(pozycjaModelu(index.row())), index.row(), index.column());
    return QAbstractProxyModel::data(index, role);
}

QVariant RowFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles do not depend on the rows (the default would look for a first row, which a filter can leave out).
    return orientation == Qt::Horizontal ? m_zrodlo.headerData(section, orientation, role) : QVariant();
}

} // namespace kovrel
