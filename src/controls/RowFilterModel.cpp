#include "RowFilterModel.h"

#include "TextFold.h"

#include <algorithm>

namespace kovrel {

namespace {

// Answers kept for a filter typed again or a filter that narrows or widens one of them.
constexpr size_t kZnaneOdpowiedzi = 8;
// Words beyond these are not looked for (the remaining words of a row are kept as bits).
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
    poResecie();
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
    // What the user sees: visible columns with a field. Stored texts shown as they are cost least, texts the hook
    // makes most; a row passes as soon as every word is found, so the cheap ones go first.
    m_kolumny.clear();
    const QList<GridColumn>& k = m_zrodlo.kolumny();
    for (int klasa = 0; klasa < 3; ++klasa)
        for (int c = 0; c < k.size(); ++c) {
            if (!k.at(c).widoczna || k.at(c).rodzaj != GridColumn::Pole || m_zrodlo.indeksPola(c) < 0)
                continue;
            const int jej = m_zrodlo.hakDotyczy(c) ? 2 : (m_zrodlo.tekstBezZmian(c) ? 0 : 1);
            if (jej == klasa)
                m_kolumny.push_back(c);
        }
}

bool RowFilterModel::sprawdz(int wiersz, const QList<std::string>& slowa)
{
    const qsizetype n = slowa.size();
    quint64 brakuje = n >= 64 ? ~quint64(0) : (quint64(1) << n) - 1;
    for (int c : m_kolumny) {
        const QByteArrayView tekst = m_zrodlo.tekstUtf8(wiersz, c, m_bufor);
        if (tekst.isEmpty())
            continue;
        m_zlozony.clear();
        TextFold::dopisz(tekst, m_zlozony);
        for (qsizetype i = 0; i < n; ++i) {
            const quint64 bit = quint64(1) << i;
            if ((brakuje & bit) && m_zlozony.find(slowa.at(i)) != std::string::npos)
                brakuje &= ~bit;
        }
        if (brakuje == 0)
            return true;
    }
    return false;
}

void RowFilterModel::przelicz()
{
    const int n = m_zrodlo.liczbaWierszy();
    if (m_wersja != m_zrodlo.wersjaTekstow()) {
        m_wersja = m_zrodlo.wersjaTekstow();
        m_znane.clear();
        kolumnyDoSzukania();
    }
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
        const Answer* baza = nullptr;
        bool zawezona = false;
        qint64 doSprawdzenia = n;
        for (const Answer& a : m_znane) {
            const qint64 przeszlo = std::count(a.pasuje.begin(), a.pasuje.end(), char(1));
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
        std::vector<char> pasuje(static_cast<size_t>(n), 0);
        for (int r = 0; r < n; ++r) {
            if (baza) {
                const bool bylo = baza->pasuje[static_cast<size_t>(r)];
                // Narrowing: what failed before fails; widening: what passed before passes.
                if (zawezona ? !bylo : bylo) {
                    pasuje[static_cast<size_t>(r)] = bylo;
                    continue;
                }
            }
            pasuje[static_cast<size_t>(r)] = sprawdz(r, m_slowa) ? 1 : 0;
        }
        m_pasuje = pasuje;
        m_znane.insert(m_znane.begin(), Answer{m_slowa, std::move(pasuje)});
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
    // Other texts can let other rows through.
    if (aktywny() && m_wersja != m_zrodlo.wersjaTekstow()) {
        beginResetModel();
        przelicz();
        endResetModel();
        emit pokazaneZmienione();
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
