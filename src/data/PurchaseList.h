#pragma once

#include "Query.h"
#include "Sqlite.h"
#include "app/Result.h"

namespace kovrel {

// The company's purchase invoices as the host keeps them in "faktury" (FakturaMod 1, the company as buyer): the
// list the purchase tab shows, with the derived dates and status, and the marks Kovrel sets: taken over (logged in
// the own table "pobfvks") and rejected.
class PurchaseList
{
public:
    PurchaseList(db::Database& holmo, db::Database& wlasna);

    static const QString kSqlZakupy;

    // Opens the list for the company of the NIP key.
    [[nodiscard]] Status otworz(const QString& nipKlucz);
    // Reads the list again with the same NIP key.
    [[nodiscard]] Status odswiez() { return m_lista.odswiez(); }
    Query& lista() { return m_lista; }
    void zamknij() { m_lista.zamknij(); }

    // Marks the invoice as taken over by the host module and logs the take-over (a second one replaces the log
    // row). Both statements run; the first failure is answered.
    [[nodiscard]] Status oznaczPobrana(const QString& nipSprzedawcy, const QString& nrKsef, const QString& odpowiedz,
                                       const QString& link, int modul);
    [[nodiscard]] Status oznaczOdrzucona(const QString& nrKsef);

private:
    db::Database& m_holmo;
    db::Database& m_wlasna;
    Query m_lista;
};

} // namespace kovrel
