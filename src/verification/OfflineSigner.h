#pragma once

#include "app/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>

namespace kovrel {

// The private key of a KSeF certificate of type Offline, decrypted in memory for the signatures of KOD II and
// dropped with the object: it is never written anywhere, and the password's bytes are wiped once used.
class OfflineSigner
{
public:
    enum class KeyKind { Rsa, Ec };

    ~OfflineSigner();
    OfflineSigner(const OfflineSigner&) = delete;
    OfflineSigner& operator=(const OfflineSigner&) = delete;

    // The certificate (PEM or DER) and its key (PEM: PKCS#8, encrypted or not, or a traditional key; DER: PKCS#8,
    // encrypted or not), the key decrypted with the password. Fails, saying why in words for the user, when either
    // cannot be read, the password is wrong, the key is not the certificate's, the key is neither RSA of 2048 bits
    // or more nor EC P-256, or the certificate is plainly not one for offline invoices (its key usage leaves out
    // non-repudiation).
    static Result<std::unique_ptr<OfflineSigner>> otworz(const QByteArray& certyfikat, const QByteArray& klucz,
                                                         const QString& haslo);

    // The certificate's serial number in hexadecimal capitals, an even number of digits (as KSeF writes it).
    QString nrSeryjny() const { return m_nrSeryjny; }
    KeyKind rodzaj() const { return m_rodzaj; }
    // The certificate's own first and last day of validity (UTC).
    QDate waznyOd() const { return m_od; }
    QDate waznyDo() const { return m_do; }

    // The signature over the bytes: RSASSA-PSS with SHA-256, MGF1 with SHA-256 and a 32-byte salt for an RSA key;
    // ECDSA P-256 with SHA-256 as r‖s (IEEE P1363, 64 bytes) for an EC key.
    Result<QByteArray> podpisz(const QByteArray& dane) const;

private:
    struct Klucz;
    OfflineSigner();

    std::unique_ptr<Klucz> m_klucz;
    KeyKind m_rodzaj = KeyKind::Ec;
    QString m_nrSeryjny;
    QDate m_od;
    QDate m_do;
};

} // namespace kovrel
