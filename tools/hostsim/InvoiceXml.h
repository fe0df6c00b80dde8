#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace kovrel::hostsim {

// What the simulated service reads from an invoice file (FA(3) or FA(2)).
struct InvoiceFacts
{
    bool wellFormed = false;
    QString error; // the XML reader's message when the file is not well-formed
    qint64 errorLine = 0;
    QString root;         // local name of the root element
    QString nameSpace;    // its namespace
    QString kodSystemowy; // "FA (3)"
    QString wersjaSchemy; // "1-0E"
    QString sellerNip;    // Podmiot1/DaneIdentyfikacyjne/NIP
    QString sellerName;
    QString buyerNip; // Podmiot2/DaneIdentyfikacyjne/NIP (empty for a buyer without a Polish NIP)
    QString buyerName;
    QString p1; // issue date as written (yyyy-mm-dd)
    QDate issueDate;
    QString p2; // invoice number
    QString currency;
    QString rodzaj;          // RodzajFaktury
    double net = 0;          // sum of the P_13_x totals
    double vat = 0;          // sum of the P_14_x totals (the PLN copies P_14_xW excluded)
    double gross = 0;        // P_15
    bool attachment = false; // Faktura/Zalacznik
    bool dtd = false;        // a DOCTYPE declaration
    int processingInstructions = 0;
    QStringList nips; // the Polish NIPs of Podmiot1, Podmiot2, Podmiot3 and PodmiotUpowazniony
};

InvoiceFacts readInvoice(const QByteArray& bytes);

// Name of the logical structure that a UPO reports for an invoice of this form code.
QString logicalStructureName(const QString& kodSystemowy);

} // namespace kovrel::hostsim
