#include "ListLayoutStore.h"

namespace kovrel {

ListLayoutStore::ColumnStates ListLayoutStore::czytaj(const QString& lista) const
{
    auto r = m_wlasna.query(QStringLiteral("select kl_tytul, kl_widoczna from kolumnylist where kl_lista=:lista "
                                           "order by rowid"),
                            {{QStringLiteral(":lista"), lista}});
    ColumnStates stan;
    for (int i = 0; r && i < r->rowCount(); ++i)
        stan.append({r->value(i, 0).toString(), r->value(i, 1).toInt() != 0});
    return stan;
}

Status ListLayoutStore::zapisz(const QString& lista, const ColumnStates& stan)
{
    // Either the whole choice or the one before it: a list never opens half as chosen.
    if (auto s = m_wlasna.begin(); !s)
        return s;
    Status s = m_wlasna.exec(QStringLiteral("delete from kolumnylist where kl_lista=:lista"),
                             {{QStringLiteral(":lista"), lista}});
    for (qsizetype i = 0; s && i < stan.size(); ++i)
        s = m_wlasna.exec(QStringLiteral("insert into kolumnylist (kl_lista, kl_tytul, kl_widoczna) values (:lista, "
                                         ":tytul, :widoczna)"),
                          {{QStringLiteral(":lista"), lista},
                           {QStringLiteral(":tytul"), stan[i].first},
                           {QStringLiteral(":widoczna"), stan[i].second ? 1 : 0}});
    if (s)
        s = m_wlasna.commit();
    if (!s)
        m_wlasna.rollback();
    return s;
}

} // namespace kovrel
