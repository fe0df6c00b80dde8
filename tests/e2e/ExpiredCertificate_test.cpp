// A KSeF action started with an expired authentication record asks first, once per action: only "Tak" runs the
// host, and an action the user does not go on with leaves no request behind. Driven with the host simulator.
#include "HostRoadFixture.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "hostlink/HostAction.h"
#include "hostlink/OutgoingSend.h"
#include "protocol/HostProtocol.h"

#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

const QDate kDzis(2026, 3, 15);

class ExpiredCertificate : public test::HostRoadFixture
{
protected:
    ExpiredCertificate() : HostRoadFixture(0, false) {}

    FixedClock zegarTestu{kDzis};

    void SetUp() override
    {
        HostRoadFixture::SetUp();
        ustawZegar(&zegarTestu);
    }
    void TearDown() override { ustawZegar(nullptr); }

    // The session's authentication record, valid until `dni` days from today (none: never read by the host).
    void dodajRekord(std::optional<int> dni, int rodzaj = 0)
    {
        ASSERT_TRUE(wlasna.exec(
            S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_haslo, ce_modul, ce_usmodul, "
              "ce_crt, ce_pkey, ce_od, ce_do) values (:nip, 0, :rodzaj, 0, 'c', 'h', 18, 2, 'C', 'K', :od, :do)"),
            {{S(":nip"), sesja().nip},
             {S(":rodzaj"), rodzaj},
             {S(":od"), dni ? QVariant(kDzis.addYears(-1).toString(Qt::ISODate)) : QVariant()},
             {S(":do"), dni ? QVariant(kDzis.addDays(*dni).toString(Qt::ISODate)) : QVariant()}}));
    }
    QString opcjaHolmo(const QString& klucz) const { return dm->opcjeHolmo().czytajOpcje(klucz); }
    qsizetype uruchomienia() const { return folder.wywolaniaGospodarza().size(); }
};

const QString kPytanie = S("UWAGA!\rCertyfikat uwierzytelniający wygasł 14.03.2026. Tym certyfikatem nie można "
                           "uwierzytelnić się w KSeF, a nowy dodasz przyciskiem \"Certyfikacje\" u góry okna.\rCzy "
                           "mimo to wykonać operację?");

TEST_F(ExpiredCertificate, TylkoTakUruchamiaGospodarza)
{
    dodajRekord(-1);
    // "Nie", and a box closed without an answer, do nothing at all.
    for (int odpowiedz : {int(PrzyciskNie), int(PrzyciskBrak), int(PrzyciskAnuluj)}) {
        prompter.wyczysc();
        prompter.setNextAnswer(odpowiedz);
        EXPECT_FALSE(host->wykonajAkcje({{protocol::klucz::zrob, protocol::zrob::pobierznryksefwysl}}));
        EXPECT_TRUE(host->odmowiono());
        EXPECT_FALSE(host->bladBazy());
        ASSERT_EQ(prompter.wywolania().size(), 1);
        EXPECT_EQ(prompter.wywolania()[0].rodzaj, S("pytanie"));
        EXPECT_EQ(prompter.wywolania()[0].tytul, S("PYTANIE"));
        EXPECT_EQ(prompter.wywolania()[0].tresc, kPytanie);
        EXPECT_EQ(prompter.wywolania()[0].domyslny, int(PrzyciskNie)); // Enter does not go on either
        EXPECT_EQ(uruchomienia(), 0);
        // Asked before the request is written.
        EXPECT_TRUE(opcjaHolmo(protocol::klucz::zrob).isEmpty());
    }
    EXPECT_FALSE(host->wykonajOperacje(1));
    EXPECT_EQ(uruchomienia(), 0);

    prompter.wyczysc();
    prompter.setNextAnswer(PrzyciskTak);
    EXPECT_TRUE(host->wykonajAkcje({{protocol::klucz::zrob, protocol::zrob::pobierznryksefwysl}}));
    EXPECT_FALSE(host->odmowiono());
    EXPECT_EQ(uruchomienia(), 1);
    EXPECT_EQ(prompter.wywolania(S("pytanie")).size(), 1);
    // The answer held for that action only: the next one asks again.
    prompter.setNextAnswer(PrzyciskTak);
    EXPECT_TRUE(host->wykonajOperacje(1));
    EXPECT_EQ(prompter.wywolania(S("pytanie")).size(), 2);
    EXPECT_EQ(uruchomienia(), 2);
}

TEST_F(ExpiredCertificate, WaznyDoDzisiajLubBezDatNiePyta)
{
    for (std::optional<int> dni : {std::optional<int>(0), std::optional<int>(), std::optional<int>(400)}) {
        ASSERT_TRUE(wlasna.exec(S("delete from cer")));
        dodajRekord(dni);
        EXPECT_TRUE(host->wykonajOperacje(1));
    }
    EXPECT_TRUE(prompter.wywolania().isEmpty());
    EXPECT_EQ(uruchomienia(), 3);
}

TEST_F(ExpiredCertificate, OdczytCertyfikatuIOperacjaWeryfikacjiNiePytaja)
{
    dodajRekord(-30);
    dodajRekord(-30, 1);
    // Reading the certificates of records is how a new certificate gets its days: never held up by the old one.
    EXPECT_TRUE(host->czytajCertyfikat(CertificatePurpose::Uwierzytelnienie, 1));
    EXPECT_TRUE(host->czytajCertyfikat(CertificatePurpose::Weryfikacja, 2));
    EXPECT_TRUE(host->wykonajOperacje(protocol::OperacjaDatyCertyfikatuWeryfikacji));
    EXPECT_TRUE(prompter.wywolania().isEmpty());
    EXPECT_EQ(uruchomienia(), 3);
}

TEST_F(ExpiredCertificate, JednoPytanieNaPartie)
{
    dodajRekord(-5);
    const QStringList pliki{folder.plik(S("FA_VAT/przekazane/a.xml")), folder.plik(S("FA_VAT/przekazane/b.xml")),
                            folder.plik(S("FA_VAT/przekazane/c.xml"))};
    OutgoingSend wysylka(*host, dm->opcjeHolmo(), dm->rejestr());
    // "Nie" at the first invoice: nothing runs and the batch reports that it stopped before any run.
    prompter.setNextAnswer(PrzyciskNie);
    EXPECT_FALSE(wysylka.wyslij(pliki));
    EXPECT_EQ(uruchomienia(), 0);
    EXPECT_EQ(prompter.wywolania(S("pytanie")).size(), 1);
    EXPECT_TRUE(opcjaHolmo(protocol::klucz::fnwyslijfvxml).isEmpty());
    // "Tak" holds for every invoice of the batch.
    prompter.wyczysc();
    prompter.setNextAnswer(PrzyciskTak);
    EXPECT_TRUE(wysylka.wyslij(pliki));
    EXPECT_EQ(uruchomienia(), 3);
    EXPECT_EQ(prompter.wywolania(S("pytanie")).size(), 1);
    // An action of the caller's own (a loop of runs) asks once as well.
    prompter.wyczysc();
    prompter.setNextAnswer(PrzyciskTak);
    {
        const HostAction akcja(*host);
        EXPECT_TRUE(host->wykonajOperacje(1));
        EXPECT_TRUE(host->wykonajOperacje(1));
    }
    EXPECT_EQ(prompter.wywolania(S("pytanie")).size(), 1);
    EXPECT_EQ(uruchomienia(), 5);
}

} // namespace
