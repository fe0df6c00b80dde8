#include "PurchaseList.h"

#include <sqlite3.h>

#include <QHash>
#include <QPromise>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace kovrel {

// Dates are kept by the host as day-month-year text; the list adds them as year.month.day for sorting, and a
// status of 1 taken over (wins over a rejection), 2 rejected, 0 open. The newest come first by the date inside the
// KSeF number (NIP, "-", yyyyMMdd, ...): its eight digits from the twelfth character. The tests keep the same list
// as one statement of the engine, the definition this reading is checked against.

namespace {

// The rows of the list in the table's order: the sort key, the table's columns and the status. Sorting 100,000
// wide rows in the engine costs more than reading them: the key is sorted here, and the derived dates, which
// repeat a lot, are made here once per distinct date. The rows are read with room for the derived dates in front,
// the key taking the place of the last of them once it has been used.
const QString kSqlWiersze = QStringLiteral(
    "select substr(KsefNumber,12,8), faktury.*, case when pobor=1 then 1 when odrzut=1 then 2 else 0 end as status "
    "from faktury where FakturaMod=1 and BuyerIdentifierValue=:nip");

// The engine's own derivation, for values the quick one below does not take (numbers with a fraction, blobs,
// texts with other than plain characters or with a zero character among the first ten).
const char kSqlDaty[] = "select d, substr(d,7,4)||'.'||substr(d,4,2)||'.'||substr(d,1,2) from "
                        "(select substr('0000000000'||rtrim(substr(?1,1,10)),-10,10) as d)";

const char* const kPolaDat[] = {"IssueDate", "InvoicingDate", "AcquisitionDate"};
constexpr int kPochodne = 6; // three dates as ten characters, three as year.month.day
constexpr int kKlucz = kPochodne - 1;

struct DateTexts
{
    db::Cell dziesiec; // the first ten characters, trailing spaces cut, zeros in front
    db::Cell rmd;      // the same as year.month.day
};

// The derived dates of the rows' date values, made once per distinct value; their texts are kept once in the rows.
class DerivedDates
{
public:
    DerivedDates(sqlite3* baza, db::Rows& wiersze) : m_baza(baza), m_wiersze(wiersze) {}
    ~DerivedDates() { sqlite3_finalize(m_polecenie); }
    DerivedDates(const DerivedDates&) = delete;
    DerivedDates& operator=(const DerivedDates&) = delete;

    // The dates of a value of the date field given (0 to 2).
    Result<DateTexts> daty(const db::Cell& wartosc, int pole)
    {
        LastValue& o = m_ostatnie[pole];
        // Equal texts in successive rows are kept once, so the same place is the same date.
        if (o.znana && wartosc.type == db::Cell::Text && o.wartosc.type == db::Cell::Text &&
            o.wartosc.offset == wartosc.offset && o.wartosc.size == wartosc.size)
            return o.daty;
        auto d = oblicz(wartosc);
        if (d)
            o = {true, wartosc, d.value()};
        return d;
    }

private:
    Result<DateTexts> oblicz(const db::Cell& wartosc)
    {
        switch (wartosc.type) {
        case db::Cell::Null:
            return DateTexts{};
        case db::Cell::Integer: {
            // The engine's text of an integer is its plain decimal form.
            char cyfry[24];
            const auto koniec = std::to_chars(cyfry, cyfry + sizeof cyfry, wartosc.integer).ptr;
            return zTekstu(QByteArrayView(cyfry, koniec - cyfry), wartosc);
        }
        case db::Cell::Text:
            return zTekstu(m_wiersze.bytes(wartosc), wartosc);
        default:
            return zSilnika(wartosc);
        }
    }

    Result<DateTexts> zTekstu(QByteArrayView bajty, const db::Cell& wartosc)
    {
        if (auto it = m_znane.constFind(QByteArray::fromRawData(bajty.data(), bajty.size())); it != m_znane.constEnd())
            return *it;
        // A copy: keeping the dates may move the rows' bytes.
        const QByteArray tekst = bajty.toByteArray();
        char d[10];
        char rmd[10];
        DateTexts w;
        if (prosty(tekst, d)) {
            std::memcpy(rmd, d + 6, 4);
            rmd[4] = '.';
            std::memcpy(rmd + 5, d + 3, 2);
            rmd[7] = '.';
            std::memcpy(rmd + 8, d, 2);
            w = {m_wiersze.store(d, 10, db::Cell::Text), m_wiersze.store(rmd, 10, db::Cell::Text)};
        } else {
            auto r = zSilnika(wartosc);
            if (!r)
                return r;
            w = r.value();
        }
        m_znane.insert(tekst, w);
        return w;
    }

