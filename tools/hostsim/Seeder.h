#pragma once

#include "Store.h"

#include <QDate>
#include <QString>

namespace kovrel::hostsim {

struct SeedOptions
{
    QString buyerNip;         // written into Podmiot2 of every invoice
    QString sellerNip;        // empty: the examples' own seller
    QString buyerName;        // empty: the examples' own buyer name
    bool varySellers = false; // sellers taken in turn from a list of made-up companies (ignored with sellerNip)
    qint64 count = 0;
    QDate from; // P_1 of the invoices is spread evenly over from..to
    QDate to;
    QString ksefDir; // folder holding examples/FA3/*.xml
};

// Fills the store with `count` purchase invoices made from the official FA(3) examples: the buyer's NIP (and,
// when given, the seller's) is replaced, P_1 is spread over the range and P_2 gets a running suffix (the service
// refuses a second invoice with the same seller, type and number). Everything else stays byte for byte. Every
// invoice gets a KSeF number dated P_1. Answers how many were stored.
Result<qint64> seedStore(Store& store, const SeedOptions& options);

struct HandOverOptions
{
    QString folder;    // the handed-over folder the invoices are written into
    QString sellerNip; // the company: Podmiot1 of every invoice
    QString sellerName;
    qint64 count = 0;
    int module = 18; // module and ledger of the 25-character file names
    int ledger = 1;
    QChar letter = QLatin1Char('F');
    qint64 firstRecord = 1;
    QDate date; // P_1 of every invoice
    QString ksefDir;
};

// Writes `count` sales invoices as the host hands them over, made from the official FA(3) examples with the
// company as seller and a unique P_2, under the host's 25-character file names. Answers the file names.
Result<QStringList> handOverSales(const HandOverOptions& options);

} // namespace kovrel::hostsim
