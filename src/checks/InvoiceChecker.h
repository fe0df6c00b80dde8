#pragma once

#include "InvoiceCheck.h"
#include "InvoiceKey.h"
#include "InvoiceSchemas.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace kovrel {

// Checks an invoice file as KSeF checks it on arrival (the official list "Weryfikacja faktury"): well-formed XML
// 1.0 in UTF-8 without a byte-order mark, a prolog naming no other encoding, no processing instructions, none of
// the discouraged characters, valid against the schema of the form it declares, within the size limits, an issue
// date not later than today, NIP numbers with right check digits, and a seller that is the session's company (KSeF
// takes an invoice only in its seller's context unless someone issues it on the seller's behalf). Duplicates need
// the other invoices and are DuplicateCheck's.
//
// Bad input never crashes, hangs or makes the checker fetch anything: the size is read before the file, a file over
// the limit is not read at all, no DTD or entity is ever processed (a DOCTYPE ends the reading), nothing outside
// the schema folder is loaded and the network never. The file is only read. Any number of threads may check at
// once with one checker.
class InvoiceChecker
{
public:
    // What the checks depend on besides the file.
    struct Context
    {
        int srodowisko = 0; // 0 test, 1 pre-production, 2 production: NIP check digits are errors only in 2
        QDate dzisiaj;      // the issue date may not be later
        QString nipFirmy;   // the session's company NIP, the seller KSeF expects; not compared unless ten digits
    };

    static constexpr qint64 kLimitBezZalacznikow = 1'000'000;
    static constexpr qint64 kLimitZZalacznikami = 3'000'000;
    // Findings past this many are summed up in one.
    static constexpr int kMaksProblemow = 100;

    // Without schemas (they could not be read) every invoice gets an error naming why.
    explicit InvoiceChecker(std::shared_ptr<const InvoiceSchemas> schematy, QString bladSchematow = {});
    // The checker of the shared schemas of the folder (InvoiceSchemas::wspolne).
    static InvoiceChecker dlaFolderu(const QString& folderSchematow);

    InvoiceCheck sprawdzPlik(const QString& sciezka, const Context& kontekst) const;
    InvoiceCheck sprawdzBajty(const QByteArray& bajty, const Context& kontekst) const;

    // Seller NIP, RodzajFaktury and P_2 of an invoice, read without checking it; none when the file cannot be read
    // or is not XML.
    static std::optional<InvoiceKey> czytajKlucz(const QString& sciezka);

    // True for ten digits whose check digit is right.
    static bool poprawnyNip(const QString& nip);

private:
    void sprawdz(const QByteArray& bajty, const Context& kontekst, InvoiceCheck& wynik) const;

    std::shared_ptr<const InvoiceSchemas> m_schematy;
    QString m_bladSchematow;
};

} // namespace kovrel
