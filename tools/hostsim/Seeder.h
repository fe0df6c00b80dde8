#pragma once

#include "Store.h"

#include <QDate>
#include <QString>

namespace kovrel::hostsim {

struct SeedOptions
{
    QString buyerNip;  // written into Podmiot2 of every invoice
    QString sellerNip; // empty: the examples' own seller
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

} // namespace kovrel::hostsim
