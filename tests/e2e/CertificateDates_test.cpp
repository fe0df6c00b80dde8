// Saving a certificate record and having the host read its certificate, with the real host simulator.
#include "HostLock.h"
#include "HostRoadFixture.h"
#include "OwnDatabaseCheck.h"
#include "RecordingWaitObserver.h"
#include "TestCertificate.h"
#include "TestSupport.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "hostlink/CertificateDates.h"
#include "hostlink/HostRunner.h"
#include "hostlink/WaitObserver.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

class CertificateDatesTest : public test::HostRoadFixture
{
protected:
    CertificateDatesTest() : HostRoadFixture(1, true) {}

    test::RecordingWaitObserver oczekiwanie{test::RecordingWaitObserver::Uninstalled{}};
    // The two differ in serial number and in validity, so a mix-up of records shows: the first is
    // valid now and its 0x3A07 is stored as 3A07, the second has expired and its 0x0B is stored
    // with the leading zero.
    const test::TestCertificate certyfikat{0x3A07, -10, 365};
    const test::TestCertificate drugi{0x0B, -400, -2};

    void SetUp() override
    {
        HostRoadFixture::SetUp();
        ustawObserwatoraOczekiwania(&oczekiwanie);
    }
    void TearDown() override { ustawObserwatoraOczekiwania(nullptr); }

    // Answers the record's index, or 0 when nothing was saved. The same call adds and changes: a
    // record fresh from rekord gets a new index, one with idx set is updated, and empty crt and
    // key leave the stored ones in place.
    int zapisz(const CertificateEntry& wpis, const QByteArray& crt, const QByteArray& key)
    {
        return zapiszCertyfikat(*host, wpis, crt, key);
    }
    static CertificateEntry rekord(int srodowisko, int rodzaj, const QString& haslo)
    {
        CertificateEntry r;
        r.nip = sesja().nip;
        r.srodowisko = srodowisko;
        r.rodzaj = rodzaj;
        r.nazwa = S("firmowy");
        r.modul = 18;
        r.uzytkownik = 2;
        r.plikCertyfikatu = S("a.crt");
        r.plikKlucza = S("a.key");
        r.haslo = haslo;
        return r;
    }
    db::Rows cer(int idx)
    {
        auto r = wlasna.query(S("select * from cer where ce_idx=:i"), {{S(":i"), idx}});
        return r ? r.value() : db::Rows();
    }
};

TEST_F(CertificateDatesTest, ZapisanyRekordDostajeNumerIDatySwojegoCertyfikatu)
{
    const int id = zapisz(rekord(1, 0, S("tajne hasło")), certyfikat.certPem(),
                          certyfikat.keyBytes(test::TestCertificate::Pkcs8Pem, "tajne hasło"));
    ASSERT_EQ(id, 1);
    const db::Rows r = cer(id);
    EXPECT_EQ(r.text(0, S("ce_nrsercrt")), S("3A07"));
    EXPECT_EQ(r.text(0, S("ce_od")), iso(certyfikat.waznyOd()));
    EXPECT_EQ(r.text(0, S("ce_do")), iso(certyfikat.waznyDo()));
    EXPECT_EQ(r.value(0, S("ce_arch")).toInt(), 0);
    EXPECT_TRUE(prompter.wywolania().isEmpty());
    // Operation 5 with the record's password; the wait was shown.
    ASSERT_EQ(folder.wywolaniaGospodarza().size(), 1);
    // mid(1) drops the first entry of the recorded call. The password holds a blank and so arrives
    // as two arguments.
    EXPECT_EQ(folder.wywolaniaGospodarza()[0].mid(1),
              (QStringList{S("1"), S("5265877635"), S("18"), S("2"), S("5"), S("tajne"), S("hasło")}));
    EXPECT_EQ(oczekiwanie.opisy.size(), 1);

    // A verification record is read by operation 6 from "cw", with no authentication record needed.
    ASSERT_TRUE(wlasna.exec(S("delete from cer")));
    const int wer = zapisz(rekord(1, 1, S("w")), drugi.certDer(), drugi.keyBytes(test::TestCertificate::Pkcs8Der, "w"));
    EXPECT_EQ(cer(wer).text(0, S("ce_nrsercrt")), S("0B"));
    EXPECT_EQ(cer(wer).value(0, S("ce_arch")).toInt(), 1); // expired
    // In the call checked above the operation 5 was the sixth entry, at index 5, so mid(5) leaves
    // the operation and the password.
    EXPECT_EQ(folder.wywolaniaGospodarza().last().mid(5), (QStringList{S("6"), S("w")}));
}

