#pragma once

#include <QByteArray>
#include <QDate>

#include <cstdint>
#include <memory>

namespace kovrel::test {

// A self-signed certificate with a P-256 key, made at test time, valid from `dniOd` to `dniDo` days from now.
// Test keys never lie in the repository.
class TestCertificate
{
public:
    enum KeyForm { Pkcs8Pem, TraditionalPem, Pkcs8Der, PlainDer };

    TestCertificate(std::int64_t serial, int dniOd, int dniDo);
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
