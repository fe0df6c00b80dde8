#pragma once

#include "Query.h"
#include "Sqlite.h"
#include "app/Result.h"

namespace kovrel {

// The company's sales invoices known to KSeF ("faktury" rows with FakturaMod 0, the company as seller): the list
// of the sales tab, which stays hidden.
class SalesList
{
public:
    explicit SalesList(db::Database& holmo) : m_lista(&holmo) {}

    static const QString kSqlSprzedaz;

    [[nodiscard]] Status otworz(const QString& nipKlucz);
    [[nodiscard]] Status odswiez() { return m_lista.odswiez(); }
    Query& lista() { return m_lista; }
    void zamknij() { m_lista.zamknij(); }

private:
    Query m_lista;
};

} // namespace kovrel
