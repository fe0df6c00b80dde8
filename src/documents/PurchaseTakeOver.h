#pragma once

#include "PdfBatch.h"
#include "PdfRequest.h"
#include "app/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kovrel {

class BatchProgress;
class HostRunner;
class OptionStore;
class PurchaseList;

// One purchase invoice as its take-over needs it: the row's "SellerNIP", "KsefNumber" and "linkwer".
struct PurchaseInvoice
{
    QString nipSprzedawcy;
    QString nrKsef;
    QString link;
};

// Takes over purchase invoices. An invoice is taken over when its XML lies in the received folder under the
// purchase file name (moved there from the signed folder where a preview left it, or fetched through the host),
// its PDF beside it, and it is marked as taken over: the mark tells the host that the file is there, so an
// invoice whose file the host did not save is not marked. The folders are the session's, the module and ledger
// of the file name the configuration's.
//
// One object serves one batch; the PDFs come from the session's generator, which warns of a missing generator once
// per batch.
class PurchaseTakeOver
{
public:
    enum class Outcome {
        Przejeta,       // the XML is in the received folder and the invoice is marked
        KopiaOdrzucona, // only a rejected copy is there: its PDF is made and the invoice is left unmarked
        BrakPliku,      // the host ran but saved no file: not marked
        NieUruchomiono, // the host could not run (the runner has said why): not marked
        ZlyNumer,       // the KSeF number would lead the file name out of its folder: nothing done, not marked
    };

    // What a batch came to.
    struct Summary
    {
        int przejete = 0;
        // KSeF numbers of the invoices not taken over, in the batch's order: those the host saved no file for (or
        // that have only a rejected copy, or that cannot name a file) and, when the batch stopped early, the one it
        // stopped at and those after it; and why, one reason each.
        QStringList nieprzejete;
        QStringList powody;
        // The batch stopped early: the host could not run (a missing certificate record the runner has warned
        // about; a host program that cannot start is silent) or a file could not be moved or an invoice marked
        // (then blad tells which).
        bool przerwano = false;
        QString blad;
    };

    // Why an invoice was not taken over, where the host left no reason of its own.
    static inline const QString kBrakPliku = QStringLiteral("program Holmo nie zapisał pliku faktury");
    static inline const QString kTylkoKopiaOdrzucona =
        QStringLiteral("w folderze odebranych jest tylko odrzucona kopia faktury (.rej)");
    static inline const QString kZlyNumer = QStringLiteral("numer KSeF nie nadaje się na nazwę pliku");
    static inline const QString kPrzerwano = QStringLiteral("działanie przerwane przed pobraniem tej faktury");

    // What the wait notice says while the host fetches an invoice; the notice adds which of how many it is.
    static inline const QString kCzynnosc = QStringLiteral("Pobieranie faktury");

    PurchaseTakeOver(HostRunner& host, OptionStore& opcjeWlasne, PurchaseList& zakupy, PdfBatch& pdf);
    ~PurchaseTakeOver();
    PurchaseTakeOver(const PurchaseTakeOver&) = delete;
    PurchaseTakeOver& operator=(const PurchaseTakeOver&) = delete;

    // Takes over one invoice. An error means a file could not be moved from the signed to the received folder, or
    // the invoice could not be marked.
    Result<Outcome> pobierzFaktureZakupu(const PurchaseInvoice& faktura);

    // Takes over the invoices one after another under one wait notice that says which of how many is in work
    // ("Pobieranie faktury 2 z 7…"). An invoice without a file does not stop the batch; a host that cannot run,
    // or a file that cannot be moved, does. The PDFs are made once the host has run for every invoice (for those
    // it brought before it stopped, too), two at a time.
    Summary przejmij(const QList<PurchaseInvoice>& faktury);

private:
    // The take-over of one invoice, and of the batch, but for the PDFs: the file that wants one is given back.
    Result<Outcome> bezPdf(const PurchaseInvoice& faktura, std::optional<PdfRequest>& pdf);
    Summary bezPdfow(const QList<PurchaseInvoice>& faktury, BatchProgress& postep, QList<PdfRequest>& pdfy);

    HostRunner& m_host;
    OptionStore& m_opcjeWlasne;
    PurchaseList& m_zakupy;
    PdfBatch& m_pdf;
};

} // namespace kovrel
