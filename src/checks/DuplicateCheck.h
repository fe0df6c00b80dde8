#pragma once

#include "InvoiceCheck.h"
#include "SentInvoice.h"

#include <QList>
#include <QString>

namespace kovrel {

// KSeF refuses an invoice whose seller NIP, RodzajFaktury and P_2 it already holds (error 440). Kovrel knows what it
// has sent: the register's rows with a reference or KSeF number, and the files in the sent folder (an earlier
// version of a document stays there when the host hands the document over again). Two listed invoices that match
// each other are duplicates as well: KSeF would take the first and refuse the other.
//
// A sent invoice is compared by its file, read from the sent folder (or the handed-over folder, where an accepted
// invoice's file waits to be moved); when the file is gone, by its number alone, for the company's own invoices.
class OutgoingRegister;

class DuplicateCheck
{
public:
    // The register's invoices that KSeF has; none when the register cannot be read.
    static QList<SentInvoice> wyslane(OutgoingRegister& rejestr);

    DuplicateCheck(QList<SentInvoice> wyslane, QString folderWyslane, QString folderPrzekazane, QString nipFirmy);

    // Adds the duplicate findings to the checks of the listed invoices (each check's file a full path).
    void oznacz(QList<InvoiceCheck>& wyniki) const;

private:
    QList<SentInvoice> m_wyslane;
    QString m_folderWyslane;
    QString m_folderPrzekazane;
    QString m_nipFirmy;
};

} // namespace kovrel
