#include "PurchaseList.h"

#include <sqlite3.h>

#include <QHash>
#include <QPromise>

#include <algorithm>
#include <cstdint>

namespace kovrel {

// Dates are kept by the host as day-month-year text; the list adds them as year.month.day for sorting, and a
// status of 1 taken over (wins over a rejection), 2 rejected, 0 open.
const QString PurchaseList::kSqlZakupy = QStringLiteral(
    "select "
    "case when datwyd is null then null else substr(datwyd,7,4)||'.'||substr(datwyd,4,2)||'.'||substr(datwyd,1,2) "
    "end as datawydania, "
    "case when datwyst is null then null else substr(datwyst,7,4)||'.'||substr(datwyst,4,2)||'.'||"
    "substr(datwyst,1,2) end as datawystawienia, "
    "case when datnab is null then null else substr(datnab,7,4)||'.'||substr(datnab,4,2)||'.'||substr(datnab,1,2) "
    "end as datanabycia, "
    "t.* from (select "
    "substr('0000000000'||rtrim(substr(IssueDate,1,10)),-10,10) as datwyd, "
    "substr('0000000000'||rtrim(substr(InvoicingDate,1,10)),-10,10) as datwyst, "
    "substr('0000000000'||rtrim(substr(AcquisitionDate,1,10)),-10,10) as datnab, "
    "faktury.*, "
    "case when pobor=1 then 1 when odrzut=1 then 2 else 0 end as status "
    "from faktury where FakturaMod=1 and BuyerIdentifierValue=:nip) t "
    "order by substr(t.KsefNumber,11,8) desc");

namespace {

// The rows of the list in the table's order: the sort key, the table's columns and the status. Sorting 100,000
// wide rows in the engine costs more than reading them: the key is sorted here, and the derived dates, which
// repeat a lot, are made here once per distinct date. The rows are read with room for the derived dates in front,
// the key taking the place of the last of them once it has been used.
const QString kSqlWiersze = QStringLiteral(
    "select substr(KsefNumber,11,8), faktury.*, case when pobor=1 then 1 when odrzut=1 then 2 else 0 end as status "
    "from faktury where FakturaMod=1 and BuyerIdentifierValue=:nip");

// The engine's own derivation, for values the quick one below does not take (numbers with a fraction, blobs,
// texts with characters outside the basic plane or a zero character).
const QString kSqlDaty = QStringLiteral(
    "select d, substr(d,7,4)||'.'||substr(d,4,2)||'.'||substr(d,1,2) from "
    "(select substr('0000000000'||rtrim(substr(:d,1,10)),-10,10) as d)");

const char* const kPolaDat[] = {"IssueDate", "InvoicingDate", "AcquisitionDate"};
constexpr int kPochodne = 6; // three dates as ten characters, three as year.month.day

struct Daty
{
    QVariant dziesiec; // the first ten characters, trailing spaces cut, zeros in front
    QVariant rmd;      // the same as year.month.day
};

class DerivedDates
{
public:
    explicit DerivedDates(db::Database& baza) : m_baza(baza) {}

    Result<Daty> daty(const QVariant& wartosc)
    {
        if (!wartosc.isValid())
            return Daty{};
        QString tekst;
        switch (wartosc.typeId()) {
        case QMetaType::QString:
            tekst = wartosc.toString();
            break;
        case QMetaType::LongLong:
            tekst = QString::number(wartosc.toLongLong());
            break;
        default:
            return zSilnika(wartosc);
        }
        if (auto it = m_znane.constFind(tekst); it != m_znane.constEnd())
            return *it;
        if (!prosty(tekst))
            return zSilnika(wartosc);
        QStringView t = QStringView(tekst).left(10);
        while (!t.isEmpty() && t.back() == u' ')
            t.chop(1);
        QString d(10 - t.size(), u'0');
        d += t;
        const QString rmd = d.mid(6, 4) + u'.' + d.mid(3, 2) + u'.' + d.left(2);
        const Daty w{QVariant(d), QVariant(rmd)};
        m_znane.insert(tekst, w);
        return w;
    }

private:
    // The first ten characters count as the engine counts them: no surrogate pairs, and no zero character, at
    // which the engine's text functions stop.
    static bool prosty(const QString& tekst)
    {
        for (QChar c : QStringView(tekst).left(10))
            if (c.isSurrogate() || c.unicode() == 0)
                return false;
        return true;
    }

