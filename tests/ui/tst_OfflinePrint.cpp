// Offline invoices through the real window: "Wydruk offline" on "Do wysłania" with the host simulator and the real
// generator, its two QR codes read back from the PDF by zbar, KOD II's signature checked by openssl, and KOD I
// compared with the link the simulator gives the invoice once it is in KSeF; the refusals; the header's and the
// certificate list's warnings about certificates that expire.
#include "MainWindowFixture.h"
#include "OfflineCodeCheck.h"
#include "TestCertificate.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "app/Platform.h"
#include "controls/DataGrid.h"
#include "controls/RowsModel.h"
#include "ui/cert/CertificateListDialog.h"
#include "ui/main/HeaderPanel.h"

#include <QAbstractItemView>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovrel;
using test::S;
using test::TestCertificate;
using test::znajdz;

namespace {

const QString kNip = S("5265877635");
const char* const kHaslo = "Hasło klucza Offline 9#";

struct OfflineFixture : test::MainWindowFixture
{
    QString plik; // the handed-over invoice's name

    OfflineFixture() : MainWindowFixture(5, 0, {}, {}, S("okno offline"), false) {}

    // The host hands over one invoice of the company and starts Kovrel with the company's authentication record; the
    // window is up on "Do wysłania".
    bool uruchom()
    {
        if (!folder.zainstalujSymulator() || !folder.zainstalujGenerator())
            return false;
        QProcess p;
        p.start(folder.plik(S("holmo.exe")),
                {S("--hand-over"), S("--nip"), kNip, S("--count"), S("1"), S("--ksef-dir"), test::ksefDir()});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return false;
        plik = QString::fromUtf8(p.readAllStandardOutput().trimmed());
        zapiszKonfiguracje(5, "<fv>" + platform::naAnsi(plik) + "</fv>", "<ksefUs>2</ksefUs>");
        MainWindow& w = pokaz();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w) && dodajCertyfikat();
    }
    // A record of the session as "Certyfikacje" stores it, with the days the host read from its certificate.
    bool dodajRekord(int rodzaj, const QByteArray& crt, const QByteArray& klucz, const QString& haslo, QDate od,
                     QDate doDnia)
    {
        db::Database wlasna;
        return otworzWlasna(wlasna) &&
               wlasna.exec(S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_haslo, ce_modul, "
                             "ce_usmodul, ce_crt, ce_pkey, ce_nrsercrt, ce_od, ce_do) values (:nip, 0, :rodzaj, 0, "
                             ":nazwa, :haslo, :prg, :us, :crt, :klucz, 'AB', :od, :do)"),
                           {{S(":nip"), sesja().nip},
                            {S(":rodzaj"), rodzaj},
                            {S(":nazwa"), rodzaj ? S("offline") : S("logowanie")},
                            {S(":haslo"), haslo},
                            {S(":prg"), konfiguracja().prksef},
                            {S(":us"), konfiguracja().ksefUs},
                            {S(":crt"), crt},
                            {S(":klucz"), klucz},
                            {S(":od"), od.toString(Qt::ISODate)},
                            {S(":do"), doDnia.toString(Qt::ISODate)}});
    }
    bool dodajWeryfikacyjny(const TestCertificate& c, const QString& haslo = S(kHaslo))
    {
        return dodajRekord(1, c.certPem(), c.keyBytes(TestCertificate::Pkcs8Pem, kHaslo), haslo, c.waznyOd(),
                           c.waznyDo());
    }
    bool usunRekordy(int rodzaj)
    {
        db::Database wlasna;
        return otworzWlasna(wlasna) && wlasna.exec(S("delete from cer where ce_rodzaj=:r"), {{S(":r"), rodzaj}});
    }
    QString pdf() const { return sesja().folderPrzekazane + plik + S(".pdf"); }
    // The last warning shown, or empty text.
    QString ostatnieOstrzezenie() const
    {
        const auto k = prompter.wywolania(S("komunikat"));
        return k.isEmpty() ? QString() : k.last().tresc;
    }
    DataGrid* lista(const char* nazwa) const { return znajdz<DataGrid>(*okno, nazwa); }
};

