#pragma once

#include <QString>

namespace kovrel {

// What KSeF tells invoices apart by: the seller's NIP (Podmiot1), RodzajFaktury and the invoice number P_2. KSeF
// refuses a second invoice with the same three (error 440).
struct InvoiceKey
{
    QString nipSprzedawcy;
    QString rodzaj;
    QString numer;

    // All three are known; only then can two invoices be told to be the same.
    bool pelny() const { return !nipSprzedawcy.isEmpty() && !rodzaj.isEmpty() && !numer.isEmpty(); }
    friend bool operator==(const InvoiceKey&, const InvoiceKey&) = default;
};

} // namespace kovrel