    Result<Daty> zSilnika(const QVariant& wartosc)
    {
        auto r = m_baza.query(kSqlDaty, {{QStringLiteral(":d"), wartosc}});
        if (!r)
            return Result<Daty>::failure(r.error());
        return Daty{r->value(0, 0), r->value(0, 1)};
    }

    db::Database& m_baza;
    QHash<QString, Daty> m_znane;
};

// Order of the engine's text comparison (UTF-8 bytes, that is code points) for UTF-16 units: only the surrogates
// move, above the rest of the basic plane.
char32_t wagaZnaku(char16_t u)
{
    if (u >= 0xE000)
        return u - 0x800;
    if (u >= 0xD800)
        return u + 0x2000;
    return u;
}

// The engine orders NULL first, then numbers, texts and blobs; the key is a text, NULL or a blob.
int rodzajKlucza(const QVariant& v)
{
    if (!v.isValid())
        return 0;
    return v.typeId() == QMetaType::QByteArray ? 2 : 1;
}

bool kluczWiekszy(const QVariant& a, const QVariant& b)
{
    const int ra = rodzajKlucza(a), rb = rodzajKlucza(b);
    if (ra != rb)
        return ra > rb;
    if (ra == 2)
        return a.toByteArray() > b.toByteArray();
    if (ra == 0)
        return false;
    const QString sa = a.toString(), sb = b.toString();
    const qsizetype n = std::min(sa.size(), sb.size());
    for (qsizetype i = 0; i < n; ++i)
        if (sa[i] != sb[i])
            return wagaZnaku(sa[i].unicode()) > wagaZnaku(sb[i].unicode());
    return sa.size() > sb.size();
}

// Source rows in the list's order: descending by key, equal keys in the order the table gave them, as the
// engine's sort keeps them.
std::vector<int> kolejnosc(const std::vector<QVariant>& klucze)
{
    const int n = static_cast<int>(klucze.size());
    std::vector<int> wynik(static_cast<size_t>(n));
    // Keys of up to eight ASCII characters (the KSeF numbers' are such) compare as one number.
    std::vector<std::pair<std::uint64_t, int>> liczby;
    liczby.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const QVariant& v = klucze[static_cast<size_t>(r)];
        if (v.typeId() != QMetaType::QString)
            break;
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.size() > 8)
            break;
        std::uint64_t k = 0;
        bool ascii = true;
        for (QChar c : s) {
            ascii = ascii && c.unicode() > 0 && c.unicode() < 0x80;
            k = (k << 8) | c.unicode();
        }
        if (!ascii)
            break;
        liczby.emplace_back(k << (8 * (8 - s.size())), r);
    }
    if (liczby.size() == static_cast<size_t>(n)) {
        std::sort(liczby.begin(), liczby.end(),
                  [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        for (int i = 0; i < n; ++i)
            wynik[static_cast<size_t>(i)] = liczby[static_cast<size_t>(i)].second;
        return wynik;
    }
    for (int r = 0; r < n; ++r)
        wynik[static_cast<size_t>(r)] = r;
    std::stable_sort(wynik.begin(), wynik.end(),
                     [&](int a, int b) { return kluczWiekszy(klucze[static_cast<size_t>(a)], klucze[static_cast<size_t>(b)]); });
    return wynik;
}

constexpr int kKlucz = kPochodne - 1;

// One part of the list, read on one connection: the rows with their derived dates, and the sort key of each.
struct Part
{
    db::Rows wiersze;
    std::vector<QVariant> klucze;
};

Result<Part> czytajCzesc(db::Database& baza, const QString& nipKlucz, const QString& zakres, qint64 granica)
{
    db::Params p{{QStringLiteral(":nip"), nipKlucz}};
    if (!zakres.isEmpty())
        p.emplace_back(QStringLiteral(":granica"), granica);
    auto odczyt = baza.query(kSqlWiersze + zakres, p, kKlucz);
    if (!odczyt)
        return Result<Part>::failure(odczyt.error());
    Part c{std::move(odczyt).value(), {}};
    int pola[3];
    for (int i = 0; i < 3; ++i)
        if ((pola[i] = c.wiersze.column(QString::fromLatin1(kPolaDat[i]))) < kPochodne)
            return Result<Part>::failure(QStringLiteral("Brak kolumny %1").arg(QString::fromLatin1(kPolaDat[i])));
    DerivedDates pochodne(baza);
    const int n = c.wiersze.rowCount();
    c.klucze.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const std::span<QVariant> w = c.wiersze.row(r);
        c.klucze.push_back(std::move(w[kKlucz]));
        for (int i = 0; i < 3; ++i) {
            auto d = pochodne.daty(w[static_cast<size_t>(pola[i])]);
            if (!d)
                return Result<Part>::failure(d.error());
            w[static_cast<size_t>(i)] = d->rmd;
            w[static_cast<size_t>(3 + i)] = d->dziesiec;
        }
    }
    return c;
}

// Below this span of rowids the list is read in one part.
constexpr qint64 kPodzial = 2000;

int progressPrzerwania(void* flaga)
{
    return static_cast<std::atomic<bool>*>(flaga)->load() ? 1 : 0;
}

} // namespace

