#pragma once

#include "Sqlite.h"

#include <memory>

namespace kovrel {

// One statement and all its rows at a time, with a cursor: the shape of the data module's query objects.
// Running a new statement closes what the query held.
class Query
{
public:
    explicit Query(db::Database* baza = nullptr) : m_baza(baza) {}

    void ustawBaze(db::Database* baza);
    db::Database* baza() const { return m_baza; }

    Status otworz(const QString& sql, const db::Params& parametry = {});
    Status wykonaj(const QString& sql, const db::Params& parametry = {});
    // Runs the statement of the last open again (a list refresh); the cursor goes back to the first row.
    Status odswiez();
    void zamknij();

    bool otwarty() const { return m_otwarty; }
    const db::Rows& wiersze() const { return *m_wiersze; }
    // The same rows, shared without a copy (a list shows them).
    std::shared_ptr<const db::Rows> wspoldzieloneWiersze() const { return m_wiersze; }
    int liczbaWierszy() const { return m_wiersze->rowCount(); }
    const QString& sql() const { return m_sql; }
    const db::Params& parametry() const { return m_parametry; }

    // Cursor over the fetched rows.
    int biezacy() const { return m_biezacy; }
    void ustawBiezacy(int wiersz) { m_biezacy = wiersz; }
    void pierwszy() { m_biezacy = 0; }
    void nastepny() { ++m_biezacy; }
    bool koniec() const { return m_biezacy < 0 || m_biezacy >= m_wiersze->rowCount(); }
    QVariant pole(const QString& nazwa) const;
    bool maPole(const QString& nazwa) const { return m_wiersze->hasColumn(nazwa); }

private:
    db::Database* m_baza = nullptr;
    std::shared_ptr<const db::Rows> m_wiersze = std::make_shared<const db::Rows>();
    QString m_sql;
    db::Params m_parametry;
    bool m_otwarty = false;
    int m_biezacy = -1;
};

// Statement routines: false on any engine error, nothing shown.
bool wykonajSql(Query& q, const QString& sql, const db::Params& parametry = {});
bool otworzSql(Query& q, const QString& sql, const db::Params& parametry, bool pierwszy, bool zamknij);

} // namespace kovrel
