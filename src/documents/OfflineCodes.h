#pragma once

#include "app/Result.h"
#include "data/CertificateRecord.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace kovrel {

// The two codes of an invoice issued offline, which is not in KSeF yet: KOD I, its own verification link, and
// KOD II, the link that proves its issuer, signed with the private key of the session's verification record (a
// KSeF certificate of type Offline).
struct OfflineCodes
{
    QString kodI;
    QString kodII;
    QString nrSeryjny; // of the certificate that signed KOD II

    // The codes of the invoice file's bytes for the session's environment and NIP key, with the verification
    // record the lookup found (none: no record) and today's date. The key is decrypted in memory only. Fails with
    // the whole warning for the user: no record, a record that has expired or is not valid yet, a certificate or
    // key that cannot be used (wrong password, a key of another certificate), an invoice without its seller's NIP
    // or day of issue.
    static Result<OfflineCodes> przygotuj(const QByteArray& plikFaktury, const std::optional<CertificateRecord>& rekord,
                                          int srodowisko, const QString& kluczNip, QDate dzis);
};

} // namespace kovrel
