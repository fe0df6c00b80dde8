/*
 * Turns XML text into a tree of parallel arrays and serves it to a Qt view as a two-column,
 * read-only model. wczytaj reads the text in one pass and numbers the nodes in document order;
 * zakoncz then works out child lists and row numbers, and ustaw swaps a finished tree in. Node 0
 * is the document itself and stands for the invalid index. Other indexes carry their node number
 * as internal id, which leads index, parent and data back into the arrays.
 */
#include "XmlTreeModel.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace kovrel {

namespace {

// The colours of a browser's XML display: tags, attribute names, attribute values, text, comments.
const QBrush& pedzel(XmlTreeModel::Kind rodzaj, int kolumna)
{
    static const QBrush znacznik(QColor(0x88, 0x12, 0x80));
    static const QBrush atrybut(QColor(0x99, 0x45, 0x00));
    static const QBrush wartosc(QColor(0x1a, 0x1a, 0xa6));
    static const QBrush tekst(QColor(0x00, 0x00, 0x00));
    static const QBrush komentarz(QColor(0x23, 0x6e, 0x25));
    switch (rodzaj) {
    case XmlTreeModel::Element:
        return kolumna == XmlTreeModel::KolumnaNazwa ? znacznik : tekst;
    case XmlTreeModel::Atrybut:
        return kolumna == XmlTreeModel::KolumnaNazwa ? atrybut : wartosc;
    case XmlTreeModel::Komentarz:
    case XmlTreeModel::Instrukcja:
        return komentarz;
    default:
        return tekst;
    }
}

// A tree row shows one line: the text without surrounding blanks, line breaks inside it as blanks.
QString jednaLinia(QStringView tekst)
{
    QString wynik = tekst.trimmed().toString();
    for (QChar& c : wynik)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return wynik;
}

// Builds the arrays while the file is read.
class TreeBuilder
{
public:
    TreeBuilder(XmlTreeModel::Tree& d, const QFont& czcionka, int wciecie)
        : m_d(d), m_miara(czcionka), m_wciecie(wciecie)
    {
        // Starts from empty arrays and makes the document node 0, the number used as parent for
        // whatever stands outside the root element.
        m_d = {};
        dodaj(-1, XmlTreeModel::Dokument, QString(), QString());
    }

    // The arrays grow together and a node's number is its place in them. A parent is added before
    // its children, so its number is always the smaller one.
    int dodaj(int rodzic, XmlTreeModel::Kind rodzaj, const QString& nazwa, const QString& wartosc)
    {
        m_d.rodzic.push_back(rodzic);
        m_d.rodzaj.push_back(rodzaj);
        m_d.nazwa.push_back(nazwa);
        m_d.wartosc.push_back(wartosc);
        return m_d.rozmiar() - 1;
    }

    // Tag and attribute names repeat all over a document: one shared copy of each, measured once.
    QString nazwa(QStringView tekst, int glebokosc)
    {
        // Records how wide the name column must be. Only a deeper sighting can widen it for the
        // same name: 50 pixels at depth 2 with an indent of 20 need 50 + 3 * 20 = 110. The
        // starting depth of -1 makes the first sighting count.
        auto it = m_nazwy.find(tekst.toString());
        if (it == m_nazwy.end())
            it = m_nazwy.insert(tekst.toString(), {m_miara.horizontalAdvance(tekst.toString()), -1});
        if (it->glebokosc < glebokosc) {
            it->glebokosc = glebokosc;
            m_d.szerokoscNazw = std::max(m_d.szerokoscNazw, it->szerokosc + (glebokosc + 1) * m_wciecie);
        }
        return it.key();
    }

