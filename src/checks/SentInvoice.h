#pragma once

#include <QString>

namespace kovrel {

// An invoice of the register that KSeF has (a reference number, or a KSeF number already): what a duplicate of it
// is told by.
struct SentInvoice
{
    QString plik;           // InvoiceFN
    QString nrKsef;         // KsefNumber, empty until fetched
    QString nrReferencyjny; // ReferenceNumber
    QString numer;          // nrfakt (P_2 at the intake)
};

} // namespace kovrel
