#include "OfflineSigner.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <ctime>

namespace kovrel {

namespace {

struct OpenSslFree
{
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_SIG* p) const { X509_SIG_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(ECDSA_SIG* p) const { ECDSA_SIG_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(char* p) const { OPENSSL_free(p); }
};
template <typename T> using Owned = std::unique_ptr<T, OpenSslFree>;

Owned<BIO> pamiec(const QByteArray& bajty)
{
    return Owned<BIO>(BIO_new_mem_buf(bajty.constData(), static_cast<int>(bajty.size())));
}

// The password for an encrypted key; never a prompt.
int podajHaslo(char* bufor, int rozmiar, int, void* dane)
{
    const auto* haslo = static_cast<const QByteArray*>(dane);
    if (!haslo || haslo->size() > rozmiar)
        return -1;
    std::memcpy(bufor, haslo->constData(), static_cast<size_t>(haslo->size()));
    return static_cast<int>(haslo->size());
}

Owned<X509> czytajCertyfikat(const QByteArray& bajty)
{
    if (auto b = pamiec(bajty))
        if (X509* x = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr))
            return Owned<X509>(x);
    if (auto b = pamiec(bajty))
        if (X509* x = d2i_X509_bio(b.get(), nullptr))
            return Owned<X509>(x);
    return nullptr;
}

Owned<EVP_PKEY> czytajKlucz(const QByteArray& bajty, QByteArray& haslo)
{
    if (auto b = pamiec(bajty))
        if (EVP_PKEY* k = PEM_read_bio_PrivateKey(b.get(), nullptr, podajHaslo, &haslo))
            return Owned<EVP_PKEY>(k);
    if (auto b = pamiec(bajty))
        if (EVP_PKEY* k = d2i_PKCS8PrivateKey_bio(b.get(), nullptr, podajHaslo, &haslo))
            return Owned<EVP_PKEY>(k);
    if (auto b = pamiec(bajty))
        if (EVP_PKEY* k = d2i_PrivateKey_bio(b.get(), nullptr))
            return Owned<EVP_PKEY>(k);
    return nullptr;
}

// Whether the key file is encrypted: then a key that does not read means a wrong password.
bool zaszyfrowany(const QByteArray& bajty)
{
    if (bajty.contains("-----BEGIN ENCRYPTED PRIVATE KEY-----") || bajty.contains("Proc-Type: 4,ENCRYPTED"))
        return true;
    auto b = pamiec(bajty);
    return b && Owned<X509_SIG>(d2i_PKCS8_bio(b.get(), nullptr)) != nullptr;
}

QDate dzienUtc(const ASN1_TIME* czas)
{
    std::tm t{};
    if (!czas || ASN1_TIME_to_tm(czas, &t) != 1)
        return {};
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

QString numerSeryjny(const X509* x)
{
    Owned<BIGNUM> bn(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr));
    if (!bn)
        return {};
    Owned<char> hex(BN_bn2hex(bn.get()));
    QString nr = hex ? QString::fromLatin1(hex.get()).toUpper() : QString();
    if (nr.startsWith(QLatin1Char('-')))
        nr.remove(0, 1);
    if (nr.size() % 2)
        nr.prepend(QLatin1Char('0'));
    return nr;
}

bool krzywaP256(EVP_PKEY* k)
{
    char nazwa[64] = {};
    size_t dlugosc = 0;
    if (EVP_PKEY_get_group_name(k, nazwa, sizeof nazwa, &dlugosc) != 1)
        return false;
    const int nid = OBJ_sn2nid(nazwa);
    return nid == NID_X9_62_prime256v1 || EC_curve_nist2nid(nazwa) == NID_X9_62_prime256v1;
}

} // namespace

struct OfflineSigner::Klucz
{
    Owned<EVP_PKEY> klucz;
};

OfflineSigner::OfflineSigner() : m_klucz(std::make_unique<Klucz>()) {}

OfflineSigner::~OfflineSigner() = default;

Result<std::unique_ptr<OfflineSigner>> OfflineSigner::otworz(const QByteArray& certyfikat, const QByteArray& klucz,
                                                             const QString& haslo)
{
    using R = Result<std::unique_ptr<OfflineSigner>>;
    // What OpenSSL leaves queued from a failed attempt must not surface in a later, unrelated call.
    struct ErrorQueueCleanup
    {
        ~ErrorQueueCleanup() { ERR_clear_error(); }
    } czysc;
    auto x = czytajCertyfikat(certyfikat);
    if (!x)
        return R::failure(QStringLiteral("plik certyfikatu jest nieczytelny"));
    if (klucz.isEmpty())
        return R::failure(QStringLiteral("brak pliku klucza prywatnego"));
    QByteArray bajtyHasla = haslo.toUtf8();
    Owned<EVP_PKEY> k = czytajKlucz(klucz, bajtyHasla);
    OPENSSL_cleanse(bajtyHasla.data(), static_cast<size_t>(bajtyHasla.size()));
    if (!k)
        return R::failure(zaszyfrowany(klucz) ? QStringLiteral("hasło klucza prywatnego jest błędne")
                                              : QStringLiteral("plik klucza prywatnego jest nieczytelny"));
    if (X509_check_private_key(x.get(), k.get()) != 1)
        return R::failure(QStringLiteral("klucz prywatny nie należy do tego certyfikatu"));
    auto s = std::unique_ptr<OfflineSigner>(new OfflineSigner);
    const int typ = EVP_PKEY_get_base_id(k.get());
    if ((typ == EVP_PKEY_RSA || typ == EVP_PKEY_RSA_PSS) && EVP_PKEY_get_bits(k.get()) >= 2048)
        s->m_rodzaj = KeyKind::Rsa;
    else if (typ == EVP_PKEY_EC && krzywaP256(k.get()))
        s->m_rodzaj = KeyKind::Ec;
    else
        return R::failure(
            QStringLiteral("klucz certyfikatu nie jest kluczem RSA (co najmniej 2048 bitów) ani kluczem EC P-256"));
    // An Authentication certificate may not sign KOD II; KSeF gives the Offline one non-repudiation alone.
    const uint32_t uzycie = X509_get_key_usage(x.get());
    if (uzycie != UINT32_MAX && !(uzycie & KU_NON_REPUDIATION))
        return R::failure(QStringLiteral("certyfikat nie jest certyfikatem KSeF typu Offline (jego klucz nie służy "
                                         "niezaprzeczalności, Non-Repudiation)"));
    s->m_nrSeryjny = numerSeryjny(x.get());
    s->m_od = dzienUtc(X509_get0_notBefore(x.get()));
    s->m_do = dzienUtc(X509_get0_notAfter(x.get()));
    s->m_klucz->klucz = std::move(k);
    return R(std::move(s));
}

Result<QByteArray> OfflineSigner::podpisz(const QByteArray& dane) const
{
    using R = Result<QByteArray>;
    struct ErrorQueueCleanup
    {
        ~ErrorQueueCleanup() { ERR_clear_error(); }
    } czysc;
    const auto nieudany = [] { return R::failure(QStringLiteral("nie można złożyć podpisu kluczem certyfikatu")); };
    Owned<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;
    if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha256(), nullptr, m_klucz->klucz.get()) != 1)
        return nieudany();
    if (m_rodzaj == KeyKind::Rsa &&
        (EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) != 1 ||
         EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, 32) != 1 || EVP_PKEY_CTX_set_rsa_mgf1_md(pctx, EVP_sha256()) != 1))
        return nieudany();
    const auto* wejscie = reinterpret_cast<const unsigned char*>(dane.constData());
    size_t dlugosc = 0;
    if (EVP_DigestSign(ctx.get(), nullptr, &dlugosc, wejscie, static_cast<size_t>(dane.size())) != 1)
        return nieudany();
    QByteArray podpis(static_cast<qsizetype>(dlugosc), '\0');
    auto* wyjscie = reinterpret_cast<unsigned char*>(podpis.data());
    if (EVP_DigestSign(ctx.get(), wyjscie, &dlugosc, wejscie, static_cast<size_t>(dane.size())) != 1)
        return nieudany();
    podpis.resize(static_cast<qsizetype>(dlugosc));
    if (m_rodzaj == KeyKind::Rsa)
        return podpis;
    // OpenSSL gives ECDSA as DER; KSeF recommends the fixed 64 bytes of r and s.
    const unsigned char* p = wyjscie;
    Owned<ECDSA_SIG> sig(d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(dlugosc)));
    if (!sig)
        return nieudany();
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(sig.get(), &r, &s);
    QByteArray rs(64, '\0');
    auto* cel = reinterpret_cast<unsigned char*>(rs.data());
    if (BN_bn2binpad(r, cel, 32) != 32 || BN_bn2binpad(s, cel + 32, 32) != 32)
        return nieudany();
    return rs;
}

} // namespace kovrel
