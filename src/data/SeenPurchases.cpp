#include "SeenPurchases.h"

#include <QDateTime>

#include <cstring>
#include <functional>

namespace kovrel {

namespace {

const QString kPoleNumeru = QStringLiteral("KsefNumber");
// A company's rows beyond these are merged into one at its next fetch: a fetch at every start adds one each time.
constexpr int kMaksWierszyFirmy = 100;

std::string_view widok(QByteArrayView b)
{
    return {b.data(), static_cast<size_t>(b.size())};
}

// Each number of a blob, as a view into it.
template <typename F> void kazdyNumer(const QByteArray& blob, F&& f)
{
    const char* p = blob.constData();
    const char* const koniec = p + blob.size();
    while (p < koniec) {
        const char* n = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(koniec - p)));
        if (!n)
            n = koniec;
        if (n > p)
            f(std::string_view(p, static_cast<size_t>(n - p)));
        p = n + 1;
    }
}

} // namespace

// A set of numbers viewed where they lie, by open addressing in one array: 100,000 numbers go in without an
// allocation each.
class SeenPurchases::Set
{
public:
    void wyczysc()
    {
        m_miejsca.clear();
        m_ile = 0;
    }
    size_t rozmiar() const { return m_ile; }
    void rezerwuj(size_t n)
    {
        if (2 * n > m_miejsca.size())
            przebuduj(2 * n);
    }
    bool zawiera(std::string_view s) const
    {
        if (m_miejsca.empty())
            return false;
        const size_t h = std::hash<std::string_view>{}(s);
        const auto skrot = static_cast<quint32>(h >> 32);
        for (size_t i = h & (m_miejsca.size() - 1);; i = (i + 1) & (m_miejsca.size() - 1)) {
            const Place& m = m_miejsca[i];
            if (!m.dane)
                return false;
            if (m.skrot == skrot && m.dlugosc == s.size() && std::memcmp(m.dane, s.data(), s.size()) == 0)
                return true;
        }
    }
    template <typename F> void kazdy(F&& f) const
    {
        for (const Place& m : m_miejsca)
            if (m.dane)
                f(std::string_view(m.dane, m.dlugosc));
    }
    // Answers false when the number was there already.
    bool dodaj(std::string_view s)
    {
        if (2 * (m_ile + 1) > m_miejsca.size())
            przebuduj(std::max<size_t>(64, 4 * (m_ile + 1)));
        const size_t h = std::hash<std::string_view>{}(s);
        const auto skrot = static_cast<quint32>(h >> 32);
        for (size_t i = h & (m_miejsca.size() - 1);; i = (i + 1) & (m_miejsca.size() - 1)) {
            Place& m = m_miejsca[i];
            if (!m.dane) {
                m = {s.data(), static_cast<quint32>(s.size()), skrot};
                ++m_ile;
                return true;
            }
            if (m.skrot == skrot && m.dlugosc == s.size() && std::memcmp(m.dane, s.data(), s.size()) == 0)
                return false;
        }
    }

private:
    struct Place
    {
        const char* dane = nullptr;
        quint32 dlugosc = 0;
        quint32 skrot = 0;
    };
    void przebuduj(size_t najmniej)
    {
        size_t n = 64;
        while (n < najmniej)
            n *= 2;
        std::vector<Place> stare = std::exchange(m_miejsca, std::vector<Place>(n));
        m_ile = 0;
        for (const Place& m : stare)
            if (m.dane)
                dodaj(std::string_view(m.dane, m.dlugosc));
    }

    std::vector<Place> m_miejsca;
    size_t m_ile = 0;
};

SeenPurchases::SeenPurchases(db::Database& wlasna)
    : m_wlasna(wlasna), m_znane(std::make_unique<Set>()), m_nowe(std::make_unique<Set>())
{
}

SeenPurchases::~SeenPurchases() = default;

int SeenPurchases::liczbaNowych() const
{
    return static_cast<int>(m_nowe->rozmiar());
}

