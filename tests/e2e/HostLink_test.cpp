// The road of one host operation, driven for real: the data module, the certificate hand-over, the command line
// and the host simulator in a temporary program folder.
#include "HostLock.h"
#include "HostRoadFixture.h"
#include "OwnDatabaseCheck.h"
#include "RecordingWaitObserver.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "certificates/CertificateLookup.h"
#include "data/DataModule.h"
#include "hostlink/HostRunner.h"
#include "hostlink/WaitObserver.h"

#include <functional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

class OperationRoad : public test::HostRoadFixture
{
protected:
    OperationRoad() : HostRoadFixture(0, false) {}

    CertificateOwner wlasciciel() const { return host->sesja().wlasciciel; }

    void dodajCertyfikat(int rodzaj, const QString& haslo, const QVariant& crt, const QVariant& pkey,
                         int srodowisko = 0, int sposob = 0)
    {
        ASSERT_TRUE(wlasna.exec(
            S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_haslo, ce_modul, ce_usmodul, "
              "ce_crt, ce_pkey) values (:nip, :mod, :rodzaj, :sposob, 'c', :haslo, 18, 2, :crt, :pkey)"),
            {{S(":nip"), sesja().nip},
             {S(":mod"), srodowisko},
             {S(":rodzaj"), rodzaj},
             {S(":sposob"), sposob},
             {S(":haslo"), haslo},
             {S(":crt"), crt},
             {S(":pkey"), pkey}}));
    }

    QList<QStringList> wywolania() const { return folder.wywolaniaGospodarza(); }
};

TEST_F(OperationRoad, BrakRekorduToOstrzezenieIBezUruchomienia)
{
    EXPECT_FALSE(host->wykonajOperacje(1));
    ASSERT_EQ(prompter.wywolania().size(), 1);
    // The warning keeps its first line and says where a certificate is added.
    const QString gdzie = S("\rCertyfikat dodasz przyciskiem \"Certyfikacje\" u góry okna.");
    EXPECT_EQ(prompter.wywolania()[0].tresc, S("Brak certyfikatu uwierzytelniającego. Działanie przerwane.") + gdzie);
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    EXPECT_FALSE(host->wykonajOperacje(6));
    EXPECT_EQ(prompter.wywolania().last().tresc, S("Brak certyfikatu weryfikacyjnego. Działanie przerwane.") + gdzie);
    EXPECT_TRUE(wywolania().isEmpty());
}

TEST_F(OperationRoad, LiniaPolecenTakJakOdebralGospodarz)
{
    dodajCertyfikat(0, S(""), QByteArray("C"), QByteArray("K"));
    const QString przed = QDir::currentPath();
    ASSERT_TRUE(host->wykonajOperacje(4));
    EXPECT_EQ(QDir::currentPath(), przed);
    ASSERT_EQ(wywolania().size(), 1);
    // An empty password leaves no argument behind, exactly as on Windows.
    EXPECT_EQ(wywolania()[0], (QStringList{S("pQr5310"), S("0"), S("5265877635"), S("18"), S("2"), S("4")}));

    ASSERT_TRUE(wlasna.exec(S("delete from cer")));
    dodajCertyfikat(0, S("ab cd"), QByteArray("C"), QByteArray("K"));
    dodajCertyfikat(1, S("w"), QByteArray("C"), QByteArray("K"));
    ASSERT_TRUE(host->wykonajOperacje(1));
    EXPECT_EQ(wywolania()[1],
              (QStringList{S("pQr5310"), S("0"), S("5265877635"), S("18"), S("2"), S("1"), S("ab"), S("cd")}));
    ASSERT_TRUE(host->wykonajOperacje(6)); // verification only: the authentication password stays empty
    EXPECT_EQ(wywolania()[2].mid(5), (QStringList{S("6"), S("w")}));
}

