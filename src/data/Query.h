#pragma once

#include "Sqlite.h"

#include <memory>

namespace kovrel {

// A list a grid shows: one statement and all its rows, kept until it is read again or closed.
// A statement that serves one call runs on the database itself instead.
class Query
{
public:
    explicit Query(db::Database* baza) : m_baza(baza) {}

    Status otworz(const QString& sql, const db::Params& parametry = {});
    // Runs the statement of the last open again (a list refresh).
    Status odswiez();
    void zamknij();
    // Shows rows read some other way (a list whose reading is more than one statement).
    void przyjmij(db::Rows wiersze);

    bool otwarty() const { return m_otwarty; }
    const db::Rows& wiersze() const { return *m_wiersze; }
    // The same rows, shared without a copy (a grid shows them).
    std::shared_ptr<const db::Rows> wspoldzieloneWiersze() const { return m_wiersze; }
    int liczbaWierszy() const { return m_wiersze->rowCount(); }

private:
    db::Database* m_baza = nullptr;
    std::shared_ptr<const db::Rows> m_wiersze = std::make_shared<const db::Rows>();
    QString m_sql;
    db::Params m_parametry;
    bool m_otwarty = false;
};

} // namespace kovrel