TEST_F(CertificateDatesTest, RekordInnegoSrodowiskaNieDostajeDanychCudzegoCertyfikatu)
{
    // The session's environment already has its record, with another certificate.
    ASSERT_TRUE(zapisz(rekord(1, 0, S("a")), drugi.certPem(), drugi.keyBytes(test::TestCertificate::Pkcs8Pem, "a")));
    const int id =
        zapisz(rekord(2, 0, S("b")), certyfikat.certPem(), certyfikat.keyBytes(test::TestCertificate::Pkcs8Pem, "b"));
    EXPECT_EQ(cer(id).text(0, S("ce_nrsercrt")), S("3A07"));
    EXPECT_EQ(cer(id).text(0, S("ce_do")), iso(certyfikat.waznyDo()));
    EXPECT_EQ(cer(1).text(0, S("ce_nrsercrt")), S("0B"));
    EXPECT_EQ(folder.wywolaniaGospodarza().last().mid(5), (QStringList{S("5"), S("b")}));
    // The session's operations still hand over the session's own record; it has expired, and the user chooses to go
    // on when asked.
    prompter.setNextAnswer(PrzyciskTak);
    ASSERT_TRUE(host->wykonajOperacje(4));
    ASSERT_EQ(prompter.wywolania(S("pytanie")).size(), 1);
    EXPECT_EQ(folder.wywolaniaGospodarza().last().mid(5), (QStringList{S("4"), S("a")}));
    auto c = holmo.query(S("select cr from c"));
    ASSERT_EQ(c->rowCount(), 1);
    EXPECT_EQ(c->value(0, 0).toByteArray(), drugi.certPem());
}

TEST_F(CertificateDatesTest, ZleHasloZostawiaDanePusteARekordBezZmian)
{
    const QByteArray klucz = certyfikat.keyBytes(test::TestCertificate::TraditionalPem, "dobre");
    // A key that its password does not open does not stop the save: the record gets its index, and
    // key, certificate and password are kept just as given.
    const int id = zapisz(rekord(1, 0, S("złe")), certyfikat.certPem(), klucz);
    ASSERT_EQ(id, 1);
    const db::Rows r = cer(id);
    // ce_arch is empty too and not 0, so a certificate that was never read can be told from one
    // that is valid.
    for (const char* k : {"ce_nrsercrt", "ce_od", "ce_do", "ce_arch"})
        EXPECT_TRUE(r.text(0, QLatin1String(k)).isEmpty()) << k;
    EXPECT_EQ(r.text(0, S("ce_haslo")), S("złe"));
    EXPECT_EQ(r.value(0, S("ce_pkey")).toByteArray(), klucz);
    EXPECT_EQ(r.value(0, S("ce_crt")).toByteArray(), certyfikat.certPem());
    // The user learns that the host read nothing.
    ASSERT_EQ(prompter.wywolania().size(), 1);
    EXPECT_EQ(prompter.wywolania()[0].tresc, kNieOdczytanoCertyfikatu);
}

// The host failing while it reads the certificate of a record that has its data already: the record keeps its
// serial number and dates, whole, and the user is told why; the own database stays sound, its secrets encrypted;
// once the host works, the next save reads the certificate again.
struct HostFailure
{
    const char* nazwa;
    const char* blad;     // the fault mode; "lock": the database held by another program past the wait
    bool zleHaslo;        // the record saved again with a password and a key file the host cannot read
    const char* rodzaj;   // the prompter's call that tells the user
    const char* poczatek; // how its message begins
};

// CertificateDatesTest already is a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class CertificateDatesFailure : public CertificateDatesTest, public ::testing::WithParamInterface<HostFailure>
{
};

