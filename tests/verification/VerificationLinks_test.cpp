// KOD I and the parts of KOD II exactly as the official document on QR codes builds them: its worked examples, the
// address of each environment, and the SHA-256 of the file's very bytes.
#include "TestSupport.h"
#include "verification/InvoiceFacts.h"
#include "verification/LoginContext.h"
#include "verification/VerificationLinks.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// This is the URL-safe Base64 form without padding: 43 characters give 32 bytes. The two hyphens
// belong to that alphabet; without Base64UrlEncoding the decoder would skip them and return a
// shorter hash.
const QByteArray kSkrotPrzykladu =
    QByteArray::fromBase64("UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE", QByteArray::Base64UrlEncoding);

QByteArray przyklad(const char* sciezka)
{
    return test::readFile(test::ksefExample(S("examples/") + S(sciezka)));
}

TEST(VerificationLinks, PrzykladyDokumentu)
{
    // A constant that did not decode to a full SHA-256 stops the test here, since the links below
    // would then differ for that reason alone.
    ASSERT_EQ(kSkrotPrzykladu.size(), 32);
    EXPECT_EQ(linkFaktury(0, S("1111111111"), QDate(2026, 2, 1), kSkrotPrzykladu),
              S("https://qr-test.ksef.mf.gov.pl/invoice/1111111111/01-02-2026/"
                "UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE"));
    // The signed part begins with the host name. The scheme belongs to the finished link only, so
    // adding it here would change the text that is signed.
    const QString czesc = podpisywanaCzescCertyfikatu(0, S("Nip"), S("1111111111"), S("1111111111"),
                                                      S("01F20A5D352AE590"), kSkrotPrzykladu);
    EXPECT_EQ(czesc, S("qr-test.ksef.mf.gov.pl/certificate/Nip/1111111111/1111111111/01F20A5D352AE590/"
                       "UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE"));
    // The document's signature, put after the signed part, gives its link.
    const QString podpis =
        S("mSkm_XmM9fq7PgAJwiL32L9ujhyguOEV48cDB0ncemD2r9TMGa3lr0iRoFk588agCi8QPsOuscUY1rZ7ff76STbGquO-"
          "gZtQys5_fHdf2HUfDqPqVTnUS6HknBu0zLkyf9ygoW7WbH06Ty_8BgQTlOmJFzNWSt9WZa7tAGuAE9JOooNps-"
          "KG2PYkkIP4q4jPMp3FKypAygHVnXtS0RDGgOxhhM7LWtFP7D-dWINbh5yXD8Lr-"
          "JVbeOpyQjHa6WmMYavCDQJ3X_Z-iS01LZu2s1B3xuOykl1h0sLObCdADrbxOONsXrvQa61Xt_"
          "rxyprVraj2Uf9pANQgR4-12HEcMw");
    // The signature goes in as raw bytes and must come out as the same URL-safe text without
    // padding. The standard alphabet could bring in a slash, which would split the path.
    EXPECT_EQ(linkCertyfikatu(czesc, QByteArray::fromBase64(podpis.toLatin1(), QByteArray::Base64UrlEncoding)),
              S("https://") + czesc + QLatin1Char('/') + podpis);
}

TEST(VerificationLinks, AdresySrodowiskZTabeliDokumentu)
{
    EXPECT_EQ(adresKodowQr(0), S("https://qr-test.ksef.mf.gov.pl"));
    EXPECT_EQ(adresKodowQr(1), S("https://qr-demo.ksef.mf.gov.pl"));
    EXPECT_EQ(adresKodowQr(2), S("https://qr.ksef.mf.gov.pl"));
    // A number outside 0 to 2 falls back to the test environment: 7 gives the address of 0, not
    // the production one.
    EXPECT_EQ(adresKodowQr(7), adresKodowQr(0));
    // Day and month keep two digits, day first: 2 January 2026 becomes 02-01-2026.
    EXPECT_TRUE(linkFaktury(2, S("1"), QDate(2026, 1, 2), kSkrotPrzykladu)
                    .startsWith(S("https://qr.ksef.mf.gov.pl/invoice/1/02-01-2026/")));
    EXPECT_TRUE(podpisywanaCzescCertyfikatu(1, S("Nip"), S("1"), S("1"), S("AB"), kSkrotPrzykladu)
                    .startsWith(S("qr-demo.ksef.mf.gov.pl/certificate/")));
}