    // The first ten characters of a text as the engine counts them, when they are plain (ASCII, no zero
    // character, at which the engine's text functions stop): trailing spaces cut, zeros in front.
    static bool prosty(const QByteArray& tekst, char d[10])
    {
        qsizetype n = std::min<qsizetype>(tekst.size(), 10);
        for (qsizetype i = 0; i < n; ++i)
            if (tekst[i] == 0 || static_cast<unsigned char>(tekst[i]) >= 0x80)
                return false;
        while (n > 0 && tekst[n - 1] == ' ')
            --n;
        std::memset(d, '0', static_cast<size_t>(10 - n));
        std::memcpy(d + 10 - n, tekst.constData(), static_cast<size_t>(n));
        return true;
    }

    Result<DateTexts> zSilnika(const db::Cell& wartosc)
    {
        if (!m_polecenie && sqlite3_prepare_v2(m_baza, kSqlDaty, -1, &m_polecenie, nullptr) != SQLITE_OK)
            return Result<DateTexts>::failure(QString::fromUtf8(sqlite3_errmsg(m_baza)));
        sqlite3_reset(m_polecenie);
        const QByteArrayView bajty = m_wiersze.bytes(wartosc);
        switch (wartosc.type) {
        case db::Cell::Integer:
            sqlite3_bind_int64(m_polecenie, 1, wartosc.integer);
            break;
        case db::Cell::Real:
            sqlite3_bind_double(m_polecenie, 1, wartosc.real);
            break;
        case db::Cell::Text:
            sqlite3_bind_text64(m_polecenie, 1, bajty.data(), static_cast<sqlite3_uint64>(bajty.size()),
                                SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case db::Cell::Blob:
            sqlite3_bind_blob64(m_polecenie, 1, bajty.empty() ? "" : bajty.data(),
                                static_cast<sqlite3_uint64>(bajty.size()), SQLITE_TRANSIENT);
            break;
        case db::Cell::Null:
            sqlite3_bind_null(m_polecenie, 1);
            break;
        }
        if (sqlite3_step(m_polecenie) != SQLITE_ROW)
            return Result<DateTexts>::failure(QString::fromUtf8(sqlite3_errmsg(m_baza)));
        const DateTexts w{db::columnCell(m_wiersze, m_polecenie, 0), db::columnCell(m_wiersze, m_polecenie, 1)};
        sqlite3_reset(m_polecenie);
        return w;
    }

    struct LastValue
    {
        bool znana = false;
        db::Cell wartosc;
        DateTexts daty;
    };

    sqlite3* m_baza;
    db::Rows& m_wiersze;
    sqlite3_stmt* m_polecenie = nullptr;
    QHash<QByteArray, DateTexts> m_znane; // by the text of the value
    LastValue m_ostatnie[3];
};

// The sort key of a row: NULL, a text or a blob (the engine orders them so), compared as the engine compares
// them, byte by byte. Keys of up to eight bytes without a zero byte (the KSeF numbers' are such) compare as one
// number.
struct SortKey
{
    quint8 rodzaj = 0; // 0 NULL, 1 text, 2 blob
    bool liczba = false;
    quint64 wartosc = 0;
    QByteArray bajty; // when not a number

    static SortKey z(const db::Rows& wiersze, const db::Cell& c)
    {
        SortKey k;
        if (c.type == db::Cell::Null)
            return k;
        k.rodzaj = c.type == db::Cell::Blob ? 2 : 1;
        const QByteArrayView b = wiersze.bytes(c);
        k.liczba = b.size() <= 8 && !b.contains('\0');
        if (!k.liczba) {
            k.bajty = b.toByteArray();
            return k;
        }
        for (char z : b)
            k.wartosc = (k.wartosc << 8) | static_cast<unsigned char>(z);
        k.wartosc <<= 8 * (8 - b.size());
        return k;
    }