// Every file of the folder, below it too, that holds any of the byte strings (the own database left out: it is
// where the secrets belong).
QStringList plikiZ(const QString& folder, const QList<QByteArray>& sekrety)
{
    QStringList wynik;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p.endsWith(S("/dane/norvankf.sdb")))
            continue;
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray b = f.readAll();
        for (const QByteArray& s : sekrety)
            if (b.contains(s))
                wynik << p;
    }
    return wynik;
}

} // namespace

class TestOfflinePrint : public QObject
{
    Q_OBJECT

private slots:
    // The print with both codes, for an RSA and then an EC key; the codes read back from the page are the links,
    // KOD II's signature passes openssl's check, and KOD I is the link the invoice has once it is in KSeF.
    void wydrukOfflineIPozniejszaWysylka()
    {
        OfflineFixture s;
        QVERIFY2(s.uruchom(), "simulator, generator or window not ready");
        QTemporaryDir strony;
        QString kodI;
        const struct
        {
            TestCertificate::KeyType typ;
            long serial;
            const char* nr;
            bool rsa;
        } klucze[] = {{TestCertificate::Rsa2048, 0x0A1B2C3D4E5F, "0A1B2C3D4E5F", true},
                      {TestCertificate::EcP256, 0x01F20A5D352AE590L, "01F20A5D352AE590", false}};
        for (const auto& k : klucze) {
            const TestCertificate c(k.serial, -10, 300, k.typ, "critical,nonRepudiation");
            QVERIFY(s.usunRekordy(1));
            QVERIFY(s.dodajWeryfikacyjny(c));
            s.prompter.wyczysc();
            s.kliknij("bbWydrukOffline");
            QVERIFY2(s.prompter.wywolania(S("komunikat")).isEmpty(), qPrintable(s.ostatnieOstrzezenie()));
            const auto pokazane = s.prompter.wywolania(S("pokazPdf"));
            QCOMPARE(pokazane.size(), 1);
            QCOMPARE(pokazane[0].tresc, s.pdf());
            QCOMPARE(pokazane[0].tytul, S("faktura offline ") + s.plik);

            const QString folderStron = strony.path() + QLatin1Char('/') + QLatin1String(k.nr);
            QVERIFY(QDir().mkpath(folderStron));
            QStringList kody = test::kodyQrPdf(s.pdf(), folderStron);
            QVERIFY2(kody.size() == 2, qPrintable(kody.join(QLatin1Char('\n'))));
            // zbar reads the codes of a page in an order of its own.
            if (kody[0].contains(S("/certificate/")))
                kody.swapItemsAt(0, 1);
            QVERIFY2(kody[0].startsWith(S("https://qr-test.ksef.mf.gov.pl/invoice/") + kNip + QLatin1Char('/')),
                     qPrintable(kody[0]));
            QVERIFY(kodI.isEmpty() || kody[0] == kodI); // the same file, the same KOD I whatever key signs KOD II
            kodI = kody[0];
            const auto [czesc, podpis] = test::czesciKoduII(kody[1]);
            QCOMPARE(czesc, S("qr-test.ksef.mf.gov.pl/certificate/Nip/") + kNip + QLatin1Char('/') + kNip +
                                QLatin1Char('/') + QLatin1String(k.nr) + QLatin1Char('/') +
                                kodI.section(QLatin1Char('/'), -1));
            QVERIFY(test::opensslPotwierdza(c.certPem(), czesc.toUtf8(), podpis, k.rsa));
            // The labels of the official layout, and the certificate's serial number.
            QProcess tekst;
            tekst.start(S("pdftotext"), {s.pdf(), S("-")});
            QVERIFY(tekst.waitForFinished(30000));
            const QString t = QString::fromUtf8(tekst.readAllStandardOutput());
            QVERIFY(t.contains(S("OFFLINE")));
            QVERIFY(t.contains(S("CERTYFIKAT")));
            QVERIFY(t.contains(S("Numer seryjny: ") + QLatin1String(k.nr)));
            // The key went nowhere: no file of the program folder but the own database holds it or its password.
            QVERIFY(plikiZ(s.folder.sciezka(),
                           {c.keyBytes(TestCertificate::PlainDer, nullptr),
                            c.keyBytes(TestCertificate::Pkcs8Pem, kHaslo).mid(40, 64), QByteArray(kHaslo)})
                        .isEmpty());
            QVERIFY(s.folder.wywolaniaGospodarza().isEmpty()); // the print needs no host
        }
        // The print as a user sees it, beside the official pictures of the codes.
        QProcess png;
        png.start(S("pdftoppm"), {S("-r"), S("70"), S("-png"), S("-f"), S("2"), S("-singlefile"), s.pdf(),
                                  test::artifactsDir() + S("/wydruk-offline")});
        QVERIFY(png.waitForFinished(30000) && png.exitCode() == 0);

        // Sent and numbered by the host: its link of the invoice is the KOD I printed before.
        s.lista("dbgDoWysylu")->zaznaczWszystkie();
        s.kliknij("bbPrzekazDoKsef");
        s.kliknij("bbPobierzNrKsef");
        const db::Rows& wyslane = s.lista("dbgWyslane")->wiersze();
        QCOMPARE(wyslane.rowCount(), 1);
        QVERIFY(!wyslane.text(0, S("KsefNumber")).isEmpty());
        QCOMPARE(wyslane.text(0, S("InvoiceLinkWer")), kodI);
    }

