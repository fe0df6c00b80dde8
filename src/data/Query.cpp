/*
 * Keeps one result set behind a shared pointer that is replaced and not modified, so a grid still
 * holding the earlier rows keeps them intact when the list is reopened or closed.
 */
#include "Query.h"

namespace kovrel {

Status Query::otworz(const QString& sql, const db::Params& parametry)
{
    // Closing first means a failed open leaves an empty list. The statement is stored before it
    // runs, so odswiez can try it again.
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
    return {};
}

Status Query::odswiez()
{
    if (m_sql.isEmpty())
        return Status::failure(QStringLiteral("Brak polecenia do odświeżenia"));
    const QString sql = m_sql;
    const db::Params p = m_parametry;
    return otworz(sql, p);
}

void Query::przyjmij(db::Rows wiersze)
{
    m_wiersze = std::make_shared<const db::Rows>(std::move(wiersze));
    m_otwarty = true;
}

void Query::zamknij()
{
    m_wiersze = std::make_shared<const db::Rows>();
    m_otwarty = false;
}

} // namespace kovrel