TEST_F(OperationRoad, NieudaneUruchomieniePrzywracaFolderBiezacy)
{
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    QFile::remove(folder.plik(S("holmo.exe")));
    const QString przed = QDir::currentPath();
    EXPECT_FALSE(host->wykonajOperacje(4));
    EXPECT_EQ(QDir::currentPath(), przed);
    EXPECT_TRUE(prompter.wywolania().isEmpty());
}

TEST_F(OperationRoad, PrzekazanieNajstarszegoRekorduZBlobami)
{
    static const char kCrt[] = "\x00\x01-----BEGIN CERTIFICATE-----\xff";
    const QByteArray crt(kCrt, sizeof kCrt - 1); // the zero bytes inside belong to it, the closing one does not
    Status przekazanie;
    dodajCertyfikat(0, S("pierwszy"), crt, QVariant());
    dodajCertyfikat(0, S("drugi"), QByteArray("inny"), QByteArray("klucz"));
    dodajCertyfikat(0, S("inne środowisko"), QByteArray("X"), QByteArray("Y"), 2);
    // A stale row for the same address is replaced, rows of other addresses stay.
    ASSERT_TRUE(holmo.exec(S("insert into c (mod, us, nip, prg, cr) values (0, 2, '5265877635', 18, x'00'), "
                             "(0, 9, '5265877635', 18, x'01')")));
    EXPECT_EQ(przygotujCertyfikat(dm->certyfikaty(), CertificatePurpose::Uwierzytelnienie, wlasciciel(), przekazanie),
              S("pierwszy"));
    auto r = holmo.query(S("select cr, pk, us from c where us=2"));
    ASSERT_EQ(r->rowCount(), 1);
    EXPECT_EQ(r->value(0, S("cr")).toByteArray(), crt);
    EXPECT_FALSE(r->value(0, S("pk")).isValid()); // a key that was never loaded stays NULL
    EXPECT_EQ(holmo.query(S("select count(*) from c"))->value(0, 0).toInt(), 2);

    // The token method finds only token records and writes nothing to the host.
    CertificateOwner token = wlasciciel();
    token.sposobUwierzytelnienia = 1;
    ASSERT_TRUE(holmo.exec(S("delete from c")));
    EXPECT_FALSE(przygotujCertyfikat(dm->certyfikaty(), CertificatePurpose::Uwierzytelnienie, token, przekazanie));
    dodajCertyfikat(0, S("token"), QVariant(), QVariant(), 0, 1);
    EXPECT_EQ(przygotujCertyfikat(dm->certyfikaty(), CertificatePurpose::Uwierzytelnienie, token, przekazanie),
              S("token"));
    EXPECT_EQ(holmo.query(S("select count(*) from c"))->value(0, 0).toInt(), 0);
}

