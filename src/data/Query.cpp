#include "Query.h"

namespace kovrel {

void Query::ustawBaze(db::Database* baza)
{
    zamknij();
    m_baza = baza;
}

Status Query::otworz(const QString& sql, const db::Params& parametry)
{
    zamknij();
    m_sql = sql;
    m_parametry = parametry;
    if (!m_baza)
        return Status::failure(QStringLiteral("Zapytanie nie ma połączenia"));
    auto r = m_baza->query(sql, parametry);
    if (!r)
        return Status::failure(r.error());
    m_wiersze = std::make_shared<const db::Rows>(std::move(r).value());
    m_otwarty = true;
    m_biezacy = m_wiersze->isEmpty() ? -1 : 0;
    return {};
}

Status Query::wykonaj(const QString& sql, const db::Params& parametry)
{
    zamknij();
    if (!m_baza)
        return Status::failure(QStringLiteral("Zapytanie nie ma połączenia"));
    return m_baza->exec(sql, parametry);
}

Status Query::odswiez()
{
    if (m_sql.isEmpty())
        return Status::failure(QStringLiteral("Brak polecenia do odświeżenia"));
    const QString sql = m_sql;
    const db::Params p = m_parametry;
    return otworz(sql, p);
}

void Query::zamknij()
{
    m_wiersze = std::make_shared<const db::Rows>();
    m_otwarty = false;
    m_biezacy = -1;
}

QVariant Query::pole(const QString& nazwa) const
{
    if (koniec())
        return {};
    return m_wiersze->value(m_biezacy, nazwa);
}

bool wykonajSql(Query& q, const QString& sql, const db::Params& parametry)
{
    const bool ok = q.wykonaj(sql, parametry).ok();
    q.zamknij();
    return ok;
}

bool otworzSql(Query& q, const QString& sql, const db::Params& parametry, bool pierwszy, bool zamknij)
{
    const auto s = q.otworz(sql, parametry);
    const bool wynik = s.ok() && q.liczbaWierszy() > 0;
    if (wynik && pierwszy)
        q.pierwszy();
    if (zamknij || !s.ok())
        q.zamknij();
    return wynik;
}

} // namespace kovrel