void SeenPurchases::zamknij()
{
    m_nip.clear();
    m_noweWczytane = m_znaneWczytane = m_jestWpis = false;
    m_ostatniePobranie = 0;
    m_wierszeFirmy = 0;
    m_znane->wyczysc();
    m_nowe->wyczysc();
    m_kawalki.clear();
}

void SeenPurchases::wybierz(const QString& nipKlucz)
{
    if (nipKlucz != m_nip) {
        zamknij();
        m_nip = nipKlucz;
    }
}

Status SeenPurchases::wczytajNowe()
{
    if (m_noweWczytane)
        return {};
    // The latest fetch's rows only: their numbers are what is new.
    auto r = m_wlasna.query(QStringLiteral("select zw_pobranie, zw_nowe, zw_numery from zakupywidziane where "
                                           "zw_nip=:nip and zw_pobranie=(select max(zw_pobranie) from "
                                           "zakupywidziane where zw_nip=:nip)"),
                            {{QStringLiteral(":nip"), m_nip}});
    if (!r)
        return Status::failure(r.error());
    m_nowe->wyczysc();
    m_jestWpis = !r->isEmpty();
    for (int i = 0; i < r->rowCount(); ++i) {
        m_ostatniePobranie = r->value(i, 0).toLongLong();
        if (r->value(i, 1).toInt() != 1)
            continue;
        m_kawalki.push_back(r->value(i, 2).toByteArray());
        m_nowe->rezerwuj(static_cast<size_t>(m_kawalki.back().count('\n')));
        kazdyNumer(m_kawalki.back(), [&](std::string_view n) { m_nowe->dodaj(n); });
    }
    m_noweWczytane = true;
    return {};
}

Status SeenPurchases::wczytajZnane()
{
    if (m_znaneWczytane)
        return {};
    auto r = m_wlasna.query(QStringLiteral("select zw_numery from zakupywidziane where zw_nip=:nip"),
                            {{QStringLiteral(":nip"), m_nip}});
    if (!r)
        return Status::failure(r.error());
    m_znane->wyczysc();
    m_wierszeFirmy = r->rowCount();
    std::vector<QByteArray> kawalki;
    qsizetype numery = 0;
    for (int i = 0; i < r->rowCount(); ++i) {
        kawalki.push_back(r->value(i, 0).toByteArray());
        numery += kawalki.back().count('\n');
    }
    m_znane->rezerwuj(static_cast<size_t>(numery));
    for (QByteArray& k : kawalki) {
        m_kawalki.push_back(std::move(k));
        kazdyNumer(m_kawalki.back(), [&](std::string_view n) { m_znane->dodaj(n); });
    }
    m_znaneWczytane = true;
    return {};
}

std::vector<bool> SeenPurchases::oznacz(const QString& nipKlucz, const db::Rows& wiersze)
{
    wybierz(nipKlucz);
    const int n = wiersze.rowCount();
    std::vector<bool> znaki(static_cast<size_t>(n), false);
    const int pole = wiersze.column(kPoleNumeru);
    if (pole < 0 || !wczytajNowe() || m_nowe->rozmiar() == 0)
        return znaki;
    for (int r = 0; r < n; ++r)
        znaki[static_cast<size_t>(r)] = m_nowe->zawiera(widok(wiersze.bytes(wiersze.cell(r, pole))));
    return znaki;
}