TEST_P(CertificateDatesFailure, RekordZachowujeDaneACalyKomunikatMowiDlaczego)
{
    const HostFailure& p = GetParam();
    const QByteArray klucz = certyfikat.keyBytes(test::TestCertificate::Pkcs8Pem, "tajne hasło");
    CertificateEntry wpis = rekord(1, 0, S("tajne hasło"));
    const int id = zapisz(wpis, certyfikat.certPem(), klucz);
    ASSERT_EQ(id, 1);
    ASSERT_EQ(cer(id).text(0, S("ce_nrsercrt")), S("3A07"));
    prompter.wyczysc();

    test::HostLock blokada(folder);
    if (QByteArray(p.blad) == "lock")
        ASSERT_TRUE(blokada.zablokuj());
    else if (*p.blad)
        folder.zapisz(S("holmo-fault.txt"), QByteArray(p.blad) + '\n');
    wpis.idx = id;
    if (p.zleHaslo)
        wpis.haslo = S("złe hasło");
    EXPECT_EQ(zapisz(wpis, QByteArray(), p.zleHaslo ? QByteArray("nie klucz") : QByteArray()), id);
    blokada.zwolnij();

    const db::Rows r = cer(id);
    EXPECT_EQ(r.text(0, S("ce_nrsercrt")), S("3A07"));
    EXPECT_EQ(r.text(0, S("ce_od")), iso(certyfikat.waznyOd()));
    EXPECT_EQ(r.text(0, S("ce_do")), iso(certyfikat.waznyDo()));
    EXPECT_EQ(r.value(0, S("ce_arch")).toInt(), 0);
    EXPECT_EQ(r.value(0, S("ce_pkey")).toByteArray(), klucz);
    // An edit the host could not read is not kept: the record goes on with the password that opens its key.
    EXPECT_EQ(r.text(0, S("ce_haslo")), S("tajne hasło"));
    ASSERT_EQ(prompter.wywolania().size(), 1);
    EXPECT_EQ(prompter.wywolania()[0].rodzaj, QString::fromUtf8(p.rodzaj));
    EXPECT_TRUE(prompter.wywolania()[0].tresc.startsWith(QString::fromUtf8(p.poczatek)))
        << prompter.wywolania()[0].tresc.toStdString();
    EXPECT_EQ(test::bladBazyWlasnej(folder.plik(S("dane/norvankf.sdb")), ustawienia().hasloBazy.toUtf8(),
                                    {QByteArray("tajne hasło"), klucz, QByteArray("złe hasło")}),
              QString());

    // A following save with the host working reads the certificate again.
    QFile::remove(folder.plik(S("holmo-fault.txt")));
    prompter.wyczysc();
    wpis.haslo = S("tajne hasło");
    ASSERT_TRUE(wlasna.exec(S("update cer set ce_nrsercrt='' where ce_idx=1")));
    EXPECT_EQ(zapisz(wpis, QByteArray(), QByteArray()), id);
    EXPECT_EQ(cer(id).text(0, S("ce_nrsercrt")), S("3A07"));
    EXPECT_TRUE(prompter.wywolania().isEmpty());
}

// Three cases end in the same message; only the locked database is reported as an error with a
// text of its own, since there the certificate cannot be handed over at all.
INSTANTIATE_TEST_SUITE_P(
    Gospodarz, CertificateDatesFailure,
    ::testing::Values(HostFailure{"awaria", "crash", false, "komunikat", "UWAGA\rProgram Holmo nie podał"},
                      HostFailure{"koniec_bez_wyniku", "exit", false, "komunikat", "UWAGA\rProgram Holmo nie podał"},
                      HostFailure{"zle_haslo", "", true, "komunikat", "UWAGA\rProgram Holmo nie podał"},
                      HostFailure{"baza_zablokowana", "lock", false, "blad",
                                  "Nie można przekazać certyfikatu programowi Holmo: baza jest zajęta przez inny "
                                  "program"}),
    [](const ::testing::TestParamInfo<HostFailure>& i) { return std::string(i.param.nazwa); });

TEST_F(CertificateDatesTest, NieudanyZapisOstrzegaINieUruchamiaGospodarza)
{
    // The trigger makes each insert into cer fail, so saving gives 0. With no record there is
    // nothing to read, and the host must not be called.
    ASSERT_TRUE(wlasna.exec(S("create trigger nie before insert on cer begin select raise(abort, 'x'); end")));
    EXPECT_EQ(zapisz(rekord(1, 0, S("a")), QByteArray("C"), QByteArray("K")), 0);
    ASSERT_EQ(prompter.wywolania().size(), 1);
    EXPECT_EQ(prompter.wywolania()[0].tytul, S("OSTRZEŻENIE"));
    EXPECT_EQ(prompter.wywolania()[0].tresc, S("UWAGA\rWystąpił problem wpisu do bazy. Proszę ponowić wpis."));
    EXPECT_TRUE(folder.wywolaniaGospodarza().isEmpty());
}

TEST_F(CertificateDatesTest, GospodarzaNieMaRekordZostajeJakByl)
{
    ASSERT_TRUE(
        zapisz(rekord(1, 0, S("a")), certyfikat.certPem(), certyfikat.keyBytes(test::TestCertificate::Pkcs8Pem, "a")));
    QFile::remove(folder.plik(S("holmo.exe")));
    // Called directly, without a save: with the host's program gone it must leave the existing
    // data alone instead of blanking it.
    aktualizujDatyCertyfikatu(*host, 1, 0);
    EXPECT_EQ(cer(1).text(0, S("ce_nrsercrt")), S("3A07"));
    EXPECT_EQ(cer(1).text(0, S("ce_od")), iso(certyfikat.waznyOd()));
}

} // namespace
