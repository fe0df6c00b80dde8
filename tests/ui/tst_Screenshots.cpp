// Pictures of every window as a user sees it, with the host simulator and the real generator behind it, saved in
// build/artifacts for a person to look at. The checks here only make sure each picture shows what it should (data
// in the lists, a document in a preview); how the windows behave is tested elsewhere.
#include "MainWindowFixture.h"
#include "ModalSteps.h"
#include "TestSupport.h"
#include "app/Helpers.h"
#include "controls/ColumnChooserDialog.h"
#include "controls/DataGrid.h"
#include "controls/DateDialog.h"
#include "controls/RowsModel.h"
#include "controls/SortableStringGrid.h"
#include "ui/WidgetPrompter.h"
#include "ui/cert/CertificateEditDialog.h"
#include "ui/cert/CertificateListDialog.h"
#include "ui/documents/PdfPreviewDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfDocument>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace kovrel;
using test::S;
using test::znajdz;

namespace {

// The firm is on both sides of the test data: it is the --name of the handed-over invoices and the
// --buyer-name of the seeded ones.
const QString kNip = S("5265877635");
const QString kFirma = S("Biuro Rachunkowe Przykład Sp. z o.o.");

// Runs the simulator from the test's program folder to its end. It answers true only for a normal
// exit with code 0 within 60 seconds; a program that cannot be started also gives false. wyjscie
// is left untouched on failure.
bool uruchomGospodarza(const test::ProgramFolder& folder, const QStringList& argumenty, QByteArray* wyjscie = nullptr)
{
    QProcess p;
    p.start(folder.plik(S("holmo.exe")), argumenty);
    // The order matters, because exit status and code mean something only once the process has
    // finished. After a timeout the QProcess destructor kills the process that is still running.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (wyjscie)
        *wyjscie = p.readAllStandardOutput();
    return true;
}

class TestScreenshots : public QObject
{
    Q_OBJECT

private:
    // Not owned: it points to the fixture on the stack of wszystkieOkna, and the helpers below use
    // it unchecked, so they work only inside that slot.
    test::MainWindowFixture* m_s = nullptr;