Result<std::vector<bool>> SeenPurchases::poPobraniu(const QString& nipKlucz, const db::Rows& przed, const db::Rows& po)
{
    wybierz(nipKlucz);
    const int n = po.rowCount();
    std::vector<bool> znaki(static_cast<size_t>(n), false);
    const int pole = po.column(kPoleNumeru);
    if (pole < 0)
        return znaki;
    if (auto s = wczytajNowe(); !s)
        return Result<std::vector<bool>>::failure(s.error());
    if (auto s = wczytajZnane(); !s)
        return Result<std::vector<bool>>::failure(s.error());

    // Without a memory of the company, what the list showed before is what the user has seen.
    QByteArray widziane;
    if (!m_jestWpis)
        if (const int p = przed.column(kPoleNumeru); p >= 0)
            for (int r = 0; r < przed.rowCount(); ++r)
                if (const QByteArrayView nr = przed.bytes(przed.cell(r, p));
                    !nr.isEmpty() && !m_znane->zawiera(widok(nr)))
                    widziane.append(nr.data(), nr.size()).append('\n');
    if (!widziane.isEmpty()) {
        m_kawalki.push_back(widziane);
        kazdyNumer(m_kawalki.back(), [&](std::string_view nr) { m_znane->dodaj(nr); });
    }
    // The numbers are copied out of the rows (which go when the list is read again) into one piece.
    QByteArray nowe;
    for (int r = 0; r < n; ++r) {
        const QByteArrayView nr = po.bytes(po.cell(r, pole));
        if (!nr.isEmpty() && !m_znane->zawiera(widok(nr))) {
            znaki[static_cast<size_t>(r)] = true;
            nowe.append(nr.data(), nr.size()).append('\n');
        }
    }
    m_kawalki.push_back(nowe);
    m_nowe->wyczysc();
    m_nowe->rezerwuj(static_cast<size_t>(nowe.count('\n')));
    m_znane->rezerwuj(m_znane->rozmiar() + static_cast<size_t>(nowe.count('\n')));
    kazdyNumer(m_kawalki.back(), [&](std::string_view nr) {
        m_nowe->dodaj(nr);
        m_znane->dodaj(nr);
    });
    m_noweWczytane = true;

    // One row for this fetch (its new numbers, perhaps none); a company with many rows has the older ones merged
    // into one, so that reading its memory stays one short statement.
    const qint64 pobranie = m_ostatniePobranie + 1;
    const QString kiedy = QDateTime::currentDateTime().toString(Qt::ISODate);
    const QString wstaw = QStringLiteral("insert into zakupywidziane (zw_nip, zw_pobranie, zw_nowe, zw_numery, "
                                         "zw_pobrano) values (:nip, :pobranie, :nowe, :numery, :kiedy)");
    auto zapisz = [&]() -> Status {
        if (auto s = m_wlasna.begin(); !s)
            return s;
        auto wiersz = [&](qint64 nr, int czyNowe, const QByteArray& numery) {
            return m_wlasna.exec(wstaw, {{QStringLiteral(":nip"), m_nip},
                                         {QStringLiteral(":pobranie"), nr},
                                         {QStringLiteral(":nowe"), czyNowe},
                                         {QStringLiteral(":numery"), numery},
                                         {QStringLiteral(":kiedy"), kiedy}});
        };
        Status s;
        int wiersze = m_wierszeFirmy;
        if (m_wierszeFirmy + 2 > kMaksWierszyFirmy) {
            QByteArray wszystkie;
            m_znane->kazdy([&](std::string_view nr) {
                if (!m_nowe->zawiera(nr))
                    wszystkie.append(nr.data(), static_cast<qsizetype>(nr.size())).append('\n');
            });
            s = m_wlasna.exec(QStringLiteral("delete from zakupywidziane where zw_nip=:nip"),
                              {{QStringLiteral(":nip"), m_nip}});
            if (s)
                s = wiersz(m_ostatniePobranie, 0, wszystkie);
            wiersze = 1;
        } else if (!widziane.isEmpty()) {
            s = wiersz(pobranie, 0, widziane);
            ++wiersze;
        }
        if (s)
            s = wiersz(pobranie, 1, nowe);
        if (!s) {
            m_wlasna.rollback();
            return s;
        }
        if (auto c = m_wlasna.commit(); !c) {
            m_wlasna.rollback();
            return c;
        }
        m_wierszeFirmy = wiersze + 1;
        return {};
    };
    if (auto s = zapisz(); !s)
        return Result<std::vector<bool>>::failure(s.error());
    m_jestWpis = true;
    m_ostatniePobranie = pobranie;
    return znaki;
}

} // namespace kovrel