Result<db::Rows> PurchaseList::czytaj(db::Database& baza, const QString& nipKlucz, db::Database* druga)
{
    // With a second connection a long table is read in two halves of its rowids at once, the upper half on another
    // thread. Each half comes in the table's order, so the lower half followed by the upper one is the order a
    // single reading gives.
    std::vector<Part> czesci;
    qint64 od = 0, granica = 0;
    if (druga)
        if (auto r = baza.query(QStringLiteral("select min(rowid), max(rowid) from faktury")); r && !r->isEmpty()) {
            od = r->value(0, 0).toLongLong();
            granica = od + (r->value(0, 1).toLongLong() - od) / 2;
        }
    if (druga && granica - od >= kPodzial / 2) {
        std::optional<Result<Part>> gorna;
        std::thread watek([&] { gorna = czytajCzesc(*druga, nipKlucz, QStringLiteral(" and rowid > :granica"), granica); });
        auto dolna = czytajCzesc(baza, nipKlucz, QStringLiteral(" and rowid <= :granica"), granica);
        watek.join();
        if (!dolna)
            return Result<db::Rows>::failure(dolna.error());
        if (!*gorna)
            return Result<db::Rows>::failure(gorna->error());
        czesci.push_back(std::move(dolna).value());
        czesci.push_back(std::move(*gorna).value());
    } else {
        auto cala = czytajCzesc(baza, nipKlucz, QString(), 0);
        if (!cala)
            return Result<db::Rows>::failure(cala.error());
        czesci.push_back(std::move(cala).value());
    }

    std::vector<QVariant> klucze;
    std::vector<std::pair<int, int>> zrodla; // part and row of each key
    for (int c = 0; c < static_cast<int>(czesci.size()); ++c) {
        Part& czesc = czesci[static_cast<size_t>(c)];
        for (int r = 0; r < czesc.wiersze.rowCount(); ++r) {
            klucze.push_back(std::move(czesc.klucze[static_cast<size_t>(r)]));
            zrodla.emplace_back(c, r);
        }
    }
    const std::vector<int> porzadek = kolejnosc(klucze);

    const db::Rows& pierwsza = czesci.front().wiersze;
    QStringList nazwy{QStringLiteral("datawydania"), QStringLiteral("datawystawienia"), QStringLiteral("datanabycia"),
                      QStringLiteral("datwyd"),      QStringLiteral("datwyst"),         QStringLiteral("datnab")};
    nazwy += pierwsza.columns().mid(kPochodne);
    QStringList typy = pierwsza.declaredTypes();
    typy[kKlucz] = QString();
    db::Rows wynik;
    wynik.setColumns(std::move(nazwy), std::move(typy));
    db::Cells& cele = wynik.cells();
    cele.reserve(porzadek.size() * static_cast<size_t>(wynik.columnCount()));
    for (int i : porzadek) {
        const auto [c, r] = zrodla[static_cast<size_t>(i)];
        const std::span<QVariant> w = czesci[static_cast<size_t>(c)].wiersze.row(r);
        std::move(w.begin(), w.end(), std::back_inserter(cele));
    }
    return wynik;
}

PurchaseList::PurchaseList(db::Database& holmo, db::Database& wlasna)
    : m_holmo(holmo), m_wlasna(wlasna), m_lista(&holmo)
{
}

PurchaseList::~PurchaseList()
{
    przerwij();
}