    // -1, 0 or 1 as the engine orders the two.
    int porownaj(const SortKey& o) const
    {
        if (rodzaj != o.rodzaj)
            return rodzaj < o.rodzaj ? -1 : 1;
        if (liczba && o.liczba)
            return wartosc < o.wartosc ? -1 : (wartosc > o.wartosc ? 1 : 0);
        const QByteArray a = tekst(), b = o.tekst();
        const int r = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(std::min(a.size(), b.size())));
        if (r != 0)
            return r < 0 ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

private:
    QByteArray tekst() const
    {
        if (!liczba)
            return bajty;
        QByteArray t;
        for (int i = 7; i >= 0 && ((wartosc >> (8 * i)) & 0xFF) != 0; --i)
            t.append(static_cast<char>((wartosc >> (8 * i)) & 0xFF));
        return t;
    }
};

// Source rows in the list's order: descending by key, equal keys in the order the table gave them, as the
// engine's sort keeps them.
std::vector<int> kolejnosc(const std::vector<SortKey>& klucze)
{
    const int n = static_cast<int>(klucze.size());
    std::vector<int> wynik(static_cast<size_t>(n));
    const bool liczby =
        std::all_of(klucze.begin(), klucze.end(), [](const SortKey& k) { return k.rodzaj == 0 || k.liczba; });
    if (liczby) {
        struct KeyedRow
        {
            quint8 rodzaj;
            quint64 wartosc;
            int wiersz;
        };
        std::vector<KeyedRow> pary(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            pary[static_cast<size_t>(r)] = {klucze[size_t(r)].rodzaj, klucze[size_t(r)].wartosc, r};
        std::sort(pary.begin(), pary.end(), [](const KeyedRow& a, const KeyedRow& b) {
            if (a.rodzaj != b.rodzaj)
                return a.rodzaj > b.rodzaj;
            return a.wartosc != b.wartosc ? a.wartosc > b.wartosc : a.wiersz < b.wiersz;
        });
        for (int i = 0; i < n; ++i)
            wynik[static_cast<size_t>(i)] = pary[static_cast<size_t>(i)].wiersz;
        return wynik;
    }
    for (int r = 0; r < n; ++r)
        wynik[static_cast<size_t>(r)] = r;
    std::stable_sort(wynik.begin(), wynik.end(), [&](int a, int b) {
        return klucze[static_cast<size_t>(a)].porownaj(klucze[static_cast<size_t>(b)]) > 0;
    });
    return wynik;
}

// One part of the list, read on one connection: the rows with their derived dates, and the sort key of each.
struct Part
{
    db::Rows wiersze;
    std::vector<SortKey> klucze;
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
    DerivedDates pochodne(baza.handle(), c.wiersze);
    const int n = c.wiersze.rowCount();
    c.klucze.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        c.klucze.push_back(SortKey::z(c.wiersze, c.wiersze.cell(r, kKlucz)));
        for (int i = 0; i < 3; ++i) {
            auto d = pochodne.daty(c.wiersze.cell(r, pola[i]), i);
            if (!d)
                return Result<Part>::failure(d.error());
            c.wiersze.setCell(r, i, d->rmd);
            c.wiersze.setCell(r, 3 + i, d->dziesiec);
        }
    }
    return c;
}

// Below this span of rowids the list is read in one part.
constexpr qint64 kPodzial = 2000;

int przerwijNaZadanie(void* flaga)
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
        std::thread watek(
            [&] { gorna = czytajCzesc(*druga, nipKlucz, QStringLiteral(" and rowid > :granica"), granica); });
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

    db::Rows wynik = std::move(czesci.front().wiersze);
    std::vector<SortKey> klucze = std::move(czesci.front().klucze);
    for (size_t c = 1; c < czesci.size(); ++c) {
        wynik.append(czesci[c].wiersze);
        czesci[c].wiersze.clear();
        std::move(czesci[c].klucze.begin(), czesci[c].klucze.end(), std::back_inserter(klucze));
    }
    QStringList nazwy{QStringLiteral("datawydania"), QStringLiteral("datawystawienia"), QStringLiteral("datanabycia"),
                      QStringLiteral("datwyd"),      QStringLiteral("datwyst"),         QStringLiteral("datnab")};
    nazwy += wynik.columns().mid(kPochodne);
    QStringList typy = wynik.declaredTypes();
    typy[kKlucz] = QString();
    wynik.setColumns(std::move(nazwy), std::move(typy));
    wynik.setOrder(kolejnosc(klucze));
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
                    sqlite3_progress_handler(b->handle(), 1000, &przerwijNaZadanie, &m_przerwano);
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
    return m_wlasna.exec(QStringLiteral("insert or replace into pobfvks (pb_nip, pb_KsefNumber, pb_modulpob, pb_xmlfv, "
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