    // Children arrays from the parent links: node numbers are in document order, so children keep their order.
    void zakoncz()
    {
        const int n = m_d.rozmiar();
        // Counts children one place to the right, then sums up, so that entries r and r + 1
        // enclose the children of node r. With node 1 under 0, and nodes 2 and 3 under 1, the
        // counts 0 1 2 0 0 become 0 1 3 3 3.
        m_d.poczatekDzieci.assign(size_t(n) + 1, 0);
        for (int i = 1; i < n; ++i)
            ++m_d.poczatekDzieci[size_t(m_d.rodzic[size_t(i)]) + 1];
        for (int i = 0; i < n; ++i)
            m_d.poczatekDzieci[size_t(i) + 1] += m_d.poczatekDzieci[size_t(i)];
        m_d.dzieci.assign(size_t(std::max(0, n - 1)), 0);
        m_d.wiersz.assign(size_t(n), 0);
        // The next free slot for each parent. Its distance from the parent's start is the node's
        // row, so in the example above node 3 takes slot 2 and gets row 2 - 1 = 1.
        std::vector<int> wolne(m_d.poczatekDzieci.begin(), m_d.poczatekDzieci.end() - 1);
        for (int i = 1; i < n; ++i) {
            const int r = m_d.rodzic[size_t(i)];
            m_d.wiersz[size_t(i)] = wolne[size_t(r)] - m_d.poczatekDzieci[size_t(r)];
            m_d.dzieci[size_t(wolne[size_t(r)]++)] = i;
        }
    }

private:
    XmlTreeModel::Tree& m_d;
    QFontMetrics m_miara;
    int m_wciecie;
    struct Measure
    {
        int szerokosc;
        int glebokosc; // the deepest place the name was seen at
    };
    QHash<QString, Measure> m_nazwy;
};

// One open element while the file is read: its node, the text gathered since its last child, and whether it
// already has children other than its attributes (then its text becomes rows of its own).
struct OpenElement
{
    int wezel;
    QString tekst;
    bool maPotomkow = false;
};

} // namespace

bool XmlTreeModel::wczytaj(const QByteArray& tresc, const QFont& czcionka, int wciecie, Tree& d, QString& blad)
{
    TreeBuilder budowa(d, czcionka, wciecie);
    QXmlStreamReader czytnik(tresc);
    // Prefixes stay as written and namespace declarations are shown among the attributes, as the file has them.
    czytnik.setNamespaceProcessing(false);
    // A stack of the elements still open, the innermost at the back.
    std::vector<OpenElement> otwarte;

    auto tekstJakoWiersz = [&](OpenElement& o) {
        const QString tekst = jednaLinia(o.tekst);
        o.tekst.clear();
        // Indentation between tags trims down to nothing and makes no row.
        if (tekst.isEmpty())
            return;
        budowa.dodaj(o.wezel, Tekst, QString(), tekst);
        o.maPotomkow = true;
    };
    // Text gathered before a child keeps its place in front of it.
    auto rodzicNowego = [&]() -> int {
        if (otwarte.empty())
            return 0;
        OpenElement& rodzic = otwarte.back();
        tekstJakoWiersz(rodzic);
        rodzic.maPotomkow = true;
        return rodzic.wezel;
    };

    while (!czytnik.atEnd()) {
        switch (czytnik.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Taken before the element is pushed, so the root is at depth 0 and its attributes at
            // depth 1.
            const int glebokosc = int(otwarte.size());
            // Must come before the new node is added, as it may add a row for pending text: in
            // <a>x<b/></a> the numbers are a 1, x 2, b 3.
            const int rodzic = rodzicNowego();
            const int wezel =
                budowa.dodaj(rodzic, Element, budowa.nazwa(czytnik.qualifiedName(), glebokosc), QString());
            for (const QXmlStreamAttribute& a : czytnik.attributes())
                budowa.dodaj(wezel, Atrybut, budowa.nazwa(a.qualifiedName(), glebokosc + 1), jednaLinia(a.value()));
            otwarte.push_back({wezel, QString(), false});
            ++d.liczbaElementow;
            break;
        }
        case QXmlStreamReader::EndElement: {
            OpenElement o = std::move(otwarte.back());
            otwarte.pop_back();
            // An element holding only text shows it on its own row, as a browser shows <a>text</a>.
            if (!o.maPotomkow)
                d.wartosc[size_t(o.wezel)] = jednaLinia(o.tekst);
            else
                tekstJakoWiersz(o);
            break;
        }
        case QXmlStreamReader::Characters:
            // Text can arrive in several pieces, so it is gathered until a child or the end tag;
            // text outside the root element is skipped.
            if (!otwarte.empty())
                otwarte.back().tekst += czytnik.text();
            break;
        case QXmlStreamReader::Comment:
            // A comment counts as a child, so text next to it gets rows of its own instead of the
            // element's value column.
            budowa.dodaj(rodzicNowego(), Komentarz, QStringLiteral("<!--"), jednaLinia(czytnik.text()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            budowa.dodaj(rodzicNowego(), Instrukcja,
                         QStringLiteral("<?") + czytnik.processingInstructionTarget().toString(),
                         jednaLinia(czytnik.processingInstructionData()));
            break;
        default:
            break;
        }
    }
    if (czytnik.hasError() || d.liczbaElementow == 0) {
        blad = czytnik.hasError() ? QStringLiteral("%1 (wiersz %2, kolumna %3)")
                                        .arg(czytnik.errorString())
                                        .arg(czytnik.lineNumber())
                                        .arg(czytnik.columnNumber())
                                  : QStringLiteral("brak elementu głównego");
        // An emptied tree lacks even node 0, which rowCount and index read without a check, so
        // only a tree from a successful call may go to ustaw.
        d = {};
        return false;
    }
    budowa.zakoncz();
    return true;
}

XmlTreeModel::XmlTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    wyczysc();
}

