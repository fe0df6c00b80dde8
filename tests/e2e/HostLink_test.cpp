// The road of one host operation, driven for real: the data module, the certificate hand-over, the command line
// and the host simulator in a temporary program folder.
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "ScriptedPrompter.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "certificates/CertificateLookup.h"
#include "data/DataModule.h"
#include "hostlink/HostRunner.h"
#include "hostlink/WaitObserver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace kovrel;

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

class OperationRoad : public ::testing::Test
{
protected:
    test::ProgramFolder folder{S("Program Holmo ł")};
    ScriptedPrompter prompter;
    std::unique_ptr<DataModule> dm;

    void SetUp() override
    {
        ASSERT_TRUE(folder.zainstalujSymulator()) << "host simulator not built";
        folder.utworzFoldery();
        sesja().srodowisko = 0;
        sesja().nip = sesja().nipPolecenia = S("5265877635");
        konfiguracja().prksef = 18;
        konfiguracja().ksefUs = 2;
        dm = std::make_unique<DataModule>();
        ustawDataModule(dm.get());
        ASSERT_TRUE(dm->otworzBaze());
        ASSERT_TRUE(dm->otworzBazeHolmo());
    }
    void TearDown() override { ustawDataModule(nullptr); }

    void dodajCertyfikat(int rodzaj, const QString& haslo, const QVariant& crt, const QVariant& pkey,
                         int srodowisko = 0, int sposob = 0)
    {
        ASSERT_TRUE(dm->FDConnection1.exec(
            S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_haslo, ce_modul, ce_usmodul, "
              "ce_crt, ce_pkey) values (:nip, :mod, :rodzaj, :sposob, 'c', :haslo, 18, 2, :crt, :pkey)"),
            {{S(":nip"), sesja().nip}, {S(":mod"), srodowisko}, {S(":rodzaj"), rodzaj}, {S(":sposob"), sposob},
             {S(":haslo"), haslo}, {S(":crt"), crt}, {S(":pkey"), pkey}}));
    }

    // Arguments of every call the simulator logged.
    QList<QStringList> wywolania() const
    {
        QList<QStringList> wynik;
        const QList<QByteArray> linie = folder.czytaj(S("holmo-log.txt")).split('\n');
        for (const QByteArray& l : linie) {
            const qsizetype start = l.indexOf('[');
            if (start < 0)
                continue;
            QStringList args;
            for (const auto& v : QJsonDocument::fromJson(l.mid(start)).array())
                args << v.toString();
            wynik << args;
        }
        return wynik;
    }
};

TEST_F(OperationRoad, BrakRekorduToOstrzezenieIBezUruchomienia)
{
    EXPECT_FALSE(wykonajOperacje(1));
    ASSERT_EQ(prompter.wywolania().size(), 1);
    EXPECT_EQ(prompter.wywolania()[0].tresc, S("Brak certyfikatu uwierzytelniającego. Działanie przerwane."));
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    EXPECT_FALSE(wykonajOperacje(6));
    EXPECT_EQ(prompter.wywolania().last().tresc, S("Brak certyfikatu weryfikacyjnego. Działanie przerwane."));
    EXPECT_TRUE(wywolania().isEmpty());
}

TEST_F(OperationRoad, LiniaPolecenTakJakOdebralGospodarz)
{
    dodajCertyfikat(0, S(""), QByteArray("C"), QByteArray("K"));
    const QString przed = QDir::currentPath();
    ASSERT_TRUE(wykonajOperacje(4));
    EXPECT_EQ(QDir::currentPath(), przed);
    ASSERT_EQ(wywolania().size(), 1);
    // An empty password leaves no argument behind, exactly as on Windows.
    EXPECT_EQ(wywolania()[0], (QStringList{S("pQr5310"), S("0"), S("5265877635"), S("18"), S("2"), S("4")}));

    dm->FDConnection1.exec(S("delete from cer"));
    dodajCertyfikat(0, S("ab cd"), QByteArray("C"), QByteArray("K"));
    dodajCertyfikat(1, S("w"), QByteArray("C"), QByteArray("K"));
    ASSERT_TRUE(wykonajOperacje(1));
    EXPECT_EQ(wywolania()[1], (QStringList{S("pQr5310"), S("0"), S("5265877635"), S("18"), S("2"), S("1"), S("ab"),
                                           S("cd")}));
    ASSERT_TRUE(wykonajOperacje(6)); // verification only: the authentication password stays empty
    EXPECT_EQ(wywolania()[2].mid(5), (QStringList{S("6"), S("w")}));
}

TEST_F(OperationRoad, NieudaneUruchomieniePrzywracaFolderBiezacy)
{
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    QFile::remove(folder.plik(S("holmo.exe")));
    const QString przed = QDir::currentPath();
    EXPECT_FALSE(wykonajOperacje(4));
    EXPECT_EQ(QDir::currentPath(), przed);
    EXPECT_TRUE(prompter.wywolania().isEmpty());
}

