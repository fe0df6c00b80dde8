#pragma once

#include <QByteArray>
#include <QDate>

#include <cstdint>
#include <memory>

namespace kovrel::test {

// A self-signed certificate with a P-256 key (or another kind of key), made at test time, valid from `dniOd` to
// `dniDo` days from now. Test keys never lie in the repository.
class TestCertificate
{
public:
    enum KeyForm { Pkcs8Pem, TraditionalPem, Pkcs8Der, PlainDer };
    enum KeyType { EcP256, Rsa2048, Rsa1024, EcP384 };

    // keyUsage, when given, is the certificate's key usage extension as OpenSSL's configuration writes it
    // ("nonRepudiation", "digitalSignature"); without it the certificate has none.
    TestCertificate(std::int64_t serial, int dniOd, int dniDo, KeyType typ = EcP256, const char* keyUsage = nullptr);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    // The certificate's validity as UTC dates, read from the certificate itself: a test that crosses midnight
    // still expects the dates the certificate was made with.
    QDate waznyOd() const;
    QDate waznyDo() const;

    QByteArray certPem() const;
    QByteArray certDer() const;
    // The private key in the form, encrypted with AES-256 under the password when one is given.
    QByteArray keyBytes(KeyForm form, const char* password) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace kovrel::test
