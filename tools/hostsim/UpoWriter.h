#pragma once

#include <QByteArray>
#include <QString>

namespace kovrel::hostsim {

// One invoice's receipt in the UPO v4-3 form.
struct UpoData
{
    QString sessionReference; // NumerReferencyjnySesji
    QString contextId;        // the NIP key of the session: "NIP" or "NIP-ddddd" (internal identifier)
    QString authDigest;       // Base64 SHA-256 of the authentication document (44 characters)
    QString logicalStructure; // "Schemat_FA(3)_v1-0E.xsd"
    QString formCode;         // "FA (3)"
    QString sellerNip;
    QString ksefNumber;
    QString invoiceNumber;  // P_2
    QString issueDate;      // P_1, yyyy-mm-dd
    QString sentAt;         // ISO date-time with offset
    QString numberedAt;     // ISO date-time with offset
    QString documentDigest; // Base64 SHA-256 of the invoice file (44 characters)
    QString mode = QStringLiteral("Online");
};

// UTF-8 without a byte-order mark. Text values are escaped.
QByteArray upoXml(const UpoData& upo);

} // namespace kovrel::hostsim
