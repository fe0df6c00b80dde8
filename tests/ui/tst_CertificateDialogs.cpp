// The certificate list and edit windows, offscreen, with the real host simulator reading a certificate and an
// encrypted key made at test time.
#include "ModalSteps.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "TestCertificate.h"
#include "TestSupport.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "hostlink/HostRunner.h"
#include "ui/cert/CertificateEditDialog.h"
#include "ui/cert/CertificateListDialog.h"
#include "ui/cert/LabelledEdit.h"
#include "ui/cert/RadioGroup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovrel;
using kovrel::test::S;

namespace {

const QString kNip = S("5261040828");
const QString kNipKlucz = S("5261040828-00001");
// Secrets the scenarios type or load; none may ever be found outside the encrypted database. (A double quote
// would split differently on the host's command line; quotes are stored exactly all the same, see below.)
const char* const kHaslo = "Zaż'ółć gęślą \\ jaźń;--";
const QString kToken = S("TOKEN-sekretny-7Hq2");

// Everything the program logs while a scenario runs.
QStringList& zalogowane()
{
    static QStringList l;
    return l;
}

QtMessageHandler& poprzedniLog()
{
    static QtMessageHandler h = nullptr;
    return h;
}

void zapamietaj(QtMsgType rodzaj, const QMessageLogContext& kontekst, const QString& tekst)
{
    zalogowane() << tekst;
    if (poprzedniLog())
        poprzedniLog()(rodzaj, kontekst, tekst);
}

// Types the text key by key, Polish letters included (QTest::keyClicks knows only Latin-1 keys).
void wpisz(QWidget* pole, const QString& tekst)
{
    for (const QChar c : tekst)
        QTest::sendKeyEvent(QTest::Click, pole, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList naglowki(DataGrid* grid)
{
    QStringList t;
    for (const GridColumn& k : grid->kolumny())
        t << k.tytul + QLatin1Char('/') + QString::number(k.szerokosc);
    return t;
}

QStringList kolumnaTekstow(DataGrid* grid, int kolumna)
{
    QStringList t;
    for (int w = 0; w < grid->wiersze().rowCount(); ++w)
        t << grid->tekstWyswietlany(w, kolumna);
    return t;
}

} // namespace

class TestCertificateDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ProgramFolder> folder;
    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<HostRunner> host;
    db::Database wlasna; // the test's own connections beside the data module's
    db::Database holmo;
    test::TestCertificate certyfikat{0x5A17, -3, 700};
    QString plikCertyfikatu, plikKlucza;
    QByteArray crt, key;

    CertificateStore& rekordy() { return dm->certyfikaty(); }

    int dodaj(const QString& nazwa, int srodowisko, int rodzaj = 0, int sposob = 0)
    {
        CertificateEntry r;
        r.nip = kNipKlucz;
        r.srodowisko = srodowisko;
        r.rodzaj = rodzaj;
        r.sposob = sposob;
        r.nazwa = nazwa;
        r.modul = 18;
        r.uzytkownik = 1;
        r.plikCertyfikatu = S("firma.crt");
        r.plikKlucza = S("firma.key");
        r.haslo = QString::fromUtf8(kHaslo);
        const auto id = rekordy().zapisz(r, crt, key);
        return id ? id.value() : 0;
    }
    db::Rows cer(int idx)
    {
        auto r = wlasna.query(S("select * from cer where ce_idx=:i"), {{S(":i"), idx}});
        return r ? r.value() : db::Rows();
    }
    int liczbaRekordow() { return wlasna.query(S("select count(*) from cer"))->value(0, 0).toInt(); }

private slots:
    void init()
    {
        folder = std::make_unique<test::ProgramFolder>(S("program ł"));
        QVERIFY2(folder->zainstalujSymulator(), "host simulator not built");
        folder->utworzFoldery();
        sesja().srodowisko = 0;
        sesja().nip = kNipKlucz;
        sesja().nipPolecenia = kNip;
        konfiguracja().prksef = 18;
        konfiguracja().ksefUs = 1;
        ustawienia().szyfrowanie = true;
        prompter = std::make_unique<ScriptedPrompter>();
        dm = std::make_unique<DataModule>();
        QVERIFY(dm->otworzBaze());
        QVERIFY(dm->otworzBazeHolmo(kNipKlucz));
        host = std::make_unique<HostRunner>(dm->certyfikaty(), dm->opcjeHolmo());
        host->ustawSesje(HostSession::zUstawien());
        QVERIFY(wlasna.open(folder->plik(S("dane/norvankf.sdb")),
                            {.create = false, .key = ustawienia().hasloBazy.toUtf8()}));
        QVERIFY(holmo.open(folder->plik(S("holmodb")), {.create = false}));
        crt = certyfikat.certPem();
        key = certyfikat.keyBytes(test::TestCertificate::Pkcs8Pem, kHaslo);
        plikCertyfikatu = folder->plik(S("pliki klienta/firma.crt"));
        plikKlucza = folder->plik(S("pliki klienta/firma.key"));
        folder->zapisz(S("pliki klienta/firma.crt"), crt);
        folder->zapisz(S("pliki klienta/firma.key"), key);
        zalogowane().clear();
        poprzedniLog() = qInstallMessageHandler(zapamietaj);
    }
    void cleanup()
    {
        qInstallMessageHandler(poprzedniLog());
        wlasna.close();
        holmo.close();
        host.reset();
        dm.reset();
        prompter.reset();
        folder.reset();
    }

    void oknoListy()
    {
        dodaj(S("testowy"), 0);
        dodaj(S("token"), 0, 0, 1);
        dodaj(S("produkcyjny"), 2, 1);
        dodaj(S("demo"), 1);
        QVERIFY(rekordy().zapiszOdczyt(4, {S("0A"), S("2025-01-02"), S("2027-01-02"), S("0")}));

        CertificateListDialog okno(false, kNip, *host);
        okno.show();
        QCOMPARE(okno.windowTitle(), S("Certyfikacje w KSeF dla NIP 5261040828"));
        QCOMPARE(okno.size(), QSize(1121, 663));
        QCOMPARE(okno.pPrzyciski->geometry(), QRect(1121 - 117, 0, 117, 663));
        // The buttons from the top, with their gaps; "Wybór" and the help button hidden.
        QVERIFY(okno.bbWybor->isHidden());
        QVERIFY(okno.bbPomoc->isHidden());
        const QList<std::pair<QPushButton*, QRect>> przyciski{{okno.bbEdycja, {4, 10, 109, 27}},
                                                              {okno.bbWyjscie, {4, 57, 109, 27}},
                                                              {okno.bbNowa, {4, 104, 109, 27}},
                                                              {okno.bbUsuwanie, {4, 143, 109, 31}}};
        QStringList napisy;
        for (const auto& [p, polozenie] : przyciski) {
            QCOMPARE(p->geometry(), polozenie);
            napisy << p->text() + QLatin1Char('=') + p->accessibleName();
        }
        QCOMPARE(napisy,
                 (QStringList{S("Edycja=Edycja"), S("Wyjście=Wyjście"), S("Nowa=Nowa"), S("&Usuwanie=Usuwanie")}));

        DataGrid* g = okno.dbgCertyfikaty;
        QCOMPARE(g->accessibleName(), S("Certyfikacje w KSeF"));
        // The name and the serial number are at least as wide as built and show their titles whole; the others are
        // as built or give up what they have beyond their texts, and the list stays within its width.
        const QStringList n = naglowki(g).mid(1);
        QCOMPARE(n.size(), 7);
        const QList<int> zbudowane{140, 158, 171, 101, 90, 88, 120};
        const QFontMetrics tytuly(qobject_cast<QTableView*>(g->widok())->horizontalHeader()->font());
        int razem = g->kolumny()[0].szerokosc;
        for (int c = 1; c <= 7; ++c) {
            const int szerokosc = g->kolumny()[c].szerokosc;
            razem += szerokosc;
            if (c == 1 || c == 4) {
                QVERIFY2(szerokosc >= zbudowane[c - 1], qPrintable(n[c - 1]));
                QVERIFY2(szerokosc > tytuly.horizontalAdvance(g->kolumny()[c].tytul), qPrintable(n[c - 1]));
            } else {
                QVERIFY2(szerokosc <= zbudowane[c - 1], qPrintable(n[c - 1]));
                for (int w = 0; w < g->wiersze().rowCount(); ++w)
                    QVERIFY2(szerokosc > g->widok()->fontMetrics().horizontalAdvance(g->tekstWyswietlany(w, c)),
                             qPrintable(n[c - 1]));
            }
        }
        QVERIFY(razem <= g->widok()->viewport()->width());
        QCOMPARE(g->kolumny().first().tytul, S("Lp."));
        // All three environments, each with its word; the token record never.
        QCOMPARE(kolumnaTekstow(g, 0), (QStringList{S("1."), S("2."), S("3.")}));
        QCOMPARE(kolumnaTekstow(g, 1), (QStringList{S("testowy"), S("produkcyjny"), S("demo")}));
        QCOMPARE(kolumnaTekstow(g, 2), (QStringList{S("testowe"), S("produkcyjne"), S("demo")}));
        QCOMPARE(kolumnaTekstow(g, 3), (QStringList{S("uwierzytelnienie"), S("weryfikacja"), S("uwierzytelnienie")}));
        QCOMPARE(kolumnaTekstow(g, 4), (QStringList{QString(), QString(), S("0A")}));
        QCOMPARE(kolumnaTekstow(g, 5).last(), S("2025-01-02"));
        QCOMPARE(kolumnaTekstow(g, 6).last(), S("2027-01-02"));
        // The session (test environment) authenticates with its one record there, which the host never read.
        QCOMPARE(kolumnaTekstow(g, 7).mid(0, 2), (QStringList{S("w użyciu"), QString()}));
        QCOMPARE(g->widok()->palette().color(QPalette::Base), QColor(248, 248, 248));

        // A title click turns only the marker.
        g->kliknijTytul(1);
        QCOMPARE(g->znacznikiSortowania().size(), 1);
        QCOMPARE(kolumnaTekstow(g, 1), (QStringList{S("testowy"), S("produkcyjny"), S("demo")}));
        g->kliknijTytul(1);
        QCOMPARE(kolumnaTekstow(g, 1), (QStringList{S("testowy"), S("produkcyjny"), S("demo")}));
        // Ctrl+F opens the grid's search panel.
        g->widok()->setFocus();
        QTest::keyClick(g->widok(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(g->panelSzukania()->isVisible());
        QVERIFY(g->szukaj(S("produk")));
        QCOMPARE(g->biezacyWiersz(), 1);
        g->ukryjSzukanie();
        QVERIFY(okno.grab().save(test::artifactsDir() + S("/certyfikaty-lista.png")));

        // In selection mode "Wybór" comes first and the others move down by its height and gap.
        CertificateListDialog wybor(true, kNip, *host);
        QVERIFY(!wybor.bbWybor->isHidden());
        QCOMPARE(wybor.bbWybor->geometry(), QRect(4, 10, 109, 27));
        QCOMPARE(wybor.bbEdycja->geometry(), QRect(4, 47, 109, 27));
        QCOMPARE(wybor.bbUsuwanie->geometry(), QRect(4, 180, 109, 31));
    }

    // Rows that cannot be read are reported, not shown as a company without certificates; the list keeps what it
    // showed and shows the records again once they can be read.
    void listaNieodczytana()
    {
        dodaj(S("pierwszy"), 0);
        dodaj(S("drugi"), 1);
        QVERIFY(wlasna.exec(S("alter table cer rename to cer_niedostepna")));
        {
            CertificateListDialog okno(false, kNip, *host);
            QCOMPARE(okno.dbgCertyfikaty->wiersze().rowCount(), 0);
            QCOMPARE(prompter->wywolania().size(), 1);
            const auto w = prompter->wywolania().front();
            QCOMPARE(w.rodzaj, S("blad"));
            QVERIFY2(w.tresc.startsWith(S("Nie można odczytać listy certyfikacji: ")), qPrintable(w.tresc));
            QVERIFY2(
                w.tresc.endsWith(S(".\rZapisane certyfikacje pozostają w bazie; nie trzeba ich wprowadzać ponownie.")),
                qPrintable(w.tresc));
        }
        QVERIFY(wlasna.exec(S("alter table cer_niedostepna rename to cer")));
        CertificateListDialog okno(false, kNip, *host);
        QCOMPARE(kolumnaTekstow(okno.dbgCertyfikaty, 1), (QStringList{S("pierwszy"), S("drugi")}));
        QVERIFY(wlasna.exec(S("alter table cer rename to cer_niedostepna")));
        okno.odswiez();
        QCOMPARE(prompter->wywolania().size(), 2);
        QCOMPARE(kolumnaTekstow(okno.dbgCertyfikaty, 1), (QStringList{S("pierwszy"), S("drugi")}));
        QVERIFY(wlasna.exec(S("alter table cer_niedostepna rename to cer")));
    }

    void wyborZwracaRekord()
    {
        dodaj(S("pierwszy"), 0);
        const int drugi = dodaj(S("drugi"), 1);
        test::wOknieModalnym<CertificateListDialog>(this, [](CertificateListDialog* okno) {
            okno->dbgCertyfikaty->ustawBiezacyWiersz(1);
            okno->bbWybor->click();
        });
        QCOMPARE(pokazCertyfikaty(true, kNip, *host), drugi);
        test::wOknieModalnym<CertificateListDialog>(this, [](CertificateListDialog* okno) {
            QVERIFY(okno->bbWybor->isHidden());
            QTest::keyClick(okno, Qt::Key_Escape);
        });
        QCOMPARE(pokazCertyfikaty(false, kNip, *host), 0);
        // An empty list chooses nothing.
        QVERIFY(wlasna.exec(S("delete from cer")));
        test::wOknieModalnym<CertificateListDialog>(this, [](CertificateListDialog* okno) { okno->bbWybor->click(); });
        QCOMPARE(pokazCertyfikaty(true, kNip, *host), 0);
    }

    void nowyRekordOdPoczatkuDoKonca()
    {
        CertificateListDialog lista(false, kNip, *host);
        lista.show();
        const QString nazwa = S("Firma 'Kowalski' \"główny\"");
        const QString haslo = QString::fromUtf8(kHaslo);
        prompter->setNextFile(plikCertyfikatu);
        prompter->setNextFile(plikKlucza);
        test::wOknieModalnym<CertificateEditDialog>(this, [&](CertificateEditDialog* okno) {
            QCOMPARE(okno->windowTitle(), S("Certyfikacja w KSeF dla NIP 5261040828"));
            QCOMPARE(okno->size(), QSize(789, 379));
            QVERIFY(okno->bbPomoc->isHidden());
            QVERIFY(okno->rgSposob->isHidden() && okno->leToken->isHidden() && okno->lePfx->isHidden() &&
                    okno->bbPfx->isHidden());
            QCOMPARE(okno->rgSrodowisko->indeks(), 0);
            QCOMPARE(okno->rgPrzeznaczenie->indeks(), 0);
            wpisz(okno->leNazwa, nazwa);
            okno->rgSrodowisko->pozycja(0)->click();
            okno->bbCertyfikat->click();
            okno->bbKlucz->click();
            wpisz(okno->leHaslo, haslo);
            QCOMPARE(okno->leCertyfikat->text(), S("firma.crt"));
            QCOMPARE(okno->leKlucz->text(), S("firma.key"));
            // The password shows as stars until the user asks to see it.
            QCOMPARE(okno->leHaslo->displayText(), QString(haslo.size(), QLatin1Char('*')));
            QVERIFY(okno->grab().save(test::artifactsDir() + S("/certyfikat-edycja.png")));
            QTest::mouseClick(okno->cbPokazHaslo, Qt::LeftButton, {}, QPoint(6, okno->cbPokazHaslo->height() / 2));
            QCOMPARE(okno->leHaslo->displayText(), haslo);
            okno->cbPokazHaslo->click();
            QCOMPARE(okno->leHaslo->displayText(), QString(haslo.size(), QLatin1Char('*')));
            okno->bbWpis->click();
        });
        lista.bbNowa->click();

        const auto pliki = prompter->wywolania(S("wybierzPlik"));
        QCOMPARE(pliki.size(), 2);
        QCOMPARE(pliki[0].tytul, S("Wybierz plik certyfikatu CRT"));
        QCOMPARE(pliki[0].filtr, S("Pliki certyfikatu (*.crt *.pem *.cer);;Wszystkie pliki (*)"));
        QCOMPARE(pliki[1].tytul, S("Wybierz plik klucza prywatnego KEY"));
        QCOMPARE(pliki[1].filtr, S("Pliki kluczy (*.key *.pem);;Wszystkie pliki (*)"));
        QCOMPARE(pliki[1].tresc, QFileInfo(plikCertyfikatu).absolutePath()); // the folder of the file picked last
        QCOMPARE(prompter->wywolania(S("komunikat")).size(), 0);

        const db::Rows r = cer(1);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(0, S("ce_nazwa")), nazwa);
        QCOMPARE(r.text(0, S("ce_haslo")), haslo);
        QCOMPARE(r.text(0, S("ce_nip")), kNipKlucz);
        QCOMPARE(r.value(0, S("ce_ksefmod")).toInt(), 0);
        QCOMPARE(r.value(0, S("ce_rodzaj")).toInt(), 0);
        QCOMPARE(r.value(0, S("ce_sposuw")).toInt(), 0);
        QCOMPARE(r.value(0, S("ce_modul")).toInt(), 18);
        QCOMPARE(r.value(0, S("ce_usmodul")).toInt(), 1);
        QCOMPARE(r.text(0, S("ce_crtfn")), S("firma.crt"));
        QCOMPARE(r.text(0, S("ce_pkeyfn")), S("firma.key"));
        QCOMPARE(r.value(0, S("ce_crt")).toByteArray(), crt);
        QCOMPARE(r.value(0, S("ce_pkey")).toByteArray(), key);
        QCOMPARE(r.text(0, S("ce_nrsercrt")), S("5A17"));
        QCOMPARE(r.text(0, S("ce_od")), certyfikat.waznyOd().toString(Qt::ISODate));
        QCOMPARE(r.text(0, S("ce_do")), certyfikat.waznyDo().toString(Qt::ISODate));
        // The list shows the new record at once.
        QCOMPARE(kolumnaTekstow(lista.dbgCertyfikaty, 1), QStringList{nazwa});
        QCOMPARE(kolumnaTekstow(lista.dbgCertyfikaty, 4), QStringList{S("5A17")});
        QVERIFY(lista.grab().save(test::artifactsDir() + S("/certyfikaty-lista-po-zapisie.png")));

        // The secrets stay inside the encrypted database: not in its file's bytes, not in any other file of the
        // program folder but the host's own, not in a log line.
        dm->zamknijBaze();
        const QList<QByteArray> sekrety{haslo.toUtf8(), QByteArray(kHaslo).left(8), key.mid(40, 32),
                                        QByteArray("PRIVATE KEY")};
        QDirIterator pliki2(folder->sciezka(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (pliki2.hasNext()) {
            const QString p = pliki2.next();
            const QString wzgledna = QDir(folder->sciezka()).relativeFilePath(p);
            // The host keeps what it is handed over (its database, its own log); the user's own files are theirs.
            if (wzgledna == S("holmodb") || wzgledna == S("holmo-log.txt") ||
                wzgledna.startsWith(S("pliki klienta/")) || wzgledna == S("holmo.exe"))
                continue;
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bajty = f.readAll();
            for (const QByteArray& s : sekrety)
                QVERIFY2(!bajty.contains(s), qPrintable(wzgledna));
        }
        for (const QString& l : zalogowane())
            QVERIFY2(!l.contains(haslo.left(6)) && !l.contains(QString::fromLatin1(key.mid(40, 32))), qPrintable(l));
    }

    void edycjaBezPlikowCzytaTylkoBiezacyWiersz()
    {
        dodaj(S("pierwszy"), 0);
        dodaj(S("drugi"), 0);
        CertificateListDialog lista(false, kNip, *host);
        lista.show();
        // Another row changes behind the window's back: an edit must not re-read it.
        QVERIFY(wlasna.exec(S("update cer set ce_nazwa='zmieniony obok' where ce_idx=1")));
        lista.dbgCertyfikaty->ustawBiezacyWiersz(1);
        test::wOknieModalnym<CertificateEditDialog>(this, [](CertificateEditDialog* okno) {
            QCOMPARE(okno->leNazwa->text(), S("drugi"));
            QCOMPARE(okno->leCertyfikat->text(), S("firma.crt"));
            QCOMPARE(okno->leKlucz->text(), S("firma.key"));
            // The stored password is not in the window; the field says one is stored, and showing it shows nothing.
            QCOMPARE(okno->leHaslo->text(), QString());
            QCOMPARE(okno->leHaslo->placeholderText(), S("(zapisane — wpisz, aby zmienić)"));
            okno->cbPokazHaslo->click();
            QCOMPARE(okno->leHaslo->displayText(), QString());
            QVERIFY(okno->buforCertyfikatu().isEmpty() && okno->buforKlucza().isEmpty());
            okno->leNazwa->setText(S("drugi, poprawiony"));
            // Saved without typing: no warning, and the stored password stays.
            okno->bbWpis->click();
        });
        // A double click on a cell edits, as "Edycja" does.
        const QRect komorka =
            lista.dbgCertyfikaty->widok()->visualRect(lista.dbgCertyfikaty->widok()->model()->index(1, 1));
        QTest::mouseDClick(lista.dbgCertyfikaty->widok()->viewport(), Qt::LeftButton, {}, komorka.center());
        QTRY_COMPARE(kolumnaTekstow(lista.dbgCertyfikaty, 1), (QStringList{S("pierwszy"), S("drugi, poprawiony")}));
        QCOMPARE(cer(2).value(0, S("ce_crt")).toByteArray(), crt);
        QCOMPARE(cer(2).value(0, S("ce_pkey")).toByteArray(), key);
        QCOMPARE(cer(2).text(0, S("ce_haslo")), QString::fromUtf8(kHaslo));
        QCOMPARE(prompter->wywolania(S("komunikat")).size(), 0);
        // The date update ran for the edited record.
        QCOMPARE(kolumnaTekstow(lista.dbgCertyfikaty, 4), (QStringList{QString(), S("5A17")}));
        QCOMPARE(folder->wywolaniaGospodarza().size(), 1);

        // Cancelling changes nothing and runs nothing.
        test::wOknieModalnym<CertificateEditDialog>(this, [](CertificateEditDialog* okno) {
            okno->leNazwa->setText(S("porzucony"));
            QTest::keyClick(okno, Qt::Key_Escape);
        });
        lista.bbEdycja->click();
        QCOMPARE(cer(2).text(0, S("ce_nazwa")), S("drugi, poprawiony"));
        QCOMPARE(folder->wywolaniaGospodarza().size(), 1);
    }

    // A password typed in the window replaces the stored one once the host opens the key with it (the stored one had
    // gone stale: the key file was protected anew); "Wyświetl hasło" shows what was typed, never more.
    void noweHasloZastepujeZapisane()
    {
        const int id = dodaj(S("firmowy"), 0);
        const QString nowe = S("nowe 'hasło' ż");
        QVERIFY(wlasna.exec(S("update cer set ce_pkey=:k where ce_idx=:i"),
                            {{S(":k"), certyfikat.keyBytes(test::TestCertificate::Pkcs8Pem, nowe.toUtf8().constData())},
                             {S(":i"), id}}));
        int idOkna = id;
        test::wOknieModalnym<CertificateEditDialog>(this, [&](CertificateEditDialog* okno) {
            QVERIFY(okno->leHaslo->toolTip().contains(S("nie jest pokazywane")));
            QVERIFY(okno->grab().save(test::artifactsDir() + S("/certyfikat-edycja-haslo-zapisane.png")));
            wpisz(okno->leHaslo, nowe);
            QCOMPARE(okno->leHaslo->displayText(), QString(nowe.size(), QLatin1Char('*')));
            okno->cbPokazHaslo->click();
            QCOMPARE(okno->leHaslo->displayText(), nowe);
            QVERIFY(okno->grab().save(test::artifactsDir() + S("/certyfikat-nowe-haslo.png")));
            okno->bbWpis->click();
        });
        QVERIFY(edytujCertyfikat(idOkna, kNip, *host));
        QCOMPARE(cer(id).text(0, S("ce_haslo")), nowe);
        // The host is handed the new one.
        QCOMPARE(host->certyfikaty().rekord(id)->haslo, nowe);

        // A record without a stored password asks for one, as a new record does.
        QVERIFY(wlasna.exec(S("update cer set ce_haslo='' where ce_idx=:i"), {{S(":i"), id}}));
        CertificateEditDialog okno(kNip);
        okno.wczytaj(*host->certyfikaty().wczytaj(id));
        okno.show();
        QCOMPARE(okno.leHaslo->placeholderText(), QString());
        okno.bbWpis->click();
        QCOMPARE(prompter->wywolania().last().tresc, S("Nie podano hasła. Proszę uzupełnić."));
        QVERIFY(okno.isVisible());
    }

    void przeznaczenieIMetoda()
    {
        CertificateEditDialog okno(kNip);
        okno.show();
        okno.rgSposob->ustawIndeks(1);
        QVERIFY(okno.gbCertyfikat->isHidden());
        QVERIFY(!okno.leToken->isHidden());
        QVERIFY(!okno.leToken->etykieta()->isHidden());
        okno.rgPrzeznaczenie->pozycja(0)->click();
        QCOMPARE(okno.rgSposob->indeks(), 1); // purpose 0 changes nothing else
        okno.rgPrzeznaczenie->pozycja(1)->click();
        QCOMPARE(okno.rgSposob->indeks(), 0);
        QVERIFY(!okno.gbCertyfikat->isHidden());
        QVERIFY(okno.leToken->isHidden());
        QVERIFY(okno.leToken->etykieta()->isHidden());
        QCOMPARE(okno.leToken->maxLength(), 200);
        QCOMPARE(okno.leNazwa->maxLength(), 100);

        // Every control carries its caption; the pickers are named after the file they pick.
        QCOMPARE(okno.leNazwa->accessibleName(), S("Nazwa własna certyfikacji"));
        QCOMPARE(okno.rgSrodowisko->accessibleName(), S("Certyfikacja dotyczy"));
        QCOMPARE(okno.rgSrodowisko->pozycja(1)->accessibleName(), S("środowiska przedprodukcyjnego KSeF (Demo)"));
        QCOMPARE(okno.rgPrzeznaczenie->accessibleName(), S("Przeznaczenie certyfikacji"));
        QCOMPARE(okno.gbCertyfikat->accessibleName(), S("Certyfikat"));
        QCOMPARE(okno.leCertyfikat->accessibleName(), S("Certyfikat (*.crt)"));
        QCOMPARE(okno.leKlucz->accessibleName(), S("Klucz prywatny (*.key)"));
        QCOMPARE(okno.leHaslo->accessibleName(), S("Hasło"));
        QCOMPARE(okno.cbPokazHaslo->accessibleName(), S("Wyświetl hasło"));
        QCOMPARE(okno.bbCertyfikat->accessibleName(), S("Wybierz plik certyfikatu CRT"));
        QCOMPARE(okno.bbKlucz->accessibleName(), S("Wybierz plik klucza prywatnego KEY"));
        QCOMPARE(okno.bbWpis->accessibleName(), S("Wpis"));
        QCOMPARE(okno.bbWyjscie->accessibleName(), S("Wyjście"));
        QCOMPARE(okno.leHaslo->etykieta()->text(), S("Hasło"));
        QCOMPARE(okno.leHaslo->etykieta()->buddy(), okno.leHaslo);
        QCOMPARE(okno.bbCertyfikat->text(), S("..."));
        QCOMPARE(okno.bbCertyfikat->font().family(), S("Courier New"));
    }

    void sprawdzeniaPrzyWpisie()
    {
        CertificateEditDialog okno(kNip);
        okno.show();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        auto ostatni = [&] { return prompter->wywolania().last(); };

        okno.bbWpis->click();
        QCOMPARE(ostatni().tytul, S("OSTRZEŻENIE"));
        QCOMPARE(ostatni().tresc, S("Nie podano nazwy własnej certyfikacji. Proszę uzupełnić."));
        QCOMPARE(QApplication::focusWidget(), okno.leNazwa);
        // After a failed check the window refuses to close.
        QVERIFY(!okno.moznaZamknac());
        QVERIFY(!okno.close());
        QVERIFY(okno.isVisible());

        wpisz(okno.leNazwa, S(" ")); // a blank is a name
        okno.bbWpis->click();
        QCOMPARE(ostatni().tresc, S("Certyfikat nie został wczytany. Proszę dokonać wczytania."));

        prompter->setNextFile(plikCertyfikatu);
        okno.bbCertyfikat->click();
        okno.bbWpis->click();
        QCOMPARE(ostatni().tresc, S("Klucz prywatny nie został wczytany. Proszę dokonać wczytania."));

        prompter->setNextFile(plikKlucza);
        QTest::mouseDClick(okno.leKlucz, Qt::LeftButton); // a double click picks as the button does
        QCOMPARE(okno.leKlucz->text(), S("firma.key"));
        okno.bbWpis->click();
        QCOMPARE(ostatni().tresc, S("Nie podano hasła. Proszę uzupełnić."));
        QCOMPARE(QApplication::focusWidget(), okno.leHaslo);

        // The password field takes 32 characters and no 33rd.
        const QString haslo32 = S("ąbcdefghijklmnopqrstuvwxyz'\"12345");
        wpisz(okno.leHaslo, haslo32);
        QCOMPARE(okno.leHaslo->text(), haslo32.left(32));

        // A cancelled file dialog empties the field, keeps the buffer, and the check asks for the file again.
        okno.bbCertyfikat->click();
        QCOMPARE(okno.leCertyfikat->text(), QString());
        QCOMPARE(okno.buforCertyfikatu(), crt);
        const int przed = static_cast<int>(prompter->wywolania().size());
        okno.bbWpis->click();
        QCOMPARE(ostatni().tresc, S("Certyfikat nie został wczytany. Proszę dokonać wczytania."));
        QCOMPARE(prompter->wywolania().size(), przed + 1);

        prompter->setNextFile(plikCertyfikatu);
        okno.bbCertyfikat->click();
        okno.bbWpis->click();
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.buforKlucza(), key);
        QCOMPARE(okno.wpis(host->sesja().wlasciciel).haslo, haslo32.left(32));
        QCOMPARE(okno.wpis(host->sesja().wlasciciel).nazwa, S(" "));
    }

    // A long name and a long serial number are shown whole while the list has room for them; beyond that the list
    // never grows past its width, and the whole text is the cell's tooltip.
    void szerokoscNazwyINumeru()
    {
        const QString dluga = S("Certyfikat firmowy – Łódź");
        const QString numer = S("5A17F00D5A17F00D5A17F00D5A17F00D");
        dodaj(dluga, 0);
        QVERIFY(rekordy().zapiszOdczyt(1, {numer, S("2025-01-02"), S("2027-01-02"), S("0")}));
        CertificateListDialog okno(false, kNip, *host);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        DataGrid* g = okno.dbgCertyfikaty;
        const QFontMetrics m(g->widok()->font());
        QVERIFY(g->kolumny()[1].szerokosc >= m.horizontalAdvance(dluga) + 10);
        QVERIFY(g->kolumny()[4].szerokosc >= m.horizontalAdvance(numer) + 10);
        int razem = 0;
        for (const GridColumn& k : g->kolumny())
            razem += k.szerokosc;
        QVERIFY2(razem <= g->widok()->viewport()->width(), qPrintable(QString::number(razem)));
        QVERIFY(okno.grab().save(test::artifactsDir() + S("/certyfikaty-dlugie.png")));

        // Longer than the room: the columns fill the list and no more; the tooltip holds the whole name.
        const QString zaDluga = dluga.repeated(6);
        dodaj(zaDluga, 0);
        okno.odswiez();
        razem = 0;
        for (const GridColumn& k : g->kolumny())
            razem += k.szerokosc;
        QVERIFY2(razem <= g->widok()->viewport()->width(), qPrintable(QString::number(razem)));
        QVERIFY(g->kolumny()[1].szerokosc > 140);
        const QModelIndex i = g->model()->index(g->model()->pozycjaWiersza(1), 1);
        QCOMPARE(i.data(Qt::ToolTipRole).toString(), zaDluga);
    }

    // Serial numbers as KSeF's certificates have them (20 bytes, 40 hex digits), beside the demo's names: the window
    // as built has room for both whole.
    void numerySeryjneKsef()
    {
        const QString numer = S("3D21A25CA31BBE432226CAB88A81EE9810F00D17");
        const QStringList nazwy{S("Certyfikat demonstracyjny"), S("Certyfikat Offline demonstracyjny")};
        for (int i = 0; i < nazwy.size(); ++i) {
            const int idx = dodaj(nazwy[i], 0, i);
            QVERIFY(rekordy().zapiszOdczyt(idx, {numer, S("2026-12-31"), S("2028-12-30"), S("0")}));
        }
        CertificateListDialog okno(false, kNip, *host);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        DataGrid* g = okno.dbgCertyfikaty;
        const QFontMetrics m(g->widok()->font());
        QVERIFY2(
            g->kolumny()[4].szerokosc >= m.horizontalAdvance(numer) + 10,
            qPrintable(QStringLiteral("%1 < %2").arg(g->kolumny()[4].szerokosc).arg(m.horizontalAdvance(numer) + 10)));
        QVERIFY(g->kolumny()[1].szerokosc >= m.horizontalAdvance(nazwy[1]) + 10);
        int razem = 0;
        for (const GridColumn& k : g->kolumny())
            razem += k.szerokosc;
        QVERIFY2(razem <= g->widok()->viewport()->width(), qPrintable(QString::number(razem)));
        // Grown by what the texts lacked, no more, and still on the screen.
        QVERIFY(okno.width() > 1121);
        QVERIFY(okno.screen()->availableGeometry().contains(okno.frameGeometry()));
        QVERIFY2(g->widok()->viewport()->width() - razem < 20, qPrintable(QString::number(razem)));
        QVERIFY(okno.grab().save(test::artifactsDir() + S("/certyfikaty-numery.png")));
    }

    void usuwanie()
    {
        dodaj(S("pierwszy"), 0);
        dodaj(S("drugi"), 2, 1);
        QVERIFY(rekordy().zapiszOdczyt(1, {S("5A17F00D"), S("2025-01-02"), S("2027-01-02"), S("0")}));
        QVERIFY(holmo.exec(S("insert into c (mod, us, nip, prg) values (0, 1, :n, 18)"), {{S(":n"), kNipKlucz}}));
        CertificateListDialog lista(false, kNip, *host);
        lista.show();
        prompter->setNextAnswer(PrzyciskNie);
        lista.bbUsuwanie->click();
        QCOMPARE(prompter->wywolania().size(), 1);
        QCOMPARE(prompter->wywolania()[0].rodzaj, S("pytanie"));
        QCOMPARE(prompter->wywolania()[0].tytul, S("PYTANIE"));
        // The question names the record and what goes with it; Enter keeps it.
        QCOMPARE(prompter->wywolania()[0].tresc,
                 S("UWAGA!!!\rCzy na pewno chcesz usunąć wskazaną certyfikację?\r\rNazwa: pierwszy\rPrzeznaczenie: "
                   "uwierzytelnienie\rŚrodowisko: testowe\rNumer seryjny: 5A17F00D\r\rRazem z nią zostaną usunięte "
                   "zapisane w programie certyfikat, klucz prywatny i hasło klucza."));
        QCOMPARE(prompter->wywolania()[0].domyslny, int(PrzyciskNie));
        QCOMPARE(liczbaRekordow(), 2);
        lista.dbgCertyfikaty->ustawBiezacyWiersz(1);
        prompter->setNextAnswer(PrzyciskNie);
        lista.bbUsuwanie->click();
        QVERIFY2(prompter->wywolania().last().tresc.contains(
                     S("Nazwa: drugi\rPrzeznaczenie: weryfikacja\rŚrodowisko: produkcyjne\rNumer seryjny: (jeszcze "
                       "nieodczytany)")),
                 qPrintable(prompter->wywolania().last().tresc));
        lista.dbgCertyfikaty->ustawBiezacyWiersz(0);

        // A delete the database refuses is reported, and the record stays listed.
        QVERIFY(wlasna.exec(S("create trigger bez_usuwania before delete on cer begin select raise(abort, "
                              "'zablokowane'); end")));
        prompter->wyczysc();
        prompter->setNextAnswer(PrzyciskTak);
        lista.bbUsuwanie->click();
        QCOMPARE(prompter->wywolania().size(), 2);
        QCOMPARE(prompter->wywolania()[1].tytul, S("OSTRZEŻENIE"));
        QVERIFY2(prompter->wywolania()[1].tresc.startsWith(S("UWAGA!\rNie można usunąć certyfikacji „pierwszy”: ")),
                 qPrintable(prompter->wywolania()[1].tresc));
        QVERIFY2(prompter->wywolania()[1].tresc.contains(S("zablokowane")), qPrintable(prompter->wywolania()[1].tresc));
        QVERIFY(prompter->wywolania()[1].tresc.endsWith(S(".\rDziałanie przerwane.")));
        QCOMPARE(liczbaRekordow(), 2);
        QCOMPARE(kolumnaTekstow(lista.dbgCertyfikaty, 1), (QStringList{S("pierwszy"), S("drugi")}));
        QVERIFY(wlasna.exec(S("drop trigger bez_usuwania")));
        prompter->wyczysc();
        // Closed without an answer: nothing is deleted either.
        prompter->setNextDismissed();
        lista.bbUsuwanie->click();
        QCOMPARE(liczbaRekordow(), 2);

        prompter->setNextAnswer(PrzyciskTak);
        lista.bbUsuwanie->click();
        QCOMPARE(liczbaRekordow(), 1);
        QCOMPARE(kolumnaTekstow(lista.dbgCertyfikaty, 1), QStringList{S("drugi")});
        // The hand-over table is not touched.
        QCOMPARE(holmo.query(S("select count(*) from c"))->value(0, 0).toInt(), 1);

        // Ctrl+Delete asks the same question as the button.
        prompter->setNextAnswer(PrzyciskNie);
        lista.bbUsuwanie->click();
        const ScriptedPrompter::Call przyciskiem = prompter->wywolania().last();
        lista.dbgCertyfikaty->widok()->setFocus();
        prompter->setNextAnswer(PrzyciskNie);
        QTest::keyClick(lista.dbgCertyfikaty->widok(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(prompter->wywolania().last().tresc, przyciskiem.tresc);
        QCOMPARE(prompter->wywolania().last().domyslny, int(PrzyciskNie));
        QCOMPARE(liczbaRekordow(), 1);
        prompter->setNextAnswer(PrzyciskTak);
        QTest::keyClick(lista.dbgCertyfikaty->widok(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(liczbaRekordow(), 0);

        // An empty list asks nothing, edits nothing.
        const int pytania = static_cast<int>(prompter->wywolania().size());
        lista.bbUsuwanie->click();
        lista.bbEdycja->click();
        QCOMPARE(prompter->wywolania().size(), pytania);
    }
};

// The offscreen platform's screen is 800 × 600, narrower than the list window as built: these tests get one as wide
// as an office's, so that a window may grow within it as on the user's desk.
int main(int argc, char** argv)
{
    QTemporaryDir folder;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && folder.isValid()) {
        QFile ekran(folder.filePath(QStringLiteral("ekran.json")));
        if (ekran.open(QIODevice::WriteOnly) &&
            ekran.write(R"({"screens": [{"name": "biuro", "x": 0, "y": 0, "width": 1600, "height": 1000,
                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") > 0) {
            ekran.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ekran.fileName()));
        }
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestCertificateDialogs testy;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&testy, argc, argv);
}
#include "tst_CertificateDialogs.moc"
