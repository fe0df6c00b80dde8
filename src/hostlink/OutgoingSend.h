#pragma once

#include "app/Result.h"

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

    OutgoingSend(HostRunner& host, OptionStore& opcjeHolmo, OutgoingRegister& rejestr);

    // One invoice's file (full path): its request and one run of the host; false when the host did not run.
    bool wyslijPlik(const QString& sciezka);

    // The files in the order given, one run each; an invoice that fails or is refused does not stop the batch, a
    // database that will not take the request does (the runner has said so). Afterwards the send request is taken
    // out of the host's option table and the files of every accepted invoice (also one accepted in an earlier
    // batch) move from the handed-over to the sent folder. Answers how many files moved; fails when the batch
    // stopped before its first run, which then changed nothing and ends there.
    Result<int> wyslij(const QStringList& sciezki);

private:
    HostRunner& m_host;
    OptionStore& m_opcjeHolmo;
    OutgoingRegister& m_rejestr;
};

} // namespace kovrel
