#pragma once

#include "PdfBatch.h"
#include "app/Result.h"

#include <QList>
#include <QString>

namespace kovrel {

class HostRunner;
class OptionStore;

// A sent invoice as fetching its UPO needs it: the register row's "InvoiceFN", "KsefNumber",
// "SessionReferenceNumber" and "InvoiceLinkWer".
struct SentInvoice
{
    QString nazwaPliku;
    QString nrKsef;
    QString sesja;
    QString link;
};

// Fetches UPO receipts of sent invoices through the host: the host writes the receipt's XML into the UPO folder
// (InvoiceFN + "." + KSeF number + ".upo") and marks the invoice; its PDF is made beside it, with the KSeF number
// and the invoice's verification link, and the host's answer is kept as the own option "upofaktury".
//
// One object serves one batch; the PDFs come from the session's generator, which warns of a missing generator once
// per batch.
class UpoFetch
{
public:
    // What the wait notice says while the host fetches; the notice adds which of how many it is.
    static inline const QString kCzynnosc = QStringLiteral("Pobieranie UPO");
    static inline const QString kBrakFolderuUpo =
        QStringLiteral("UWAGA!\rBrak folderu UPO:\r%1\rPo jego utworzeniu można pobrać UPO ponownie.\rDziałanie "
                       "przerwane.");

    // Why an invoice got no UPO, where the host left no reason of its own.
    static inline const QString kBrakUpo = QStringLiteral("program Holmo nie zapisał pliku UPO");
    static inline const QString kZlaNazwa = QStringLiteral("nazwa pliku UPO prowadzi poza folder UPO");
    static inline const QString kPrzerwano = QStringLiteral("działanie przerwane przed pobraniem tego UPO");

    // What a batch came to: for each invoice in the order given, empty when its UPO is in the UPO folder, otherwise
    // why not.
    struct Summary
    {
        QStringList powody;
        int pobrane() const;
    };

    UpoFetch(HostRunner& host, OptionStore& opcjeWlasne, PdfBatch& pdf);
    ~UpoFetch();
    UpoFetch(const UpoFetch&) = delete;
    UpoFetch& operator=(const UpoFetch&) = delete;

    // One invoice; false when the host did not run (no PDF is made then and the own option is left alone).
    bool pobierzUPO(const SentInvoice& faktura);

    // The invoices in the order given; a failed one does not stop the batch, a database that will not take the
    // request does. Answers what came of each; fails when the batch stopped so before its first run, or did not
    // start for want of the UPO folder (after a warning).
    Result<Summary> pobierz(const QList<SentInvoice>& faktury);

private:
    HostRunner& m_host;
    OptionStore& m_opcjeWlasne;
    PdfBatch& m_pdf;
};

} // namespace kovrel