Status PurchaseList::otworz(const QString& nipKlucz)
{
    przerwij();
    m_lista.zamknij();
    m_nip = nipKlucz;
    m_otwarta = true;
    auto r = czytaj(m_holmo, nipKlucz, drugiePolaczenie());
    if (!r)
        return Status::failure(r.error());
    m_lista.przyjmij(std::move(r).value());
    return {};
}

void PurchaseList::otworzWTle(const QString& nipKlucz)
{
    przerwij();
    m_lista.zamknij();
    m_nip = nipKlucz;
    m_otwarta = true;
    m_przerwano = false;
    m_wczytane.reset();
    QPromise<void> obietnica;
    m_wczytanie = obietnica.future();
    obietnica.start();
    m_watek = std::thread([this, sciezka = m_holmo.path(), nipKlucz, obietnica = std::move(obietnica)]() mutable {
        if (m_przedWczytaniem)
            m_przedWczytaniem();
        db::Database baza, druga;
        db::OpenOptions o;
        o.create = false;
        if (auto s = baza.open(sciezka, o); !s) {
            m_wczytane = Result<db::Rows>::failure(s.error());
        } else {
            const bool dwie = druga.open(sciezka, o).ok();
            for (db::Database* b : {&baza, &druga})
                if (b->isOpen())
                    sqlite3_progress_handler(b->handle(), 1000, &progressPrzerwania, &m_przerwano);
            m_wczytane = czytaj(baza, nipKlucz, dwie ? &druga : nullptr);
        }
        obietnica.finish();
    });
}

Status PurchaseList::zaczekaj()
{
    if (!m_watek.joinable())
        return {};
    m_watek.join();
    Result<db::Rows> r = std::move(*m_wczytane);
    m_wczytane.reset();
    if (m_przerwano)
        return Status::failure(QStringLiteral("Przerwano odczyt listy"));
    if (!r)
        return Status::failure(r.error());
    m_lista.przyjmij(std::move(r).value());
    return {};
}

void PurchaseList::przerwij()
{
    if (!m_watek.joinable())
        return;
    m_przerwano = true;
    (void)zaczekaj();
}

Status PurchaseList::odswiez()
{
    if (!m_otwarta)
        return Status::failure(QStringLiteral("Brak polecenia do odświeżenia"));
    // A reading still under way is taken over first, so that it cannot come in over the newer rows.
    (void)zaczekaj();
    auto r = czytaj(m_holmo, m_nip, drugiePolaczenie());
    if (!r)
        return Status::failure(r.error());
    m_lista.przyjmij(std::move(r).value());
    return {};
}

db::Database* PurchaseList::drugiePolaczenie()
{
    if (!m_drugie.isOpen()) {
        db::OpenOptions o;
        o.create = false;
        // Without it the list is read in one part, only slower.
        if (!m_holmo.isOpen() || !m_drugie.open(m_holmo.path(), o))
            return nullptr;
    }
    return &m_drugie;
}

Query& PurchaseList::lista()
{
    (void)zaczekaj();
    return m_lista;
}

void PurchaseList::zamknij()
{
    przerwij();
    m_drugie.close();
    m_lista.zamknij();
    m_otwarta = false;
}

Status PurchaseList::oznaczPobrana(const QString& nipSprzedawcy, const QString& nrKsef, const QString& odpowiedz,
                                   const QString& link, int modul)
{
    if (auto s = m_holmo.exec(QStringLiteral("update faktury set pobor=1, modulpob=:modul where KsefNumber=:ksef"),
                              {{QStringLiteral(":modul"), modul}, {QStringLiteral(":ksef"), nrKsef}});
        !s)
        return s;
    return
        m_wlasna.exec(QStringLiteral("insert or replace into pobfvks (pb_nip, pb_KsefNumber, pb_modulpob, pb_xmlfv, "
                                     "pb_linkwer) values (:nip, :ksef, :modul, :xml, :link)"),
                      {{QStringLiteral(":nip"), nipSprzedawcy},
                       {QStringLiteral(":ksef"), nrKsef},
                       {QStringLiteral(":modul"), modul},
                       {QStringLiteral(":xml"), odpowiedz},
                       {QStringLiteral(":link"), link}});
}

Status PurchaseList::oznaczOdrzucona(const QString& nrKsef)
{
    return m_holmo.exec(QStringLiteral("update faktury set odrzut=1 where KsefNumber=:ksef"),
                        {{QStringLiteral(":ksef"), nrKsef}});
}

} // namespace kovrel