TEST_F(OperationRoad, PrzekazanieNajstarszegoRekorduZBlobami)
{
    const QByteArray crt("\x00\x01-----BEGIN CERTIFICATE-----\xff", 32);
    dodajCertyfikat(0, S("pierwszy"), crt, QVariant());
    dodajCertyfikat(0, S("drugi"), QByteArray("inny"), QByteArray("klucz"));
    dodajCertyfikat(0, S("inne środowisko"), QByteArray("X"), QByteArray("Y"), 2);
    // A stale row for the same address is replaced, rows of other addresses stay.
    dm->FDConnHolmo.exec(S("insert into c (mod, us, nip, prg, cr) values (0, 2, '5265877635', 18, x'00'), "
                           "(0, 9, '5265877635', 18, x'01')"));
    ASSERT_TRUE(przygotujCertyfikat(CertificatePurpose::Uwierzytelnienie));
    EXPECT_EQ(haslaKluczy().uwierzytelniajace, S("pierwszy"));
    auto r = dm->FDConnHolmo.query(S("select cr, pk, us from c where us=2"));
    ASSERT_EQ(r->rowCount(), 1);
    EXPECT_EQ(r->value(0, S("cr")).toByteArray(), crt);
    EXPECT_FALSE(r->value(0, S("pk")).isValid()); // a key that was never loaded stays NULL
    EXPECT_EQ(dm->FDConnHolmo.query(S("select count(*) from c"))->value(0, 0).toInt(), 2);

    // The token method finds only token records and writes nothing to the host.
    sesja().sposobUwierzytelnienia = 1;
    dm->FDConnHolmo.exec(S("delete from c"));
    EXPECT_FALSE(przygotujCertyfikat(CertificatePurpose::Uwierzytelnienie));
    dodajCertyfikat(0, S("token"), QVariant(), QVariant(), 0, 1);
    EXPECT_TRUE(przygotujCertyfikat(CertificatePurpose::Uwierzytelnienie));
    EXPECT_EQ(haslaKluczy().uwierzytelniajace, S("token"));
    EXPECT_EQ(dm->FDConnHolmo.query(S("select count(*) from c"))->value(0, 0).toInt(), 0);
}

TEST_F(OperationRoad, ZapisCzekaNaBlokadeGospodarza)
{
    // The host holds a write lock on its database for a while: a statement of ours waits instead of failing.
    QProcess holmo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("HOLMO_FAULT"), S("lock 2500"));
    holmo.setProcessEnvironment(env);
    holmo.start(folder.plik(S("holmo.exe")), {S("pQr5310"), S("0"), sesja().nip, S("18"), S("2"), S("4")});
    ASSERT_TRUE(holmo.waitForStarted());
    // The host logs its call and then takes the lock at once. Watching the log keeps this test from competing
    // for the lock itself.
    for (int i = 0; i < 500 && !QFile::exists(folder.plik(S("holmo-log.txt"))); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(folder.plik(S("holmo-log.txt"))));
    QThread::msleep(500);
    dm->ustawOpcje(OptionTable::Holmo, S("klucz"), S("wartość"));
    EXPECT_EQ(dm->czytajOpcje(OptionTable::Holmo, S("klucz")), S("wartość"));
    holmo.waitForFinished(10000);
}

// While a run is waited for, the window keeps handling timers; a second operation started from one must not run.
class NestedCall : public WaitObserver
{
public:
    bool wynik = true;
    int proby = 0;
    void rozpoczeto(const QString&) override {}
    void czekam() override
    {
        if (proby++ == 0)
            wynik = wykonajOperacje(4);
    }
    void zakonczono() override {}
};

TEST_F(OperationRoad, DrugaOperacjaNieRuszaPodczasPierwszej)
{
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    folder.zapisz(S("holmo-fault.txt"), "sleep 1\n");
    NestedCall obserwator;
    ustawObserwatoraOczekiwania(&obserwator);
    EXPECT_TRUE(wykonajOperacje(4));
    ustawObserwatoraOczekiwania(nullptr);
    EXPECT_GT(obserwator.proby, 0);
    EXPECT_FALSE(obserwator.wynik);
    EXPECT_EQ(wywolania().size(), 1);
}

TEST_F(OperationRoad, NipZApostrofem)
{
    sesja().nip = S("52'65");
    dodajCertyfikat(0, S("h"), QByteArray("C"), QByteArray("K"));
    EXPECT_TRUE(przygotujCertyfikat(CertificatePurpose::Uwierzytelnienie));
    EXPECT_EQ(dm->FDConnHolmo.query(S("select nip from c"))->text(0, S("nip")), S("52'65"));
}

} // namespace