    // Every reason to refuse gets its warning, and no PDF is made or shown.
    void odmowyBezPdf()
    {
        OfflineFixture s;
        QVERIFY2(s.uruchom(), "simulator, generator or window not ready");
        const TestCertificate dobry(0x3A07, -10, 300, TestCertificate::EcP256, "nonRepudiation");
        const TestCertificate inny(0x3A08, -10, 300);
        const QDate dzis = QDate::currentDate();
        const QByteArray klucz = dobry.keyBytes(TestCertificate::Pkcs8Pem, kHaslo);
        const struct
        {
            const char* nazwa;
            std::function<bool()> przygotuj;
            QString ostrzezenie;
        } przypadki[] = {
            {"brak rekordu", [] { return true; },
             S("Brak certyfikatu weryfikacyjnego. Działanie przerwane.\rWydruk offline podpisuje drugi kod QR (KOD II) "
               "certyfikatem KSeF typu Offline, zapisanym z przeznaczeniem \"weryfikacja\".\rCertyfikat dodasz "
               "przyciskiem \"Certyfikacje\" u góry okna.")},
            {"wygasły",
             [&] { return s.dodajRekord(1, dobry.certPem(), klucz, S(kHaslo), dzis.addYears(-1), dzis.addDays(-1)); },
             S("UWAGA!\rCertyfikat weryfikacyjny wygasł %1: faktury offline nie można nim podpisać. Działanie "
               "przerwane.")
                 .arg(dzis.addDays(-1).toString(S("dd.MM.yyyy")))},
            {"złe hasło", [&] { return s.dodajWeryfikacyjny(dobry, S("nie to hasło")); },
             S("UWAGA!\rNie można użyć certyfikatu weryfikacyjnego: hasło klucza prywatnego jest błędne. Działanie "
               "przerwane.")},
            {"klucz innego certyfikatu",
             [&] {
                 return s.dodajRekord(1, dobry.certPem(), inny.keyBytes(TestCertificate::Pkcs8Pem, kHaslo), S(kHaslo),
                                      dobry.waznyOd(), dobry.waznyDo());
             },
             S("UWAGA!\rNie można użyć certyfikatu weryfikacyjnego: klucz prywatny nie należy do tego certyfikatu. "
               "Działanie przerwane.")},
        };
        for (const auto& p : przypadki) {
            QVERIFY(s.usunRekordy(1));
            QVERIFY2(p.przygotuj(), p.nazwa);
            QFile::remove(s.pdf());
            s.prompter.wyczysc();
            s.kliknij("bbWydrukOffline");
            QCOMPARE(s.ostatnieOstrzezenie(), p.ostrzezenie);
            QCOMPARE(s.prompter.wywolania(S("komunikat")).last().tytul, S("OSTRZEŻENIE"));
            QVERIFY2(s.prompter.wywolania(S("pokazPdf")).isEmpty(), p.nazwa);
            QVERIFY2(!QFile::exists(s.pdf()), p.nazwa);
        }
        // A plain preview's PDF left beside the file never passes for the print when the generator makes none: here
        // the file gained a document type declaration since, which the codes do not mind and the generator refuses.
        QVERIFY(s.usunRekordy(1));
        QVERIFY(s.dodajWeryfikacyjny(dobry));
        s.kliknij("bbPodgDolWysylu");
        QVERIFY(QFile::exists(s.pdf()));
        const QString wzgledny = S("FA_VAT/przekazane/") + s.plik;
        QByteArray xml = s.folder.czytaj(wzgledny);
        const qsizetype poDeklaracji = xml.indexOf("?>") + 2;
        QVERIFY(poDeklaracji > 2);
        s.folder.zapisz(wzgledny, xml.insert(poDeklaracji, "\r\n<!DOCTYPE Faktura>"));
        s.prompter.wyczysc();
        s.kliknij("bbWydrukOffline");
        // The codes were made; the generator's refusal is told in its words.
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 1);
        QVERIFY2(s.ostatnieOstrzezenie().startsWith(
                     S("UWAGA!\rNie można przygotować podglądu pliku %1: plik \"%2\" zawiera deklarację <!DOCTYPE")
                         .arg(s.plik, sesja().folderPrzekazane + s.plik)),
                 qPrintable(s.ostatnieOstrzezenie()));
        QVERIFY(!QFile::exists(s.pdf()));
        QVERIFY(s.prompter.wywolania(S("pokazPdf")).isEmpty());
        QVERIFY(s.folder.wywolaniaGospodarza().isEmpty());
    }

    // An expired authentication record: sending asks first, and "Nie" sends nothing and keeps the ticks.
    void wyslanieZWygaslymCertyfikatemPytaNajpierw()
    {
        OfflineFixture s;
        QVERIFY2(s.uruchom(), "simulator, generator or window not ready");
        QVERIFY(s.usunRekordy(0));
        const QDate dzis = QDate::currentDate();
        QVERIFY(s.dodajRekord(0, "C", "K", S("h"), dzis.addYears(-1), dzis.addDays(-3)));
        s.lista("dbgDoWysylu")->zaznaczWszystkie();
        s.prompter.setNextAnswer(PrzyciskNie);
        s.kliknij("bbPrzekazDoKsef");
        const auto pytania = s.prompter.wywolania(S("pytanie"));
        QCOMPARE(pytania.size(), 1);
        QVERIFY(pytania[0].tresc.startsWith(S("UWAGA!\rCertyfikat uwierzytelniający wygasł ") +
                                            dzis.addDays(-3).toString(S("dd.MM.yyyy"))));
        QVERIFY(s.folder.wywolaniaGospodarza().isEmpty());
        QCOMPARE(s.lista("dbgDoWysylu")->liczbaZaznaczonych(), 1);
        QCOMPARE(test::karty(*s.okno)->currentWidget()->objectName(), S("kartaDoWyslania"));
        // "Tak" sends, and holds for the fetch of the numbers that follows in the same action.
        s.prompter.setNextAnswer(PrzyciskTak);
        s.kliknij("bbPrzekazDoKsef");
        QCOMPARE(s.prompter.wywolania(S("pytanie")).size(), 2);
        QVERIFY(!s.folder.wywolaniaGospodarza().isEmpty());
        QCOMPARE(s.lista("dbgWyslane")->wiersze().rowCount(), 1);
    }

    // The header names each record that expires within 30 days or has expired, in words, with the words as its
    // accessible name; today is the clock's.
    void naglowekOstrzegaOWaznosci()
    {
        const QDate dzis(2026, 3, 15);
        FixedClock zegarTestu(dzis);
        ustawZegar(&zegarTestu);
        const auto przywroc = qScopeGuard([] { ustawZegar(nullptr); });
        test::MainWindowFixture s(5, 0);
        s.pokaz();
        auto* uw = znajdz<QLabel>(*s.okno, "lbWaznoscUwierzytelniajacego");
        auto* wer = znajdz<QLabel>(*s.okno, "lbWaznoscWeryfikacyjnego");
        auto* naglowek = znajdz<HeaderPanel>(*s.okno, "naglowek");
        QVERIFY(uw->isHidden() && wer->isHidden()); // no records, nothing to expire
        const struct
        {
            int dni;
            const char* uwierzytelniajacy;
            const char* weryfikacyjny;
        } przypadki[] = {
            {31, "", ""},
            {30, "Certyfikat uwierzytelniający wygasa za 30 dni", "Certyfikat weryfikacyjny wygasa za 30 dni"},
            {1, "Certyfikat uwierzytelniający wygasa za 1 dzień", "Certyfikat weryfikacyjny wygasa za 1 dzień"},
            {0, "Certyfikat uwierzytelniający wygasa dzisiaj", "Certyfikat weryfikacyjny wygasa dzisiaj"},
            {-1, "Certyfikat uwierzytelniający wygasł 14.03.2026", "Certyfikat weryfikacyjny wygasł 14.03.2026"},
        };
        auto dodaj = [&](int rodzaj, int dni) {
            db::Database wlasna;
            return s.otworzWlasna(wlasna) &&
                   wlasna.exec(
                       S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_modul, "
                         "ce_usmodul, ce_od, ce_do) values (:nip, 0, :r, 0, 'c', :prg, :us, '2025-01-01', :do)"),
                       {{S(":nip"), sesja().nip},
                        {S(":r"), rodzaj},
                        {S(":prg"), konfiguracja().prksef},
                        {S(":us"), konfiguracja().ksefUs},
                        {S(":do"), dzis.addDays(dni).toString(Qt::ISODate)}});
        };
        for (const auto& p : przypadki) {
            db::Database wlasna;
            QVERIFY(s.otworzWlasna(wlasna) && wlasna.exec(S("delete from cer")));
            QVERIFY(dodaj(0, p.dni) && dodaj(1, p.dni));
            naglowek->pokazWaznoscCertyfikatow();
            QCOMPARE(uw->text(), S(p.uwierzytelniajacy));
            QCOMPARE(wer->text(), S(p.weryfikacyjny));
            QCOMPARE(uw->accessibleName(), uw->text());
            QCOMPARE(wer->accessibleName(), wer->text());
            QCOMPARE(uw->isVisible(), p.dni <= 30);
            QCOMPARE(wer->isVisible(), p.dni <= 30);
        }
        // What the user sees: one record expiring soon, the other expired.
        db::Database wlasna;
        QVERIFY(s.otworzWlasna(wlasna) && wlasna.exec(S("delete from cer")));
        QVERIFY(dodaj(0, 12) && dodaj(1, -1));
        naglowek->pokazWaznoscCertyfikatow();
        QCOMPARE(uw->text(), S("Certyfikat uwierzytelniający wygasa za 12 dni"));
        QCOMPARE(wer->text(), S("Certyfikat weryfikacyjny wygasł 14.03.2026"));
        QCoreApplication::processEvents();
        QVERIFY(s.okno->grab().save(test::artifactsDir() + S("/naglowek-waznosc-certyfikatow.png")));
        QVERIFY(naglowek->grab().save(test::artifactsDir() + S("/naglowek-waznosc-certyfikatow-pasek.png")));
        // The labels stay inside the header, clear of the session's lines.
        QVERIFY(uw->geometry().right() < znajdz<QLabel>(*s.okno, "lbModul")->geometry().left());
    }

    // The certificate list's days left, in words near the end, with the rows marked.
    void listaCertyfikatowDniWaznosci()
    {
        const QDate dzis(2026, 3, 15);
        FixedClock zegarTestu(dzis);
        ustawZegar(&zegarTestu);
        const auto przywroc = qScopeGuard([] { ustawZegar(nullptr); });
        test::MainWindowFixture s(5, 0);
        s.pokaz();
        db::Database wlasna;
        QVERIFY(s.otworzWlasna(wlasna));
        for (int dni : {31, 30, 1, 0, -1})
            QVERIFY(wlasna.exec(S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_modul, "
                                  "ce_usmodul, ce_od, ce_do) values (:nip, 0, 1, 0, :n, :prg, :us, '2025-01-01', :do)"),
                                {{S(":nip"), sesja().nip},
                                 {S(":n"), QString::number(dni)},
                                 {S(":prg"), konfiguracja().prksef},
                                 {S(":us"), konfiguracja().ksefUs},
                                 {S(":do"), dzis.addDays(dni).toString(Qt::ISODate)}}));
        QVERIFY(wlasna.exec(
            S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_modul, "
              "ce_usmodul) values (:nip, 0, 0, 0, 'bez dat', :prg, :us)"),
            {{S(":nip"), sesja().nip}, {S(":prg"), konfiguracja().prksef}, {S(":us"), konfiguracja().ksefUs}}));
        HostRunner host(s.dm->certyfikaty(), s.dm->opcjeHolmo());
        host.ustawSesje(HostSession::zUstawien());
        CertificateListDialog okno(false, kNip, host);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        DataGrid* g = okno.dbgCertyfikaty;
        const int kolumna = g->indeksKolumny(S("dni_waznosci"));
        QVERIFY(kolumna > 0);
        QCOMPARE(g->kolumny().at(kolumna).tytul, S("Pozostało dni"));
        QStringList teksty;
        for (int w = 0; w < g->wiersze().rowCount(); ++w)
            teksty << g->tekstWyswietlany(w, kolumna);
        // The first record valid today is the one in use, and so is the only authentication record, without dates.
        QCOMPARE(teksty, (QStringList{S("31, w użyciu"), S("30 – wygasa"), S("1 – wygasa"), S("0 – wygasa dziś"),
                                      S("wygasł"), S("w użyciu")}));
        // The marks: an expired row is reddish, one near its end yellowish, the others as they were.
        const QImage obraz = g->widok()->viewport()->grab().toImage();
        auto kolorWiersza = [&](int w) {
            const QRect r = g->widok()->visualRect(g->widok()->model()->index(w, 1)); // shown in stored order
            return obraz.pixelColor(r.right() - 2, r.center().y());
        };
        // (The first row carries the cursor.)
        const QColor zwykly = kolorWiersza(5), wygasajacy = kolorWiersza(1), wygasly = kolorWiersza(4);
        QVERIFY(wygasly.red() > wygasly.green() + 30);
        QVERIFY(wygasajacy.red() > wygasajacy.blue() + 30);
        QVERIFY(qAbs(zwykly.red() - zwykly.blue()) < 10);
        QVERIFY(okno.grab().save(test::artifactsDir() + S("/certyfikaty-lista-waznosc.png")));
    }

    // With a renewed certificate beside an expired one, the session uses the renewed one: the list marks it "w
    // użyciu", and the header warns only about the record in use.
    void uzywanaCertyfikacjaWLiscieINaglowku()
    {
        FixedClock zegarTestu(QDate(2026, 12, 31));
        ustawZegar(&zegarTestu);
        const auto przywroc = qScopeGuard([] { ustawZegar(nullptr); });
        test::MainWindowFixture s(5, 0);
        s.pokaz();
        db::Database wlasna;
        QVERIFY(s.otworzWlasna(wlasna));
        const struct
        {
            const char* nazwa;
            int srodowisko;
            int rodzaj;
            const char* od;
            const char* do_;
        } rekordy[] = {{"Stary wygasły", 0, 0, "2024-12-15", "2026-12-14"},
                       {"Odnowiony", 0, 0, "2026-12-01", "2028-12-01"},
                       {"Offline", 0, 1, "2026-01-01", "2028-01-01"},
                       {"Produkcyjny", 2, 0, "2026-01-01", "2028-01-01"}};
        for (const auto& r : rekordy)
            QVERIFY(wlasna.exec(S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_modul, "
                                  "ce_usmodul, ce_od, ce_do) values (:nip, :mod, :r, 0, :n, :prg, :us, :od, :do)"),
                                {{S(":nip"), sesja().nip},
                                 {S(":mod"), r.srodowisko},
                                 {S(":r"), r.rodzaj},
                                 {S(":n"), S(r.nazwa)},
                                 {S(":prg"), konfiguracja().prksef},
                                 {S(":us"), konfiguracja().ksefUs},
                                 {S(":od"), S(r.od)},
                                 {S(":do"), S(r.do_)}}));
        auto* uw = znajdz<QLabel>(*s.okno, "lbWaznoscUwierzytelniajacego");
        auto* naglowek = znajdz<HeaderPanel>(*s.okno, "naglowek");
        naglowek->pokazWaznoscCertyfikatow();
        QVERIFY2(uw->isHidden(), qPrintable(uw->text()));

        HostRunner host(s.dm->certyfikaty(), s.dm->opcjeHolmo());
        host.ustawSesje(HostSession::zUstawien());
        CertificateListDialog okno(false, kNip, host);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        DataGrid* g = okno.dbgCertyfikaty;
        const int kolumna = g->indeksKolumny(S("dni_waznosci"));
        QVERIFY(kolumna > 0);
        auto teksty = [&] {
            QStringList t;
            for (int w = 0; w < g->wiersze().rowCount(); ++w)
                t << g->tekstWyswietlany(w, kolumna);
            return t;
        };
        // One record in use for each purpose, in the session's environment.
        QCOMPARE(teksty(), (QStringList{S("wygasł"), S("701, w użyciu"), S("366, w użyciu"), S("366")}));
        const QModelIndex komorka = g->model()->index(g->model()->pozycjaWiersza(1), kolumna);
        QVERIFY2(komorka.data(Qt::ToolTipRole).toString().contains(S("(uwierzytelnienie)")),
                 qPrintable(komorka.data(Qt::ToolTipRole).toString()));
        QVERIFY(g->widok()->visualRect(komorka).right() <= g->widok()->viewport()->width());
        QVERIFY(okno.grab().save(test::artifactsDir() + S("/certyfikaty-lista-w-uzyciu.png")));

        // Without the renewed one the expired record is used again, and the header says so.
        g->ustawBiezacyWiersz(1);
        s.prompter.setNextAnswer(PrzyciskTak);
        okno.bbUsuwanie->click();
        QCOMPARE(teksty(), (QStringList{S("wygasł, w użyciu"), S("366, w użyciu"), S("366")}));
        naglowek->pokazWaznoscCertyfikatow();
        QCOMPARE(uw->text(), S("Certyfikat uwierzytelniający wygasł 14.12.2026"));
    }
};

QTEST_MAIN(TestOfflinePrint)
#include "tst_OfflinePrint.moc"