TEST(VerificationLinks, KodIZBajtowPlikuFaktury)
{
    // The published file as it lies, CRLF line ends included.
    const QByteArray plik = przyklad("FA3/FA_3_Przyklad_01.xml");
    ASSERT_FALSE(plik.isEmpty());
    const auto f = InvoiceFacts::zPliku(plik);
    ASSERT_TRUE(f) << f.error().toStdString();
    EXPECT_EQ(f->nipSprzedawcy, S("9999999999"));
    EXPECT_EQ(f->dataWystawienia, QDate(2026, 2, 15));
    EXPECT_EQ(linkFaktury(0, f->nipSprzedawcy, f->dataWystawienia, f->skrot),
              S("https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/"
                "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA"));
    // Another byte, the same invoice: another code. The hash is never of a re-written file.
    QByteArray lf = plik;
    // Only the line ends change, so an XML parser sees the same invoice, yet each dropped carriage
    // return is a byte less for SHA-256. Code that evened out line ends before hashing would fail
    // one of the two hash comparisons.
    lf.replace("\r\n", "\n");
    const auto g = InvoiceFacts::zPliku(lf);
    ASSERT_TRUE(g);
    EXPECT_EQ(base64Url(g->skrot), S("Wq5_8-r8tXfLSG8ZA83mJXwMl4bR0Ig8t1EQPgvVeB0"));
    // FA(2) has the same places.
    const auto fa2 = InvoiceFacts::zPliku(przyklad("FA2/FA_2_Przyklad_04.xml"));
    ASSERT_TRUE(fa2) << fa2.error().toStdString();
    EXPECT_FALSE(fa2->nipSprzedawcy.isEmpty());
    EXPECT_TRUE(fa2->dataWystawienia.isValid());
}

TEST(VerificationLinks, PlikBezDanychKodu)
{
    const QByteArray plik = przyklad("FA3/FA_3_Przyklad_01.xml");
    // The altered rows work on their own copies, because replace changes its array in place. If
    // the searched text were not in the file, the row would stay a valid invoice and fail at
    // ASSERT_FALSE.
    const struct
    {
        QByteArray bajty;
        const char* blad;
    } przypadki[] = {
        {QByteArray("<Faktura><Podmiot1>"), "plik nie jest poprawnym plikiem XML faktury"},
        {QByteArray("<Potwierdzenie/>"), "plik nie jest poprawnym plikiem XML faktury"},
        {QByteArray(), "plik nie jest poprawnym plikiem XML faktury"},
        {QByteArray(plik).replace("<NIP>9999999999</NIP>", ""), "w pliku faktury brak NIP sprzedawcy (Podmiot1)"},
        {QByteArray(plik).replace("<P_1>2026-02-15</P_1>", "<P_1>15.02.2026</P_1>"),
         "w pliku faktury brak poprawnej daty wystawienia (P_1)"},
    };
    for (const auto& p : przypadki) {
        const auto f = InvoiceFacts::zPliku(p.bajty);
        // The error is read only once the result is known to hold no value. A row that parses
        // after all ends the whole test, and its expected message tells which one it was.
        ASSERT_FALSE(f) << p.blad;
        EXPECT_EQ(f.error(), S(p.blad));
    }
    // A prefix on the schema's namespace changes nothing; the buyer's NIP is not the seller's.
    const QByteArray z = "<f:Faktura xmlns:f=\"urn:x\"><f:Podmiot2><f:DaneIdentyfikacyjne><f:NIP>2</f:NIP>"
                         "</f:DaneIdentyfikacyjne></f:Podmiot2><f:Podmiot1><f:DaneIdentyfikacyjne><f:NIP>1</f:NIP>"
                         "</f:DaneIdentyfikacyjne></f:Podmiot1><f:Fa><f:P_1>2026-01-02</f:P_1></f:Fa></f:Faktura>";
    // The buyer's Podmiot2 stands before Podmiot1 in this text, so taking the first NIP met would
    // return 2. The element's path decides, not its place in the file.
    const auto f = InvoiceFacts::zPliku(z);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->nipSprzedawcy, S("1"));
    EXPECT_EQ(f->dataWystawienia, QDate(2026, 1, 2));
}

// A suffix of five digits makes an InternalId that keeps the whole key. A suffix of letters or of
// a single digit, as in 5265877635-ABC and 5265877635-1, is cut off and the bare NIP is used.
TEST(VerificationLinks, KontekstLogowaniaZKluczaNip)
{
    const struct
    {
        const char* klucz;
        const char* typ;
        const char* wartosc;
    } przypadki[] = {
        {"5265877635", "Nip", "5265877635"},
        {"5265877635-00001", "InternalId", "5265877635-00001"},
        {"5265877635-ABC", "Nip", "5265877635"},
        {"5265877635-1", "Nip", "5265877635"},
    };
    for (const auto& p : przypadki) {
        const LoginContext k = LoginContext::zKluczaNip(S(p.klucz));
        EXPECT_EQ(k.typ, S(p.typ)) << p.klucz;
        EXPECT_EQ(k.wartosc, S(p.wartosc)) << p.klucz;
    }
}

} // namespace
