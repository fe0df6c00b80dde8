#pragma once

#include "app/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace kovrel::hostsim {

struct CertificateData
{
    QString serial; // hex, uppercase, an even number of digits
    QDate notBefore;
    QDate notAfter;
    bool expired = false;
};

// Reads a certificate (PEM or DER X.509) and its private key (PEM: PKCS#8 encrypted or not, or a traditional
// key; DER: PKCS#8 encrypted or not), decrypting the key with the first of `passwords` that works, and checks
// that the key belongs to the certificate. `now` decides whether the certificate has expired.
Result<CertificateData> readCertificate(const QByteArray& certificate, const QByteArray& privateKey,
                                        const QStringList& passwords, const QDateTime& now);

} // namespace kovrel::hostsim
