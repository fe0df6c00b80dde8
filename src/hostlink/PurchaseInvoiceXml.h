#pragma once

#include <QString>

namespace kovrel {

class DataModule;

// File name of a purchase invoice: module letter, "ksefFA", module (2 digits), ledger (5 digits), ".xml.",
// the KSeF number. Its PDF carries ".pdf" more.
QString nazwaPlikuZakupu(const QString& nrKsef);

// Asks the host to save one purchase invoice's XML at the path; true when the host ran and the file exists.
bool pobierzXmlZakupu(DataModule& dm, const QString& nrKsef, const QString& sciezka);

} // namespace kovrel
