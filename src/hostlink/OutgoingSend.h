#pragma once

#include "app/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kovrel {

class HostRunner;
class OptionStore;
class OutgoingRegister;

// Sends outgoing invoices to KSeF through the host, one run per invoice. The host writes a reference number into
// the invoice's register row when KSeF accepts it; whether it did is read from the register afterwards, never from
// the run itself.
class OutgoingSend
{
public:
    static inline const QString kBrakFolderuWyslanych =
        QStringLiteral("UWAGA!\rBrak folderu faktur wysłanych:\r%1\rPliki faktur przyjętych przez KSeF pozostały w "
                       "folderze %2 i zostaną przeniesione przy następnej wysyłce, gdy folder będzie utworzony.");

    // What the wait notice says while the host sends; the notice adds which of how many it is.
    static inline const QString kCzynnosc = QStringLiteral("Wysyłanie faktury");
    // What it says while the KSeF numbers are fetched after the batch.
    static inline const QString kOpisNumerow = QStringLiteral("Pobieranie numerów KSeF");

    // Why an invoice was not sent or has no KSeF number yet, where the host left no reason of its own.
    static inline const QString kBezOdpowiedzi = QStringLiteral("program Holmo zakończył działanie bez odpowiedzi");
    static inline const QString kBezNowejOdpowiedzi =
        QStringLiteral("program Holmo nie zapisał nowej odpowiedzi (poprzednia: %1)");
    static inline const QString kBrakWRejestrze = QStringLiteral("brak faktury w rejestrze");
    static inline const QString kPrzerwano = QStringLiteral("działanie przerwane przed wysłaniem tej faktury");
    static inline const QString kNumerNieNadany =
        QStringLiteral("KSeF nie nadał jeszcze numeru; można go pobrać później przyciskiem \"Pobierz numery KSeF\"");

    // What came of one invoice of a batch.
    struct Outcome
    {
        QString plik; // the file's name (InvoiceFN)
        bool wyslano = false;
        QString powod;     // why it was not sent: the host's reason ("opis"), or what kept the host from answering
        QString nrKsef;    // its KSeF number once known
        QString bezNumeru; // sent but without a KSeF number after the fetch: why
    };

    // What a batch came to, invoice by invoice in the order given.
    struct Summary
    {
        QList<Outcome> faktury;
        // The KSeF numbers were fetched once after the batch.
        bool pobranoNumery = false;
        int przeniesione = 0;

        int wyslane() const;
        int zNumerem() const;
    };

    OutgoingSend(HostRunner& host, OptionStore& opcjeHolmo, OutgoingRegister& rejestr);

    // Whether the KSeF numbers are fetched after a batch that KSeF accepted invoices of (on by default).
    void ustawPobieranieNumerow(bool pobieraj) { m_pobierajNumery = pobieraj; }

    // One invoice's file (full path): its request and one run of the host; false when the host did not run.
    bool wyslijPlik(const QString& sciezka);

    // The files in the order given, one run each; an invoice that fails or is refused does not stop the batch, a
    // database that will not take the request does (the runner has said so). Afterwards the send request is taken
    // out of the host's option table; when KSeF accepted any invoice, the host fetches the KSeF numbers once (the
    // action of "Pobierz numery KSeF"), so that the files of the accepted invoices (also one accepted in an earlier
    // batch) move from the handed-over to the sent folder under their numbers. Answers what came of each invoice;
    // fails when the batch stopped before its first run, which then changed nothing and ends there.
    Result<Summary> wyslij(const QStringList& sciezki);

private:
    HostRunner& m_host;
    OptionStore& m_opcjeHolmo;
    OutgoingRegister& m_rejestr;
    bool m_pobierajNumery = true;
};

} // namespace kovrel
