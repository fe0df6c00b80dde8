/*
 * Turns certificate and key bytes into a serial number, validity dates and an expiry flag, but
 * only after OpenSSL confirms that the two belong together. Parsing tries one encoding after
 * another, and the key is tried with the passwords in turn until one opens it. A failed step ends
 * the reading with a message in the Result, after OpenSSL's error queue has been emptied.
 */
#include "CertificateReader.h"

#include <QDateTime>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace kovrel::hostsim {

namespace {

// Overload resolution picks the OpenSSL release function by pointer type; char is for strings that
// OpenSSL allocated.
struct Free
{
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(char* p) const { OPENSSL_free(p); }
};
template <typename T> using Own = std::unique_ptr<T, Free>;

// The BIO reads the array in place without copying it, so the bytes must outlive the BIO.
Own<BIO> memory(const QByteArray& bytes)
{
    return Own<BIO>(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
}

// The password callback never prompts: an encrypted key without the right password simply fails.
int passwordCallback(char* buf, int size, int, void* userdata)
{
    const auto* pw = static_cast<const QByteArray*>(userdata);
    // A password longer than OpenSSL's buffer is refused, because a shortened one would be a
    // different password.
    if (!pw || pw->size() > size)
        return -1;
    memcpy(buf, pw->constData(), static_cast<size_t>(pw->size()));
    return static_cast<int>(pw->size());
}

Own<X509> parseCertificate(const QByteArray& bytes)
{
    if (auto bio = memory(bytes)) {
        if (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            return Own<X509>(x);
    }
    // The PEM attempt has already consumed its BIO, so DER needs a new one starting at the first
    // byte.
    if (auto bio = memory(bytes)) {
        if (X509* x = d2i_X509_bio(bio.get(), nullptr))
            return Own<X509>(x);
    }
    return nullptr;
}

Own<EVP_PKEY> parseKey(const QByteArray& bytes, const QByteArray& password)
{
    QByteArray pw = password;
    if (auto bio = memory(bytes)) {
        if (EVP_PKEY* k = PEM_read_bio_PrivateKey(bio.get(), nullptr, passwordCallback, &pw))
            return Own<EVP_PKEY>(k);
    }
    if (auto bio = memory(bytes)) {
        if (EVP_PKEY* k = d2i_PKCS8PrivateKey_bio(bio.get(), nullptr, passwordCallback, &pw))
            return Own<EVP_PKEY>(k);
    }
    if (auto bio = memory(bytes)) {
        if (EVP_PKEY* k = d2i_PrivateKey_bio(bio.get(), nullptr))
            return Own<EVP_PKEY>(k);
    }
    return nullptr;
}

QDate dateOf(const ASN1_TIME* t)
{
    struct tm tm
    {
    };
    // For a null pointer ASN1_TIME_to_tm would convert the current time, so null is turned away
    // first and gives an invalid date.
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    // tm counts years from 1900 and months from 0: 126 and 0 mean January 2026. The day is the UTC
    // one.
    return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

QDateTime dateTimeOf(const ASN1_TIME* t)
{
    struct tm tm
    {
    };
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     Qt::UTC);
}

} // namespace

Result<CertificateData> readCertificate(const QByteArray& certificate, const QByteArray& privateKey,
                                        const QStringList& passwords, const QDateTime& now)
{
    using R = Result<CertificateData>;
    auto cert = parseCertificate(certificate);
    if (!cert) {
        ERR_clear_error();
        return R::failure(QStringLiteral("Nieprawidłowy certyfikat"));
    }
    Own<EVP_PKEY> key;
    // With no passwords at all the key is never parsed, not even an unencrypted one.
    for (const QString& pw : passwords) {
        key = parseKey(privateKey, pw.toUtf8());
        if (key)
            break;
    }
    ERR_clear_error();
    if (!key)
        return R::failure(QStringLiteral("Nie można odczytać klucza prywatnego (błędne hasło?)"));
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        ERR_clear_error();
        return R::failure(QStringLiteral("Klucz prywatny nie pasuje do certyfikatu"));
    }
    CertificateData d;
    Own<BIGNUM> bn(ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert.get()), nullptr));
    if (bn) {
        Own<char> hex(BN_bn2hex(bn.get()));
        d.serial = QString::fromLatin1(hex.get()).toUpper();
        // The sign goes before the length check: "-0A" would otherwise count as three digits and
        // gain a needless zero.
        if (d.serial.startsWith(QLatin1Char('-')))
            d.serial.remove(0, 1);
        if (d.serial.size() % 2)
            d.serial.prepend(QLatin1Char('0'));
    }
    d.notBefore = dateOf(X509_get0_notBefore(cert.get()));
    d.notAfter = dateOf(X509_get0_notAfter(cert.get()));
    const QDateTime end = dateTimeOf(X509_get0_notAfter(cert.get()));
    // The full UTC time decides, not the date: an end at 12:00:00 is still valid at that instant
    // and expired just after. An unreadable end counts as expired.
    d.expired = !end.isValid() || end < now;
    return d;
}

} // namespace kovrel::hostsim
