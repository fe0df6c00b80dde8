/*
 * Makes a self-signed X.509 certificate with OpenSSL in the constructor and hands it out as PEM or
 * DER bytes, along with its private key in several forms. The key and certificate live in Impl as
 * long as the object does, and the other methods only read them. The methods that return bytes
 * write into an in-memory BIO, whose content is copied out before it is freed.
 */
#include "TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>

namespace kovrel::test {

namespace {

struct MemoryBio
{
    BIO* bio = BIO_new(BIO_s_mem());
    ~MemoryBio() { BIO_free(bio); }
    QByteArray bytes() const
    {
        char* data = nullptr;
        // The pointer leads into the BIO's own buffer, so the bytes are copied into the QByteArray
        // before the destructor frees it.
        const long n = BIO_get_mem_data(bio, &data);
        return QByteArray(data, static_cast<qsizetype>(n));
    }
};

} // namespace

struct TestCertificate::Impl
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, X509_free};
};

TestCertificate::TestCertificate(std::int64_t serial, int dniOd, int dniDo, KeyType typ, const char* keyUsage)
    : m(std::make_unique<Impl>())
{
    switch (typ) {
    case EcP256:
        m->key.reset(EVP_EC_gen("P-256"));
        break;
    case EcP384:
        m->key.reset(EVP_EC_gen("P-384"));
        break;
    case Rsa2048:
        m->key.reset(EVP_RSA_gen(2048));
        break;
    case Rsa1024:
        m->key.reset(EVP_RSA_gen(1024));
        break;
    }
    m->cert.reset(X509_new());
    X509* c = m->cert.get();
    ASN1_INTEGER_set_int64(X509_get_serialNumber(c), serial);
    // X509_gmtime_adj sets now plus the given seconds, so dniOd = -1 gives -86400, a start one day
    // ago.
    X509_gmtime_adj(X509_getm_notBefore(c), static_cast<long>(dniOd) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(c), static_cast<long>(dniDo) * 86400);
    X509_set_pubkey(c, m->key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Kovrel test"), -1, -1,
                               0);
    X509_set_issuer_name(c, name);
    if (keyUsage) {
        X509_set_version(c, 2); // extensions need a version 3 certificate
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, c, c, nullptr, nullptr, 0);
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_key_usage, keyUsage)) {
            // X509_add_ext stores a copy, so ext stays ours to free.
            X509_add_ext(c, ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
    // Signed last, since the signature covers the serial, dates, names, key and extension set
    // above.
    X509_sign(c, m->key.get(), EVP_sha256());
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
TestCertificate::~TestCertificate() = default;

namespace {

QDate dataUtc(const ASN1_TIME* czas)
{
    std::tm t{};
    if (ASN1_TIME_to_tm(czas, &t) != 1)
        return {};
    // std::tm counts years from 1900 and months from 0: 126 and 1 stand for February 2026.
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

} // namespace

QDate TestCertificate::waznyOd() const
{
    return dataUtc(X509_get0_notBefore(m->cert.get()));
}

QDate TestCertificate::waznyDo() const
{
    return dataUtc(X509_get0_notAfter(m->cert.get()));
}

QByteArray TestCertificate::certPem() const
{
    MemoryBio b;
    PEM_write_bio_X509(b.bio, m->cert.get());
    return b.bytes();
}

QByteArray TestCertificate::certDer() const
{
    MemoryBio b;
    i2d_X509_bio(b.bio, m->cert.get());
    return b.bytes();
}

QByteArray TestCertificate::keyBytes(KeyForm form, const char* password) const
{
    MemoryBio b;
    // The length counts bytes, not letters: "hasło" is 6 in UTF-8.
    const int len = password ? static_cast<int>(std::strlen(password)) : 0;
    auto* pw = const_cast<char*>(password);
    const EVP_CIPHER* cipher = password ? EVP_aes_256_cbc() : nullptr;
    EVP_PKEY* key = m->key.get();
    switch (form) {
    case Pkcs8Pem:
        PEM_write_bio_PKCS8PrivateKey(b.bio, key, cipher, pw, len, nullptr, nullptr);
        break;
    case TraditionalPem:
        PEM_write_bio_PrivateKey_traditional(b.bio, key, cipher, reinterpret_cast<unsigned char*>(pw), len, nullptr,
                                             nullptr);
        break;
    case Pkcs8Der:
        i2d_PKCS8PrivateKey_bio(b.bio, key, cipher, pw, len, nullptr, nullptr);
        break;
    case PlainDer:
        // Ignores the password, so the key comes out unencrypted.
        i2d_PKCS8PrivateKey_bio(b.bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        break;
    }
    return b.bytes();
}

} // namespace kovrel::test
