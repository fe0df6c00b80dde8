#include "SeenPurchases.h"

#include <QDateTime>

#include <cstring>
#include <numeric>

namespace kovrel {

namespace {

const QString kPoleNumeru = QStringLiteral("KsefNumber");

std::string_view widok(QByteArrayView b)
{
    return {b.data(), static_cast<size_t>(b.size())};
}

} // namespace

SeenPurchases::SeenPurchases(db::Database& wlasna) : m_wlasna(wlasna) {}

void SeenPurchases::zamknij()
{
    m_nip.clear();
    m_noweWczytane = m_znaneWczytane = m_jestWpis = false;
    m_znane.clear();
    m_nowe.clear();
    m_kawalki.clear();
    m_noweBlob.clear();
}

void SeenPurchases::wybierz(const QString& nipKlucz)
{
    if (nipKlucz != m_nip) {
        zamknij();
        m_nip = nipKlucz;
    }
}

void SeenPurchases::dodajBlob(const QByteArray& blob, Set& zbior)
{
    const char* p = blob.constData();
    const char* const koniec = p + blob.size();
    while (p < koniec) {
        const char* n = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(koniec - p)));
        if (!n)
            n = koniec;
        if (n > p)
            zbior.insert(std::string_view(p, static_cast<size_t>(n - p)));
        p = n + 1;
    }
}

Status SeenPurchases::wczytajNowe()
{
    if (m_noweWczytane)
        return {};
    auto r = m_wlasna.query(QStringLiteral("select zw_nowe from zakupywidziane where zw_nip=:nip"),
                            {{QStringLiteral(":nip"), m_nip}});
    if (!r)
        return Status::failure(r.error());
    m_jestWpis = !r->isEmpty();
    m_noweBlob = m_jestWpis ? r->value(0, 0).toByteArray() : QByteArray();
    m_nowe.clear();
    dodajBlob(m_noweBlob, m_nowe);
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
    m_kawalki.clear();
    m_znane.clear();
    if (!r->isEmpty()) {
        m_kawalki.push_back(r->value(0, 0).toByteArray());
        m_znane.reserve(static_cast<size_t>(m_kawalki.back().count('\n')) + 1);
        dodajBlob(m_kawalki.back(), m_znane);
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
    if (pole < 0 || !wczytajNowe() || m_nowe.empty())
        return znaki;
    for (int r = 0; r < n; ++r)
        znaki[static_cast<size_t>(r)] = m_nowe.count(widok(wiersze.bytes(wiersze.cell(r, pole)))) > 0;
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
    if (!m_jestWpis) {
        QByteArray widziane;
        if (const int p = przed.column(kPoleNumeru); p >= 0)
            for (int r = 0; r < przed.rowCount(); ++r)
                if (const QByteArrayView nr = przed.bytes(przed.cell(r, p)); !nr.isEmpty() && !m_znane.count(widok(nr)))
                    widziane.append(nr.data(), nr.size()).append('\n');
        if (!widziane.isEmpty()) {
            m_kawalki.push_back(widziane);
            dodajBlob(m_kawalki.back(), m_znane);
        }
    }
    // The numbers are copied out of the rows (which go when the list is read again) into one piece.
    QByteArray nowe;
    for (int r = 0; r < n; ++r) {
        const QByteArrayView nr = po.bytes(po.cell(r, pole));
        if (!nr.isEmpty() && !m_znane.count(widok(nr))) {
            znaki[static_cast<size_t>(r)] = true;
            nowe.append(nr.data(), nr.size()).append('\n');
        }
    }
    m_noweBlob = nowe;
    m_nowe.clear();
    dodajBlob(m_noweBlob, m_nowe);
    m_noweWczytane = true;
    if (!nowe.isEmpty()) {
        m_kawalki.push_back(nowe);
        dodajBlob(m_kawalki.back(), m_znane);
    }

    QByteArray wszystkie;
    wszystkie.reserve(std::accumulate(m_kawalki.begin(), m_kawalki.end(), qsizetype(0),
                                      [](qsizetype a, const QByteArray& b) { return a + b.size(); }));
    for (const QByteArray& k : m_kawalki)
        wszystkie += k;
    auto s = m_wlasna.exec(QStringLiteral("insert or replace into zakupywidziane (zw_nip, zw_numery, zw_nowe, "
                                          "zw_pobrano) values (:nip, :numery, :nowe, :kiedy)"),
                           {{QStringLiteral(":nip"), m_nip},
                            {QStringLiteral(":numery"), wszystkie},
                            {QStringLiteral(":nowe"), m_noweBlob},
                            {QStringLiteral(":kiedy"), QDateTime::currentDateTime().toString(Qt::ISODate)}});
    if (!s)
        return Result<std::vector<bool>>::failure(s.error());
    m_jestWpis = true;
    return znaki;
}

} // namespace kovrel