void XmlTreeModel::ustaw(Tree&& drzewo)
{
    beginResetModel();
    // The old arrays live until the method ends, so they are freed after the views have been told
    // of the reset.
    Tree stare = std::exchange(m_d, std::move(drzewo));
    endResetModel();
}

void XmlTreeModel::wyczysc()
{
    // The smallest valid tree: node 0 alone, with both child bounds at 0, so rowCount gives 0
    // without a special case.
    Tree puste;
    puste.rodzic = {-1};
    puste.wiersz = {0};
    puste.rodzaj = {Dokument};
    puste.nazwa = {QString()};
    puste.wartosc = {QString()};
    puste.poczatekDzieci = {0, 0};
    ustaw(std::move(puste));
}

QModelIndex XmlTreeModel::indeksWezla(int wezel, int kolumna) const
{
    // Node 0 maps to the invalid index, which makes parent() of a top-level node come out right.
    if (wezel <= 0 || wezel >= m_d.rozmiar())
        return {};
    return createIndex(m_d.wiersz[size_t(wezel)], kolumna, quintptr(wezel));
}

int XmlTreeModel::wezel(const QModelIndex& indeks) const
{
    // The reverse mapping: an invalid index, or one from another model, counts as the document.
    return indeks.isValid() && indeks.model() == this ? int(indeks.internalId()) : 0;
}

QModelIndex XmlTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const int r = wezel(parent);
    // Only the first column has children, as is usual in Qt tree models; rowCount follows the same
    // rule.
    if (row < 0 || column < 0 || column > KolumnaWartosc || (parent.isValid() && parent.column() != 0))
        return {};
    const int od = m_d.poczatekDzieci[size_t(r)];
    if (row >= m_d.poczatekDzieci[size_t(r) + 1] - od)
        return {};
    return createIndex(row, column, quintptr(m_d.dzieci[size_t(od + row)]));
}

QModelIndex XmlTreeModel::parent(const QModelIndex& index) const
{
    const int w = wezel(index);
    if (w <= 0)
        return {};
    return indeksWezla(m_d.rodzic[size_t(w)]);
}

int XmlTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const int r = wezel(parent);
    return m_d.poczatekDzieci[size_t(r) + 1] - m_d.poczatekDzieci[size_t(r)];
}

int XmlTreeModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant XmlTreeModel::data(const QModelIndex& index, int role) const
{
    const int w = wezel(index);
    if (w <= 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tool tip repeats the cell, so a value cut off by a narrow column can still be read.
        return index.column() == KolumnaNazwa ? m_d.nazwa[size_t(w)] : m_d.wartosc[size_t(w)];
    case Qt::ForegroundRole:
        return pedzel(m_d.rodzaj[size_t(w)], index.column());
    case RolaRodzaju:
        return int(m_d.rodzaj[size_t(w)]);
    default:
        return {};
    }
}

QVariant XmlTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == KolumnaNazwa ? QStringLiteral("Element") : QStringLiteral("Wartość");
}

Qt::ItemFlags XmlTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace kovrel
