// The codes of "Wydruk offline": KOD I of the file's bytes, and KOD II signed with the verification record's key,
// the signature checked by the openssl program itself with the certificate's public key; and every reason to
// refuse, each with its warning.
#include "OfflineCodeCheck.h"
#include "TestCertificate.h"
#include "TestSupport.h"
#include "documents/OfflineCodes.h"
#include "verification/VerificationLinks.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::czesciKoduII;
using kovrel::test::opensslPotwierdza;
using kovrel::test::S;
using kovrel::test::TestCertificate;

namespace {

const QString kKodI = S("https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/"
                        "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA");
// The same digest as at the end of kKodI. The signed part of KOD II ends with it too, so the tests
// append it to the expected text for either host.
const QString kSkrot = S("X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA");

// Returns the raw bytes, read anew on each call. The digest depends on every byte, so the file
// must not be re-encoded; a row that needs a damaged invoice changes its own copy.
QByteArray faktura()
{
    return test::readFile(test::ksefExample(S("examples/FA3/FA_3_Przyklad_01.xml")));
}

// Builds a record that agrees with the certificate on its dates. The key and the password come
// separately, so a caller can pair the certificate with a key or password that does not fit. The
// field sposob keeps its default, which przygotuj takes as a certificate record.
CertificateRecord rekordZ(const TestCertificate& c, const QByteArray& klucz, const char* haslo)
{
    CertificateRecord r;
    r.haslo = S(haslo);
    r.certyfikat = c.certPem();
    r.klucz = klucz;
    // Deliberately not a number, so a link built from this field would fail the comparison.
    r.nrSeryjny = S("to, co odczytał gospodarz");
    r.waznyOd = c.waznyOd().toString(Qt::ISODate);
    r.waznyDo = c.waznyDo().toString(Qt::ISODate);
    return r;
}

// Each row issues its own certificate, stores the key in one file form and runs the whole path
// from record to signed link. The key's form must not change the outcome, only its type does.
TEST(OfflineCodes, KodIIPodpisanyKluczemRsaIEcPotwierdzaOpenssl)
{
    const QDate dzis = QDate::currentDate();
    const struct
    {
        TestCertificate::KeyType typ;
        TestCertificate::KeyForm forma;
        bool rsa;
        // In bytes: an RSA signature is as long as the modulus, 2048 / 8 = 256. For P-256 it is
        // the two 32-byte numbers side by side, 64 in all, not the DER form, whose length varies.
        int dlugoscPodpisu;
    } przypadki[] = {
        {TestCertificate::Rsa2048, TestCertificate::Pkcs8Pem, true, 256},
        {TestCertificate::Rsa2048, TestCertificate::TraditionalPem, true, 256},
        {TestCertificate::EcP256, TestCertificate::Pkcs8Pem, false, 64},
        {TestCertificate::EcP256, TestCertificate::Pkcs8Der, false, 64},
        {TestCertificate::EcP256, TestCertificate::TraditionalPem, false, 64},
    };
    for (const auto& p : przypadki) {
        // Key type in the tens, key form in the units: type 2 with form 1 would show as 21.
        SCOPED_TRACE(int(p.typ) * 10 + int(p.forma));
        // KSeF gives an Offline certificate's key non-repudiation.
        const TestCertificate c(0x01F20A5D352AE590L, -10, 300, p.typ, "critical,nonRepudiation");
        // One password goes both to keyBytes and into the record. It holds a blank and Polish
        // letters, so both sides must turn it into the same bytes.
        const auto kody = OfflineCodes::przygotuj(
            faktura(), rekordZ(c, c.keyBytes(p.forma, "hasło offline"), "hasło offline"), 0, S("5265877635"), dzis);
        ASSERT_TRUE(kody) << kody.error().toStdString();
        EXPECT_EQ(kody->kodI, kKodI);
        // The serial number is the certificate's own, not the text the record keeps.
        EXPECT_EQ(kody->nrSeryjny, S("01F20A5D352AE590"));
        const auto [czesc, podpis] = czesciKoduII(kody->kodII);
        EXPECT_TRUE(kody->kodII.startsWith(S("https://qr-test.ksef.mf.gov.pl/certificate/")));
        EXPECT_EQ(czesc, S("qr-test.ksef.mf.gov.pl/certificate/Nip/5265877635/9999999999/01F20A5D352AE590/") + kSkrot);
        EXPECT_EQ(podpis.size(), p.dlugoscPodpisu);
        EXPECT_TRUE(opensslPotwierdza(c.certPem(), czesc.toUtf8(), podpis, p.rsa));
        // The check is a real one: another link does not pass with this signature.
        EXPECT_FALSE(
            opensslPotwierdza(c.certPem(), czesc.toUtf8().replace("Nip/5265877635", "Nip/5265877636"), podpis, p.rsa));
    }
}

// Environment 2 changes the host in both codes, and an identifier with a suffix after the NIP,
// 5265877635-00001, is written under InternalId instead of Nip.
TEST(OfflineCodes, KontekstIdentyfikatoraWewnetrznegoIInneSrodowisko)
{
    const TestCertificate c(0x3A07, -10, 300);
    const auto kody = OfflineCodes::przygotuj(faktura(), rekordZ(c, c.keyBytes(TestCertificate::Pkcs8Pem, "x"), "x"), 2,
                                              S("5265877635-00001"), QDate::currentDate());
    ASSERT_TRUE(kody) << kody.error().toStdString();
    EXPECT_TRUE(kody->kodI.startsWith(S("https://qr.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/")));
    const auto [czesc, podpis] = czesciKoduII(kody->kodII);
    EXPECT_EQ(czesc, S("qr.ksef.mf.gov.pl/certificate/InternalId/5265877635-00001/9999999999/3A07/") + kSkrot);
    EXPECT_TRUE(opensslPotwierdza(c.certPem(), czesc.toUtf8(), podpis, false));
}

// Most rows start from a record that signs and spoil one thing, so the warning can come only from
// that change.
TEST(OfflineCodes, PowodyOdmowyZOstrzezeniem)
{
    const QDate dzis = QDate::currentDate();
    // The usage is not marked critical here, unlike in the signing test; it has to be accepted
    // both ways.
    const TestCertificate c(0x3A07, -10, 300, TestCertificate::EcP256, "nonRepudiation");
    // Valid for the same days as c, so when its key is put into c's record only the mismatch is
    // left to refuse.
    const TestCertificate inny(0x3A08, -10, 300);
    const TestCertificate rsa1024(0x10, -10, 300, TestCertificate::Rsa1024);
    const TestCertificate p384(0x11, -10, 300, TestCertificate::EcP384);
    const TestCertificate uwierzytelniajacy(0x12, -10, 300, TestCertificate::EcP256, "digitalSignature");
    const TestCertificate przeterminowany(0x13, -400, -2);
    const QByteArray klucz = c.keyBytes(TestCertificate::Pkcs8Pem, "dobre");
    const CertificateRecord dobry = rekordZ(c, klucz, "dobre");
    // Changes a copy and leaves dobry as it was for the other rows and for the signing at the end.
    auto zmieniony = [&](auto zmiana) {
        CertificateRecord r = dobry;
        zmiana(r);
        return std::optional<CertificateRecord>(r);
    };
    // Shared by three cases: no record, a record with sposob 1, and one without certificate bytes.
    // A record that lacks only the key gets its own reason through uzycie.
    const QString brak = S("Brak certyfikatu weryfikacyjnego. Działanie przerwane.\rWydruk offline podpisuje drugi "
                           "kod QR (KOD II) certyfikatem KSeF typu Offline, zapisanym z przeznaczeniem "
                           "\"weryfikacja\".\rCertyfikat dodasz przyciskiem \"Certyfikacje\" u góry okna.");
    auto uzycie = [](const char* powod) {
        return S("UWAGA!\rNie można użyć certyfikatu weryfikacyjnego: %1. Działanie przerwane.").arg(S(powod));
    };
    const struct
    {
        // More than a label: the loop clears the dates of the row whose name starts with "bez
        // dat". Under another name that row would keep its dates and no longer test the
        // certificate's own.
        const char* nazwa;
        std::optional<CertificateRecord> rekord;
        QByteArray plik;
        // Empty means that only the fixed start of the warning is compared.
        QString ostrzezenie;
    } przypadki[] = {
        {"brak rekordu", std::nullopt, faktura(), brak},
        {"rekord tokenu", zmieniony([](CertificateRecord& r) { r.sposob = 1; }), faktura(), brak},
        {"rekord bez plików", zmieniony([](CertificateRecord& r) { r.certyfikat.clear(); }), faktura(), brak},
        {"wygasł wczoraj", zmieniony([&](CertificateRecord& r) { r.waznyDo = dzis.addDays(-1).toString(Qt::ISODate); }),
         faktura(),
         S("UWAGA!\rCertyfikat weryfikacyjny wygasł %1: faktury offline nie można nim podpisać. Działanie przerwane.")
             .arg(dzis.addDays(-1).toString(S("dd.MM.yyyy")))},
        {"jeszcze nieważny",
         zmieniony([&](CertificateRecord& r) { r.waznyOd = dzis.addDays(2).toString(Qt::ISODate); }), faktura(),
         S("UWAGA!\rCertyfikat weryfikacyjny jest ważny dopiero od %1. Działanie przerwane.")
             .arg(dzis.addDays(2).toString(S("dd.MM.yyyy")))},
        {"bez dat, certyfikat przeterminowany",
         rekordZ(przeterminowany, przeterminowany.keyBytes(TestCertificate::Pkcs8Pem, "p"), "p"),
         faktura(),
         {}},
        {"złe hasło", zmieniony([](CertificateRecord& r) { r.haslo = S("złe"); }), faktura(),
         uzycie("hasło klucza prywatnego jest błędne")},
        {"złe hasło klucza DER", zmieniony([&](CertificateRecord& r) {
             // DER has no PEM header to show that the key is encrypted, yet a wrong password must
             // still be told apart from an unreadable file.
             r.klucz = c.keyBytes(TestCertificate::Pkcs8Der, "dobre");
             r.haslo = S("złe");
         }),
         faktura(), uzycie("hasło klucza prywatnego jest błędne")},
        {"klucz innego certyfikatu",
         zmieniony([&](CertificateRecord& r) { r.klucz = inny.keyBytes(TestCertificate::Pkcs8Pem, "dobre"); }),
         faktura(), uzycie("klucz prywatny nie należy do tego certyfikatu")},
        {"nieczytelny klucz", zmieniony([](CertificateRecord& r) { r.klucz = "to nie klucz"; }), faktura(),
         uzycie("plik klucza prywatnego jest nieczytelny")},
        {"brak klucza", zmieniony([](CertificateRecord& r) { r.klucz.clear(); }), faktura(),
         uzycie("brak pliku klucza prywatnego")},
        {"nieczytelny certyfikat", zmieniony([](CertificateRecord& r) { r.certyfikat = "C"; }), faktura(),
         uzycie("plik certyfikatu jest nieczytelny")},
        {"RSA 1024", rekordZ(rsa1024, rsa1024.keyBytes(TestCertificate::Pkcs8Pem, "r"), "r"), faktura(),
         uzycie("klucz certyfikatu nie jest kluczem RSA (co najmniej 2048 bitów) ani kluczem EC P-256")},
        {"EC P-384", rekordZ(p384, p384.keyBytes(TestCertificate::Pkcs8Pem, "r"), "r"), faktura(),
         uzycie("klucz certyfikatu nie jest kluczem RSA (co najmniej 2048 bitów) ani kluczem EC P-256")},
        {"certyfikat uwierzytelniający",
         rekordZ(uwierzytelniajacy, uwierzytelniajacy.keyBytes(TestCertificate::Pkcs8Pem, "u"), "u"), faktura(),
         uzycie("certyfikat nie jest certyfikatem KSeF typu Offline (jego klucz nie służy niezaprzeczalności, "
                "Non-Repudiation)")},
        {"plik bez NIP sprzedawcy", dobry, faktura().replace("<NIP>9999999999</NIP>", ""),
         S("UWAGA!\rNie można przygotować kodów weryfikacyjnych: w pliku faktury brak NIP sprzedawcy (Podmiot1). "
           "Działanie przerwane.")},
        {"nie faktura", dobry, QByteArray("<Potwierdzenie/>"),
         S("UWAGA!\rNie można przygotować kodów weryfikacyjnych: plik nie jest poprawnym plikiem XML faktury. "
           "Działanie przerwane.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A copy, because the row is const and its dates may have to be cleared.
        auto rekord = p.rekord;
        // The record the host never read is judged by its certificate's own last day.
        if (QLatin1String(p.nazwa).startsWith(QLatin1String("bez dat"))) {
            // With both dates gone, the refusal must come from the certificate, which ended two
            // days ago.
            rekord->waznyOd.clear();
            rekord->waznyDo.clear();
        }
        const auto kody = OfflineCodes::przygotuj(p.plik, rekord, 0, S("5265877635"), dzis);
        // Stops here on success, since the checks below read the error, which only a refusal has.
        ASSERT_FALSE(kody);
        if (p.ostrzezenie.isEmpty())
            EXPECT_TRUE(kody.error().startsWith(S("UWAGA!\rCertyfikat weryfikacyjny wygasł ")))
                << kody.error().toStdString();
        else
            EXPECT_EQ(kody.error(), p.ostrzezenie);
    }
    // The record as it was signs.
    EXPECT_TRUE(OfflineCodes::przygotuj(faktura(), dobry, 0, S("5265877635"), dzis));
}

} // namespace
