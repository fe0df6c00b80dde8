#pragma once

#include "InvoiceXml.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace kovrel::hostsim {

// What the service checks of an invoice sent in an interactive session, by KSeF's published list ("Weryfikacja
// faktury"), written apart from Kovrel's own checks: size, UTF-8 without a byte-order mark, the prolog's encoding,
// well-formed XML without DTD or processing instructions, no discouraged characters, the form's schema (Xerces-C),
// attachments (batch sessions only), the issue date and, in production, the NIP check digits. Answers the refusal
// as the service words it, with its code, or nothing when the file is accepted. Duplicates need the store and are
// the send's.
class KsefVerification
{
public:
    // The folder holding the forms' schemas (schemat_FA(3)_v1-0E.xsd, …, with bazowe/); empty: no schema check.
    KsefVerification(int environment, const QDate& today, const QString& schemaFolder);

    std::optional<QString> refusal(const QByteArray& bytes, const InvoiceFacts& facts) const;

    static bool nipChecksumOk(const QString& nip);

private:
    int m_environment;
    QDate m_today;
    QString m_schemaFolder;
};

} // namespace kovrel::hostsim