    void zapisz(QWidget& okno, const char* nazwa)
    {
        QCoreApplication::processEvents();
        const QString plik = test::artifactsDir() + S("/") + QLatin1String(nazwa) + S(".png");
        QVERIFY2(okno.grab().save(plik), qPrintable(plik));
    }
    // A plain click: waiting for the window's activation here would run a modal dialog's steps before it opens.
    void kliknij(const char* nazwa)
    {
        m_s->okno->activateWindow();
        znajdz<QPushButton>(*m_s->okno, nazwa)->click();
    }
    DataGrid* lista(const char* nazwa) { return znajdz<DataGrid>(*m_s->okno, nazwa); }
    void zaznacz(const char* nazwaListy, std::initializer_list<int> pozycje)
    {
        DataGrid* g = lista(nazwaListy);
        for (int p : pozycje)
            g->zaznacz(g->model()->wierszZrodlowy(p));
    }
    void ustawBiezacy(const char* nazwaListy, int pozycja)
    {
        DataGrid* g = lista(nazwaListy);
        g->ustawBiezacyWiersz(g->model()->wierszZrodlowy(pozycja));
    }
    // The message the window last showed, in the box the user gets (as the dialog seam makes it).
    void zapiszKomunikat(const char* nazwa)
    {
        QVERIFY(!m_s->prompter.wywolania(S("komunikat")).isEmpty());
        const ScriptedPrompter::Call k = m_s->prompter.wywolania(S("komunikat")).last();
        QMessageBox okno(QMessageBox::NoIcon, k.tytul, WidgetPrompter::tekstOkna(k.tresc), QMessageBox::Ok);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        zapisz(okno, nazwa);
    }
    // The PDF the window last handed to the preview, shown as the preview shows it.
    void zapiszPodgladPdf(const char* nazwa)
    {
        QVERIFY(!m_s->prompter.wywolania(S("pokazPdf")).isEmpty());
        const ScriptedPrompter::Call pokaz = m_s->prompter.wywolania(S("pokazPdf")).last();
        QVERIFY2(QFileInfo(pokaz.tresc).size() > 0, qPrintable(pokaz.tresc));
        PdfPreviewDialog podglad;
        QVERIFY(podglad.wczytaj(pokaz.tresc, pokaz.tytul));
        QVERIFY(podglad.dokument()->pageCount() > 0);
        podglad.show();
        QVERIFY(QTest::qWaitForWindowExposed(&podglad));
        QTest::qWait(300); // the pages are rendered off the event loop
        zapisz(podglad, nazwa);
    }

private slots:
    void wszystkieOkna()
    {
        test::MainWindowFixture s(18, 0);
        m_s = &s;
        QVERIFY2(s.folder.zainstalujSymulator(), "host simulator not built");
        QVERIFY2(s.folder.zainstalujGenerator(), "PDF generator not installed (scripts/setup.sh installs it)");
        QByteArray przekazane;
        QVERIFY(uruchomGospodarza(s.folder,
                                  {S("--hand-over"), S("--nip"), kNip, S("--name"), kFirma, S("--count"), S("4"),
                                   S("--ksef-dir"), test::ksefDir()},
                                  &przekazane));
        QVERIFY(
            uruchomGospodarza(s.folder, {S("--seed"), S("--nip"), kNip, S("--buyer-name"), kFirma, S("--vary-sellers"),
                                         S("--count"), S("12"), S("--ksef-dir"), test::ksefDir()}));
        QByteArray kseffv;
        for (const QByteArray& nazwa : przekazane.trimmed().split('\n'))
            kseffv += "<fv>" + nazwa.trimmed() + "</fv>";
        s.zapiszKonfiguracje(
            18, kseffv, "<ksefNazwa>" + kFirma.toUtf8() + "</ksefNazwa><ksefKsieg>1</ksefKsieg><ksefUs>2</ksefUs>");
        MainWindow& w = s.pokaz();
        w.resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(s.dodajCertyfikat());

        // Purchase invoices: fetched, two taken over, one rejected.
        test::karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaZakupowe"));
        kliknij("pPobierzKsef");
        QTRY_VERIFY_WITH_TIMEOUT(lista("dbgZakup")->wiersze().rowCount() == 12, 30000);
        zaznacz("dbgZakup", {0, 1});
        kliknij("bbAkceptujPrzekaz");
        QTRY_VERIFY_WITH_TIMEOUT(lista("dbgZakup")->liczbaZaznaczonych() == 0, 60000);
        zapiszKomunikat("podsumowanie-przejecia");
        ustawBiezacy("dbgZakup", 3);
        s.prompter.setNextAnswer(PrzyciskNie);
        kliknij("bbOdrzut");
        ustawBiezacy("dbgZakup", 5);
        zapisz(w, "okno-zakupowe");
        kliknij("bbPodgladPdf");
        zapiszPodgladPdf("podglad-pdf-zakup");
        ustawBiezacy("dbgZakup", 0);
        kliknij("bbPodgladZakupyXml");
        QVERIFY(znajdz<QWidget>(w, "podgladZakupowe")->isVisible());
        zapisz(w, "okno-zakupowe-podglad-xml");
        znajdz<QCheckBox>(w, "cbZakupyPodglXml")->click();
        QVERIFY(!znajdz<QWidget>(w, "podgladZakupowe")->isVisible());

        // Sales invoices: handed over, then sent, numbered and receipted.
        test::karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaDoWyslania"));
        QCOMPARE(lista("dbgDoWysylu")->wiersze().rowCount(), 4);
        zapisz(w, "okno-do-wyslania");
        // KSeF refuses the second of the four; the others are numbered at once.
        s.folder.zapisz(S("holmo-fault.txt"),
                        "refuse-send at " + QByteArray::number(s.folder.wywolaniaGospodarza().size() + 2) + '\n');
        // The question how many go is answered Yes.
        s.prompter.setNextAnswer(PrzyciskTak);
        kliknij("bbPrzekazAllDoKsef");
        QTRY_COMPARE_WITH_TIMEOUT(test::karty(w)->currentWidget()->objectName(), S("kartaWyslane"), 60000);
        QFile::remove(s.folder.plik(S("holmo-fault.txt")));
        QVERIFY(s.prompter.wywolania(S("komunikat")).last().tresc.startsWith(S("Wysłano 3 z 4 faktur.")));
        zapiszKomunikat("podsumowanie-wysylki");
        test::karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaDoWyslania"));
        QCOMPARE(lista("dbgDoWysylu")->wiersze().rowCount(), 1);
        zapisz(w, "okno-do-wyslania-odrzucona");
        test::karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaWyslane"));
        QVERIFY(!lista("dbgWyslane")->wiersze().text(0, S("KsefNumber")).isEmpty());
        zaznacz("dbgWyslane", {0, 1, 2});
        kliknij("pPobierzUPOwyslanych");
        QTRY_VERIFY_WITH_TIMEOUT(lista("dbgWyslane")->liczbaZaznaczonych() == 0, 60000);
        zapiszKomunikat("podsumowanie-upo");
        ustawBiezacy("dbgWyslane", 0);
        zapisz(w, "okno-wyslane");
        kliknij("bbPodglWyslane");
        zapiszPodgladPdf("podglad-pdf-faktura");
        kliknij("bbPodgladUpo");
        zapiszPodgladPdf("podglad-pdf-upo");
        znajdz<QCheckBox>(w, "cbWyslanePodglXml")->click();
        QVERIFY(znajdz<QWidget>(w, "podgladWyslane")->isVisible());
        zapisz(w, "okno-wyslane-podglad-xml");
        znajdz<QCheckBox>(w, "cbWyslanePodglXml")->click();

        // The certificate list from the header, and a new record's window from the list.
        bool lista = false;
        bool edycja = false;
        test::wOknieModalnym<CertificateListDialog>(&w, [&](CertificateListDialog* okno) {
            QCOMPARE(okno->dbgCertyfikaty->wiersze().rowCount(), 1);
            zapisz(*okno, "certyfikaty-lista");
            lista = true;
            test::wOknieModalnym<CertificateEditDialog>(okno, [&](CertificateEditDialog* nowa) {
                zapisz(*nowa, "certyfikat-nowy");
                edycja = true;
                nowa->reject();
            });
            okno->bbNowa->click();
            okno->reject();
        });
        kliknij("bbCertyfikacje");
        QVERIFY(lista);
        QVERIFY(edycja);

        // The date dialog and the grid's column chooser.
        DateDialog::Parameters p;
        p.data = spakujDate(14, 12, 2026);
        DateDialog data(p);
        data.show();
        QVERIFY(QTest::qWaitForWindowExposed(&data));
        zapisz(data, "dialog-daty");

        SortableStringGrid siatka;
        siatka.setColCount(4);
        siatka.setRowCount(2);
        const QStringList tytuly{S("Nazwa"), S("NIP"), S("Kwota"), S("Data")};
        for (int k = 0; k < tytuly.size(); ++k)
            siatka.setCells(k, 0, tytuly[k]);
        ColumnChooserDialog kolumny(siatka);
        kolumny.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kolumny));
        zapisz(kolumny, "wybor-kolumn");
        m_s = nullptr;
    }
};

} // namespace

QTEST_MAIN(TestScreenshots)
#include "tst_Screenshots.moc"