// Of several records for the session the oldest valid today is handed over: a renewed certificate takes over from
// an expired one (or one not valid yet) without the old one being deleted. Without a record valid today, the oldest.
// The check before an action with an expired record, the header and "Wydruk offline" look at the same record.
TEST_F(OperationRoad, PrzekazanieRekorduWaznegoDzisiaj)
{
    FixedClock zegarTestu(QDate(2026, 12, 31));
    ustawZegar(&zegarTestu);
    const auto przywroc = qScopeGuard([] { ustawZegar(nullptr); });
    struct Rekord
    {
        const char* haslo; // names the record on the command line
        const char* od;
        const char* do_;
    };
    const struct
    {
        const char* nazwa;
        QList<Rekord> rekordy;
        const char* uzyty;
        bool pytanieOWygaslym;
    } przypadki[] = {
        {"wygasły, potem odnowiony",
         {{"stary", "2024-12-15", "2026-12-14"}, {"nowy", "2026-12-01", "2028-12-01"}},
         "nowy",
         false},
        {"dwa ważne: najstarszy",
         {{"pierwszy", "2026-01-01", "2027-06-30"}, {"drugi", "2026-06-01", "2028-06-01"}},
         "pierwszy",
         false},
        {"wygasający, ale ważny dzisiaj",
         {{"wygasa", "2025-01-10", "2027-01-10"}, {"nowy", "2026-12-01", "2028-12-01"}},
         "wygasa",
         false},
        {"ostatni dzień ważności",
         {{"dzis", "2025-01-01", "2026-12-31"}, {"nowy", "2026-12-01", "2028-12-01"}},
         "dzis",
         false},
        {"jeszcze nieważny, potem ważny",
         {{"przyszly", "2027-02-01", "2029-02-01"}, {"obecny", "2026-01-01", "2027-12-31"}},
         "obecny",
         false},
        {"bez dat, potem ważny",
         {{"nieodczytany", "", ""}, {"odczytany", "2026-01-01", "2027-12-31"}},
         "odczytany",
         false},
        {"żaden ważny: najstarszy", {{"a", "2023-01-01", "2024-01-01"}, {"b", "2024-01-01", "2025-01-01"}}, "a", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ASSERT_TRUE(wlasna.exec(S("delete from cer")));
        for (const Rekord& r : p.rekordy) {
            dodajCertyfikat(0, S(r.haslo), QByteArray(QByteArray("C-") + r.haslo), QByteArray("K"));
            ASSERT_TRUE(wlasna.exec(S("update cer set ce_od=:od, ce_do=:do where ce_idx=(select max(ce_idx) from cer)"),
                                    {{S(":od"), S(r.od)}, {S(":do"), S(r.do_)}}));
        }
        const auto uzywany =
            uzywanyRekord(dm->certyfikaty(), CertificatePurpose::Uwierzytelnienie, wlasciciel(), zegarTestu.today());
        ASSERT_TRUE(uzywany.has_value());
        EXPECT_EQ(uzywany->haslo, S(p.uzyty));
        prompter.wyczysc();
        prompter.setNextAnswer(PrzyciskTak);
        ASSERT_TRUE(host->wykonajOperacje(4));
        EXPECT_EQ(wywolania().last().last(), S(p.uzyty));
        EXPECT_EQ(holmo.query(S("select cr from c"))->value(0, 0).toByteArray(),
                  QByteArray(QByteArray("C-") + p.uzyty));
        EXPECT_EQ(prompter.wywolania(S("pytanie")).size(), p.pytanieOWygaslym ? 1 : 0);
    }
    // Verification records are chosen the same way.
    ASSERT_TRUE(wlasna.exec(S("delete from cer")));
    dodajCertyfikat(1, S("stary"), QByteArray("C"), QByteArray("K"));
    ASSERT_TRUE(wlasna.exec(S("update cer set ce_od='2024-01-01', ce_do='2026-01-01'")));
    dodajCertyfikat(1, S("nowy"), QByteArray("C"), QByteArray("K"));
    ASSERT_TRUE(wlasna.exec(S("update cer set ce_od='2026-01-01', ce_do='2028-01-01' where ce_haslo='nowy'")));
    EXPECT_EQ(
        uzywanyRekord(dm->certyfikaty(), CertificatePurpose::Weryfikacja, wlasciciel(), zegarTestu.today())->haslo,
        S("nowy"));
    ASSERT_TRUE(host->wykonajOperacje(6));
    EXPECT_EQ(wywolania().last().last(), S("nowy"));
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
    // for the lock itself. A busy machine (a program started under Wine) can take seconds to get there.
    for (int i = 0; i < 1500 && !QFile::exists(folder.plik(S("holmo-log.txt"))); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(folder.plik(S("holmo-log.txt"))));
    QThread::msleep(500);
    ASSERT_TRUE(dm->opcjeHolmo().ustawOpcje(S("klucz"), S("wartość")));
    EXPECT_EQ(dm->opcjeHolmo().czytajOpcje(S("klucz")), S("wartość"));
    holmo.waitForFinished(10000);
}

TEST_F(OperationRoad, BlokadaDluzszaNizOczekiwanieKonczyDzialanieBezUruchomienia)
{
    // The host's database held by another program past the wait: neither the certificate nor a request goes half
    // written, the host does not run with the files of an earlier hand-over, and the user is told why.
    dodajCertyfikat(0, S("x"), QByteArray("nowy"), QByteArray("klucz"));
    ASSERT_TRUE(holmo.exec(S("insert into c (mod, us, nip, prg, cr) values (0, 2, '5265877635', 18, x'0102')")));
    ASSERT_TRUE(holmo.exec(S("insert into opcje (op_opcja, op_wartosc) values ('zrob', 'poprzednie')")));
    {
        test::HostLock blokada(folder);
        ASSERT_TRUE(blokada.zablokuj());
        EXPECT_FALSE(host->wykonajOperacje(1));
        EXPECT_TRUE(host->bladBazy());
        EXPECT_FALSE(host->wykonajAkcje({{protocol::klucz::zrob, S("nowe")}, {S("fn"), S("plik")}}));
        EXPECT_TRUE(host->bladBazy());
    }
    ASSERT_EQ(prompter.wywolania().size(), 2);
    EXPECT_EQ(prompter.wywolania()[0].rodzaj, S("blad"));
    EXPECT_TRUE(prompter.wywolania()[0].tresc.startsWith(
        S("Nie można przekazać certyfikatu programowi Holmo: baza jest zajęta przez inny program")));
    EXPECT_TRUE(prompter.wywolania()[1].tresc.startsWith(S("Nie można zapisać żądania dla programu Holmo: ")));
    for (const auto& w : prompter.wywolania())
        EXPECT_TRUE(w.tresc.endsWith(S("Działanie przerwane.")));
    // Only the holder's own run is in the log.
    for (const QStringList& w : wywolania())
        EXPECT_EQ(w.value(5), S("0"));
    EXPECT_EQ(holmo.query(S("select cr from c"))->value(0, 0).toByteArray(), QByteArray("\x01\x02"));
    EXPECT_EQ(dm->opcjeHolmo().czytajOpcje(protocol::klucz::zrob), S("poprzednie"));
    EXPECT_EQ(dm->opcjeHolmo().czytajOpcje(S("fn")), QString());
    EXPECT_EQ(test::bladBazyWlasnej(folder.plik(S("dane/norvankf.sdb")), {}, {}), QString());

    // Free again: the run takes place, with the record's files.
    EXPECT_TRUE(host->wykonajOperacje(1));
    EXPECT_FALSE(host->bladBazy());
    EXPECT_EQ(holmo.query(S("select cr from c"))->value(0, 0).toByteArray(), QByteArray("nowy"));
}

TEST_F(OperationRoad, DrugaOperacjaNieRuszaPodczasPierwszej)
{
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    folder.zapisz(S("holmo-fault.txt"), "sleep 1\n");
    bool druga = true;
    bool zZadaniem = true;
    {
        test::RecordingWaitObserver obserwator([&] {
            druga = host->wykonajOperacje(4);
            // Nor may a request of another action overwrite the one the host is working on.
            zZadaniem = host->wykonajAkcje({{protocol::klucz::zrob, S("inne")}});
        });
        EXPECT_TRUE(host->wykonajOperacje(4));
        EXPECT_GT(obserwator.kroki, 0);
    }
    EXPECT_FALSE(druga);
    EXPECT_FALSE(zZadaniem);
    EXPECT_EQ(dm->opcjeHolmo().czytajOpcje(protocol::klucz::zrob), QString());
    EXPECT_EQ(wywolania().size(), 1);
}

TEST_F(OperationRoad, OpisOczekiwaniaMowiKtoraZIlu)
{
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    test::RecordingWaitObserver obserwator([] {});
    host->ustawOpis(S("Pobieranie faktury"));
    ASSERT_TRUE(host->wykonajOperacje(4));
    host->ustawOpis(QString());
    ASSERT_TRUE(host->wykonajOperacje(4));
    EXPECT_EQ(obserwator.opisy, (QStringList{S("Pobieranie faktury"), kOpisOperacji}));
}

TEST_F(OperationRoad, HaslaTylkoNaCzasJednegoUruchomienia)
{
    dodajCertyfikat(0, S("uw"), QByteArray("C"), QByteArray("K"));
    dodajCertyfikat(1, S("wer"), QByteArray("C"), QByteArray("K"));
    folder.zapisz(S("holmo-fault.txt"), "sleep 1\n");
    KeyPasswords wTrakcie;
    {
        test::RecordingWaitObserver obserwator([&] { wTrakcie = host->hasla(); });
        ASSERT_TRUE(host->wykonajOperacje(protocol::OperacjaZObuCertyfikatami));
    }
    EXPECT_EQ(wTrakcie.uwierzytelniajace, S("uw"));
    EXPECT_EQ(wTrakcie.weryfikacyjne, S("wer"));
    EXPECT_TRUE(host->hasla().uwierzytelniajace.isEmpty());
    EXPECT_TRUE(host->hasla().weryfikacyjne.isEmpty());

    // Also when the run does not take place: the authentication password found, the verification record missing.
    ASSERT_TRUE(wlasna.exec(S("delete from cer where ce_rodzaj=1")));
    EXPECT_FALSE(host->wykonajOperacje(protocol::OperacjaZObuCertyfikatami));
    EXPECT_TRUE(host->hasla().uwierzytelniajace.isEmpty());
}

TEST_F(OperationRoad, GospodarzPracujeWFolderzeProgramuAFolderKovrelaSieNieZmienia)
{
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    // The host notes the folder it was started in, and stays a while so that the wait has steps.
    folder.zapisz(S("holmo-fault.txt"), "sleep 1\n");
    const QString przed = QDir::currentPath();
    QString wTrakcie;
    {
        test::RecordingWaitObserver obserwator([&] { wTrakcie = QDir::currentPath(); });
        ASSERT_TRUE(host->wykonajOperacje(4));
    }
    EXPECT_EQ(wTrakcie, przed);
    EXPECT_EQ(QDir::currentPath(), przed);
    const QList<QVariantMap> starty = folder.startyGospodarza();
    ASSERT_EQ(starty.size(), 1);
    EXPECT_EQ(QDir(starty[0].value(S("folder")).toString()).canonicalPath(), QDir(folder.sciezka()).canonicalPath());
}

// On Windows a process receives its command line as one text, which the host splits by its own rules: the text
// must be the one Kovrel built, to the character. The program folder holds a blank and Polish letters, one
// password a blank and the other nothing.
TEST_F(OperationRoad, WierszPolecenDocieraZnakWZnak)
{
#ifndef Q_OS_WIN
    GTEST_SKIP() << "only Windows hands a process its command line as one text";
#endif
    const QString programu = QDir::toNativeSeparators(folder.sciezka());
    ASSERT_TRUE(programu.endsWith(S("\\Program Holmo ł\\"))) << programu.toStdString();
    dodajCertyfikat(0, S("ab  cd"), QByteArray("C"), QByteArray("K"));
    dodajCertyfikat(1, S(""), QByteArray("C"), QByteArray("K"));
    ASSERT_TRUE(host->wykonajOperacje(protocol::OperacjaZObuCertyfikatami));
    ASSERT_TRUE(wlasna.exec(S("update cer set ce_haslo='' where ce_rodzaj=0")));
    ASSERT_TRUE(wlasna.exec(S("update cer set ce_haslo='w x' where ce_rodzaj=1")));
    ASSERT_TRUE(host->wykonajOperacje(protocol::OperacjaDatyCertyfikatuWeryfikacji));

    const QList<QVariantMap> starty = folder.startyGospodarza();
    ASSERT_EQ(starty.size(), 2);
    const QString exe = QLatin1Char('"') + programu + S("holmo.exe\"");
    const QString pierwsza = exe + S(" pQr5310 0 5265877635 18 2 2 ab  cd  ");
    const QString druga = exe + S(" pQr5310 0 5265877635 18 2 6  w x ");
    EXPECT_EQ(starty[0].value(S("commandLine")).toString(), pierwsza);
    EXPECT_EQ(starty[1].value(S("commandLine")).toString(), druga);
    EXPECT_EQ(starty[0].value(S("commandLine")).toString(),
              liniaPolecenHolmo(host->sesja(), protocol::OperacjaZObuCertyfikatami, {S("ab  cd"), S("")}));
}

TEST_F(OperationRoad, ZadanieKtoregoNieDaSieZapisacNieUruchamiaGospodarza)
{
    dodajCertyfikat(0, S("x"), QByteArray("C"), QByteArray("K"));
    ASSERT_TRUE(holmo.exec(S("create trigger bez_zadan before insert on opcje when new.op_opcja='fnpobierzfvxml' "
                             "begin select raise(fail, 'tabela zablokowana'); end")));
    EXPECT_FALSE(host->wykonajAkcje({{protocol::klucz::zrob, protocol::zrob::pobierzfvxml},
                                     {protocol::klucz::pobierzfvxml, S("K1")},
                                     {protocol::klucz::fnpobierzfvxml, S("/tmp/x.xml")}}));
    EXPECT_TRUE(wywolania().isEmpty());
    // No half of the request is left for a later run to find.
    EXPECT_EQ(dm->opcjeHolmo().czytajOpcje(protocol::klucz::zrob), QString());
    EXPECT_EQ(dm->opcjeHolmo().czytajOpcje(protocol::klucz::pobierzfvxml), QString());
    ASSERT_EQ(prompter.wywolania(S("blad")).size(), 1);
    EXPECT_TRUE(prompter.wywolania(S("blad"))[0].tresc.contains(S("fnpobierzfvxml")));
    EXPECT_TRUE(prompter.wywolania(S("blad"))[0].tresc.endsWith(S("Działanie przerwane.")));
}

TEST_F(OperationRoad, NipIOpcjeZApostrofamiICudzyslowami)
{
    Status przekazanie;
    // Stored, found and handed on exactly: every text reaches the engine as a bound parameter, and the NIP key stays
    // one argument of the host's command line.
    const char* const klucze[] = {"52'65", "5265877635-O'Brien \"x\"", "\"; drop table cer; --", "x' or '1'='1",
                                  "5265877635-a b"};
    for (const char* klucz : klucze) {
        SCOPED_TRACE(klucz);
        sesja().nip = S(klucz);
        host->ustawSesje(HostSession::zUstawien());
        dodajCertyfikat(0, S("h"), QByteArray("C"), QByteArray("K"));
        EXPECT_EQ(
            przygotujCertyfikat(dm->certyfikaty(), CertificatePurpose::Uwierzytelnienie, wlasciciel(), przekazanie),
            S("h"));
        EXPECT_EQ(holmo.query(S("select count(*) from c where nip=:n"), {{S(":n"), S(klucz)}})->value(0, 0).toInt(), 1);
        ASSERT_TRUE(host->wykonajOperacje(4));
        EXPECT_EQ(wywolania().last(), (QStringList{S("pQr5310"), S("0"), S(klucz), S("18"), S("2"), S("4"), S("h")}));
        for (OptionStore* opcje : {&dm->opcjeHolmo(), &dm->opcjeWlasne()}) {
            ASSERT_TRUE(opcje->ustawOpcje(S(klucz), S(klucz) + S("'\"")));
            EXPECT_EQ(opcje->czytajOpcje(S(klucz)), S(klucz) + S("'\""));
        }
    }
    EXPECT_EQ(wlasna.query(S("select count(*) from cer"))->value(0, 0).toInt(), int(std::size(klucze)));
    EXPECT_EQ(test::bladBazyWlasnej(folder.plik(S("dane/norvankf.sdb")), {}, {}), QString());
}

} // namespace
