#include "MainWindowFixture.h"
#include "ModalSteps.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/ColumnChooserDialog.h"
#include "controls/DataGrid.h"
#include "controls/DateEdit.h"
#include "data/DataModule.h"
#include "hostlink/PurchaseInvoiceXml.h"
#include "protocol/HostProtocol.h"
#include "ui/WidgetPrompter.h"
#include "ui/cert/CertificateListDialog.h"
#include "ui/documents/XmlView.h"
#include "ui/main/BatchReport.h"
#include "ui/main/ListBehaviour.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PanelButton.h"
#include "ui/main/PurchaseTab.h"
#include "ui/main/ToSendTab.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace kovrel;

namespace {

using test::karty;
using test::S;
using test::znajdz;
using Setup = test::MainWindowFixture;

// The timer that starts the automatic download of purchase invoices. Tests about something else
// stop it once the window is up, or its run would add prompts of its own.
QTimer* zegarOdczytu(const MainWindow& w)
{
    return znajdz<QTimer>(w, "zegarOdczytu");
}

// A hidden tab still counts in count() and keeps its index, so the visible ones have to be picked
// out one by one. The result keeps the order of the tab bar.
QStringList widoczneKarty(const MainWindow& w)
{
    QStringList k;
    for (int i = 0; i < karty(w)->count(); ++i)
        if (karty(w)->isTabVisible(i))
            k << karty(w)->tabText(i);
    return k;
}

// A purchase invoice of the company in the host's table: open, taken over (pobor 1) or rejected (odrzut 1).
void dodajZakup(const test::ProgramFolder& folder, const QString& nr, const QVariant& pobor, const QVariant& odrzut,
                const QVariant& modulpob, const QString& numer = S("FV/1/2026"))
{
    // A failed QVERIFY returns from this helper only. The calling test is marked as failed but
    // runs on.
    db::Database b;
    QVERIFY(b.open(folder.plik(S("holmodb"))));
    // Runs again for each invoice added to the same folder, as in tekstyKomorek with three of
    // them, so the script has to accept a table that is already there.
    QVERIFY(b.execScript(protocol::utworzTabele(protocol::kTabelaFaktury, true)));
    // An empty QVariant is bound as SQL null, which is not the same as 0: a null in odrzut shows
    // an empty cell, a 0 shows "TAK". Callers therefore pass QVariant() for a mark that was not
    // set.
    QVERIFY(b.exec(S("insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, "
                     "SellerName, SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, "
                     "SchemaVersion, SystemCode, NetAmount, VatAmount, GrossAmount, InvoiceHash, InvoiceNumber, "
                     "InvoiceType, InvoicingMode, FakturaMod, pobor, odrzut, modulpob) values (:nr, 'S', "
                     "'1-12-2026', '01-12-2026', '01-12-2026', 'Hurtownia Łódź Sp. z o.o.', '2222222222', 'Nip', "
                     "'5265877635', 'Firma', 'PLN', '1-0E', 'FA (3)', 1000.5, 230.12, 1230.62, 'h', :f, 'VAT', "
                     "'Online', 1, :p, :o, :m)"),
                   {{S(":nr"), nr}, {S(":f"), numer}, {S(":p"), pobor}, {S(":o"), odrzut}, {S(":m"), modulpob}}));
}

// The window shown while its purchase list (one open invoice) is still coming in, for some milliseconds more.
MainWindow& pokazPrzedLista(Setup& s, unsigned long ms)
{
    dodajZakup(s.folder, S("2222222222-20261201-AAAAAAAAAAAA-01"), QVariant(), QVariant(), QVariant());
    // Set before the window is shown, because showing it starts the reading. The sleep holds up
    // the reading thread, so the window itself stays responsive during the delay.
    s.dm->zakupy().ustawPrzedWczytaniem([ms] { QThread::msleep(ms); });
    return s.pokaz(false);
}

// A click on a column's title as the mouse gives it, at the title's middle.
void kliknijTytul(DataGrid* grid, int kolumna, Qt::MouseButton przycisk)
{
    auto* widok = qobject_cast<QTableView*>(grid->widok());
    QHeaderView* h = widok->horizontalHeader();
    widok->scrollTo(widok->model()->index(0, kolumna));
    const QPoint punkt(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), przycisk, Qt::NoModifier, punkt);
}

// Titles of a list's columns that are visible.
QStringList widoczneTytuly(DataGrid* grid)
{
    QStringList t;
    for (const GridColumn& k : grid->kolumny())
        if (k.widoczna)
            t << k.tytul;
    return t;
}

// The middle of a column's title in the grid's own coordinates, which obsluzMyszListy expects. A
// section starting at 60 and 40 wide gives x = 60 + 40 / 2 = 80 in the header, which is then
// mapped from the header's viewport to the grid.
QPoint tytulKolumny(DataGrid* grid, int kolumna)
{
    auto* widok = qobject_cast<QTableView*>(grid->widok());
    QHeaderView* h = widok->horizontalHeader();
    const QPoint wNaglowku(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2, h->height() / 2);
    return h->viewport()->mapTo(grid, wNaglowku);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // The expected window for pairs of module and mode. "timer" is the automatic download;
    // "sprzedaz" tells whether the sales lists were given their columns, which does not follow
    // from the visible tabs alone.
    void kartyWedlugModuluITrybu_data()
    {
        QTest::addColumn<int>("modul");
        QTest::addColumn<int>("tryb");
        QTest::addColumn<QByteArray>("kseffv");
        QTest::addColumn<QStringList>("karty");
        QTest::addColumn<QString>("biezaca");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("sprzedaz");
        const QStringList tylkoZakupy{S("Zakupowe")};
        const QStringList wszystkie{S("Zakupowe"), S("Do wysłania"), S("Wysłane")};
        const QStringList sprzedaz{S("Do wysłania"), S("Wysłane")};
        QTest::newRow("18, tryb 1") << 18 << 1 << QByteArray() << tylkoZakupy << S("Zakupowe") << true << false;
        QTest::newRow("18, tryb 2") << 18 << 2 << QByteArray() << wszystkie << S("Zakupowe") << true << true;
        QTest::newRow("29, tryb 0") << 29 << 0 << QByteArray() << wszystkie << S("Zakupowe") << true << true;
        // Module 44 shows only the purchase tab, yet its sales lists are still set up, and the
        // automatic download stays off.
        QTest::newRow("44, tryb 0") << 44 << 0 << QByteArray() << tylkoZakupy << S("Zakupowe") << false << true;
        QTest::newRow("5, tryb 0") << 5 << 0 << QByteArray() << sprzedaz << S("Do wysłania") << false << true;
        // A handed-over file moves the start to the sending tab and switches the automatic
        // download off, although the purchase tab is still shown.
        QTest::newRow("18, tryb 0, pliki")
            << 18 << 0 << QByteArray("<fv>x.xml</fv>") << wszystkie << S("Do wysłania") << false << true;
        // A mode outside 0 to 2 shows all three tabs, but the sales lists behind them get no
        // columns.
        QTest::newRow("18, tryb 7") << 18 << 7 << QByteArray() << wszystkie << S("Zakupowe") << true << false;
        // Mode 1 leaves only the purchase tab and module 5 has none, so together no tab is left.
        QTest::newRow("5, tryb 1") << 5 << 1 << QByteArray() << QStringList() << QString() << false << false;
        // "Do wysłania" is asked for but hidden: the window stays on the shown tab.
        QTest::newRow("18, tryb 1, pliki")
            << 18 << 1 << QByteArray("<fv>x.xml</fv>") << tylkoZakupy << S("Zakupowe") << false << false;
    }
    void kartyWedlugModuluITrybu()
    {
        QFETCH(int, modul);
        QFETCH(int, tryb);
        QFETCH(QByteArray, kseffv);
        QFETCH(QStringList, karty);
        QFETCH(QString, biezaca);
        QFETCH(bool, timer);
        QFETCH(bool, sprzedaz);
        Setup s(modul, tryb, kseffv);
        MainWindow& w = s.pokaz();
        QCOMPARE(widoczneKarty(w), karty); // "Sprzedażowe" never
        // With no visible tab there is no meaningful current one, so it is not compared. The
        // fetched list karty hides the helper of the same name, hence the :: before the call.
        if (!biezaca.isEmpty())
            QCOMPARE(::karty(w)->tabText(::karty(w)->currentIndex()), biezaca);
        QCOMPARE(zegarOdczytu(w)->isActive(), timer);
        // The sales side was set up.
        QCOMPARE(!znajdz<DataGrid>(w, "dbgDoWysylu")->kolumny().isEmpty(), sprzedaz);
        QCOMPARE(znajdz<QPushButton>(w, "bbAkceptujPrzekaz")->text(),
                 modul == 44 ? S("Akceptuj i załóż sprawy") : S("Akceptuj i pobierz zaznaczone"));
        zegarOdczytu(w)->stop();
    }

    void naglowekIZakres()
    {
        Setup s(18, 1, {}, "<ksefIDwew>12345</ksefIDwew>");
        FixedClock zegar(QDate(2026, 12, 14));
        ustawZegar(&zegar);
        MainWindow& w = s.pokaz();
        ustawZegar(nullptr);
        zegarOdczytu(w)->stop();
        QCOMPARE(w.windowTitle(), S("Kovrel - komunikator KSeF"));
        QCOMPARE(znajdz<QLabel>(w, "lbTytul")->text(), S("Komunikacja z KSeF"));
        QCOMPARE(znajdz<QLabel>(w, "lbSrodowisko")->text(), S("Środowisko przedprodukcyjne (Demo) KSeF"));
        QCOMPARE(znajdz<QLabel>(w, "lbModul")->text(), S("Moduł wywołujący  :  Moduł 18"));
        QCOMPARE(znajdz<QLabel>(w, "lbUzytkownik")->text(), S("Login użytkownika  :  jan"));
        // The header shows the plain NIP of the command line with the internal identifier.
        QCOMPARE(znajdz<QLabel>(w, "lbNip")->text(), S("Obsługiwany NIP    :  5265877635-12345"));
        QCOMPARE(sesja().nip, S("5265877635-12345"));
        // A screen reader reads each label's own text.
        for (const char* nazwa : {"lbTytul", "lbSrodowisko", "lbModul", "lbUzytkownik", "lbNip"})
            QCOMPARE(znajdz<QLabel>(w, nazwa)->accessibleName(), znajdz<QLabel>(w, nazwa)->text());
        DateEdit* od = znajdz<DateEdit>(w, "leDataOd");
        DateEdit* do_ = znajdz<DateEdit>(w, "leDataDo");
        QCOMPARE(do_->text(), S("14/12/2026"));
        QCOMPARE(od->text(), S("14/11/2026"));
        // The user chooses the range, up to today; the captions name the edits.
        QVERIFY(od->isEnabled() && do_->isEnabled());
        QCOMPARE(od->dateMax(), dataNaLiczbe(S("14/12/2026")));
        QVERIFY(!od->canLater() && !do_->canLater());
        QCOMPARE(od->accessibleName(), S("Pobranie od dnia "));
        QCOMPARE(do_->accessibleName(), S("- do dnia"));
        // Every control carries its caption as its accessible name.
        PanelButton* pobierz = znajdz<PanelButton>(w, "pPobierzKsef");
        QCOMPARE(pobierz->accessibleName(), S("Pobierz z KSeF"));
        QVERIFY(pobierz->focusPolicy() & Qt::TabFocus);
        QCOMPARE(znajdz<QPushButton>(w, "bbPodgladUpo")->accessibleName(), S("Podgląd UPO"));
        QCOMPARE(znajdz<QCheckBox>(w, "cbPodglXml")->accessibleName(), S("Podgląd pliku XML"));
        // The hidden sales tab's button has no action and is visibly inert; the others work.
        QVERIFY(!znajdz<QPushButton>(w, "pPobierzUPO")->isEnabled());
        for (const char* nazwa : {"bbCertyfikacje", "pPobierzKsef", "bbAkceptujPrzekaz", "bbOdrzut", "bbPodgladPdf",
                                  "bbPodgladZakupyXml", "bbPodgladUpo", "bbPrzekazAllDoKsef", "bbPrzekazDoKsef",
                                  "bbPodgDolWysylu", "bbPobierzNrKsef", "pPobierzUPOwyslanych", "bbPodglWyslane"})
            QVERIFY2(znajdz<QPushButton>(w, nazwa)->isEnabled(), nazwa);
    }

    void certyfikacjeOtwierajaListeFirmy()
    {
        Setup s(5, 0, {}, "<ksefIDwew>12345</ksefIDwew><ksefUs>3</ksefUs>");
        MainWindow& w = s.pokaz();
        // The records of the session's NIP key, module and user are listed; the caption has the plain NIP.
        db::Database wlasna;
        QVERIFY(wlasna.open(s.folder.plik(S("dane/norvankf.sdb")), {.create = false}));
        QVERIFY(wlasna.exec(S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_modul, "
                              "ce_usmodul) values ('5265877635-12345', 1, 0, 0, 'firmowy', 18, 3), "
                              "('5265877635', 1, 0, 0, 'bez identyfikatora', 18, 3)")));
        bool otwarto = false;
        test::wOknieModalnym<CertificateListDialog>(this, [&](CertificateListDialog* lista) {
            otwarto = true;
            QCOMPARE(lista->windowTitle(), S("Certyfikacje w KSeF dla NIP 5265877635"));
            QCOMPARE(lista->dbgCertyfikaty->wiersze().rowCount(), 1);
            QCOMPARE(lista->dbgCertyfikaty->tekstWyswietlany(0, 1), S("firmowy"));
            lista->reject();
        });
        znajdz<QPushButton>(w, "bbCertyfikacje")->click();
        QVERIFY(otwarto);
    }

    // Without a certificate a download run ends in one message, so the number of messages is the
    // number of runs.
    void zegarUruchamiaPobranieRaz()
    {
        Setup s(18, 1);
        MainWindow& w = s.pokaz();
        QVERIFY(zegarOdczytu(w)->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(s.prompter.wywolania(S("komunikat")).size(), 1, 3000);
        // Long enough for two more ticks of the timer. A timer left running would have brought a
        // second message by now.
        QTest::qWait(1200);
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("komunikat"))[0].tresc,
                 S("Brak certyfikatu uwierzytelniającego. Działanie przerwane.\r"
                   "Certyfikat dodasz przyciskiem \"Certyfikacje\" u góry okna."));
        QVERIFY(!zegarOdczytu(w)->isActive());
        // The button has to come back after a run that broke off, or the user could not try again
        // once a certificate is added.
        QVERIFY(znajdz<PanelButton>(w, "pPobierzKsef")->isEnabled());
        // The range was written before the run.
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(S("ksefDo")), znajdz<DateEdit>(w, "leDataDo")->text());
        // Both ends of the range are stored even though the run stopped at the missing
        // certificate.
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(S("ksefOd")), znajdz<DateEdit>(w, "leDataOd")->text());
    }

    // The purchase list comes in off the window's thread: until then the list and its actions are disabled and the
    // automatic download waits; then the rows show and the download runs.
    void listaZakupowWTle()
    {
        Setup s(18, 1);
        MainWindow& w = pokazPrzedLista(s, 1500);
        DataGrid* lista = znajdz<DataGrid>(w, "dbgZakup");
        QVERIFY(w.isVisible());
        QVERIFY(!lista->isEnabled());
        QCOMPARE(lista->wiersze().rowCount(), 0);
        for (const char* nazwa :
             {"pPobierzKsef", "bbAkceptujPrzekaz", "bbOdrzut", "bbPodgladPdf", "bbPodgladZakupyXml"})
            QVERIFY2(!znajdz<QWidget>(w, nazwa)->isEnabled(), nazwa);
        QTest::qWait(1100); // two ticks of the download's timer
        QVERIFY(s.prompter.wywolania(S("komunikat")).isEmpty());
        QVERIFY(zegarOdczytu(w)->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(lista->wiersze().rowCount(), 1, 5000);
        QVERIFY(lista->isEnabled());
        QVERIFY(lista->kolumny()[2].szerokosc > 64); // fitted to the rows
        QTRY_COMPARE_WITH_TIMEOUT(s.prompter.wywolania(S("komunikat")).size(), 1, 3000);
        QVERIFY(znajdz<QWidget>(w, "bbOdrzut")->isEnabled());
    }

    // An action started while the list is coming in waits for it and then works on its rows.
    void akcjaCzekaNaListe()
    {
        Setup s(44, 1);
        MainWindow& w = pokazPrzedLista(s, 500);
        auto* zakupy = znajdz<PurchaseTab>(w, "kartaZakupowe");
        QVERIFY(zakupy->listaWczytywana());
        s.prompter.setNextAnswer(PrzyciskNie); // do not give up the rejection
        emit znajdz<QPushButton>(w, "bbOdrzut")->clicked();
        QVERIFY(!zakupy->listaWczytywana());
        QCOMPARE(s.prompter.wywolania(S("pytanie")).size(), 1);
        DataGrid* lista = znajdz<DataGrid>(w, "dbgZakup");
        QCOMPARE(lista->wiersze().rowCount(), 1);
        QCOMPARE(lista->tekstWyswietlany(0, lista->indeksKolumny(S("status"))), S("Odrzucono"));
        QVERIFY(lista->isEnabled() && znajdz<QWidget>(w, "bbOdrzut")->isEnabled());
        QTest::qWait(50); // the end of the reading, already taken over, changes nothing
        QCOMPARE(lista->wiersze().rowCount(), 1);
        QVERIFY(s.prompter.wywolania(S("blad")).isEmpty());
    }

    // Closing the window while the list is coming in stops the reading; nothing reaches the window afterwards.
    void zamkniecieWTrakcieWczytywania()
    {
        Setup s(18, 0);
        MainWindow& w = pokazPrzedLista(s, 300);
        QVERIFY(znajdz<PurchaseTab>(w, "kartaZakupowe")->listaWczytywana());
        w.close();
        // Destroys the window, so w must not be used from here on. The next check runs with no
        // event loop in between, which means the reading has to be stopped by the time the window
        // is gone.
        s.okno.reset();
        QVERIFY(!s.dm->zakupy().wczytywana());
        // Lets events still queued by the reading thread be delivered. One aimed at the destroyed
        // window would show up here.
        QTest::qWait(100);
        QVERIFY(s.prompter.wywolania(S("blad")).isEmpty());
        // The data module goes on working: the list reads again.
        s.dm->zakupy().ustawPrzedWczytaniem({});
        // This refresh is complete when it returns: the row count is compared straight after,
        // without waiting.
        QVERIFY(s.dm->zakupy().odswiez());
        QCOMPARE(s.dm->zakupy().lista().liczbaWierszy(), 1);
    }

    void bladBazyZatrzymujeUstawianie()
    {
        Setup s(18, 0);
        // A directory under the database's name makes opening it fail on any system, with no need
        // to change file permissions.
        QDir().mkpath(s.folder.plik(S("holmodb"))); // a folder where the host's database should be
        MainWindow& w = s.pokaz();
        // Exactly one message: setting up stops at the first failure instead of reporting every
        // later step that needs the database.
        QCOMPARE(s.prompter.wywolania(S("blad")).size(), 1);
        QVERIFY(!zegarOdczytu(w)->isActive());
        // In mode 0 the sales list would normally have its columns, so their absence shows that
        // setting up ended before it.
        QVERIFY(znajdz<DataGrid>(w, "dbgDoWysylu")->kolumny().isEmpty());
        QVERIFY(w.isVisible());
    }

    void klawiszeIMyszNaLiscie()
    {
        Setup s(5, 0);
        for (int i = 1; i <= 3; ++i)
            s.dodajDoRejestru(S("f%1.xml").arg(i), "<Faktura/>");
        MainWindow& w = s.pokaz();
        DataGrid* g = znajdz<DataGrid>(w, "dbgDoWysylu");
        QCOMPARE(g->wiersze().rowCount(), 3);
        g->ustawBiezacyWiersz(g->model()->wierszZrodlowy(0));
        auto klawisz = [&](int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QKeyEvent e(QEvent::KeyPress, key, m);
            return obsluzKlawiszListy(g, &e);
        };
        klawisz(Qt::Key_Space);
        QCOMPARE(g->liczbaZaznaczonych(), 1);
        QCOMPARE(g->model()->pozycjaWiersza(g->biezacyWiersz()), 1);
        klawisz(Qt::Key_Space);
        klawisz(Qt::Key_Space);
        QCOMPARE(g->liczbaZaznaczonych(), 3);
        QCOMPARE(g->model()->pozycjaWiersza(g->biezacyWiersz()), 2); // stays on the last row
        klawisz(Qt::Key_Space);
        QCOMPARE(g->liczbaZaznaczonych(), 2);
        QVERIFY(klawisz(Qt::Key_Slash, Qt::KeypadModifier));
        QCOMPARE(g->liczbaZaznaczonych(), 1);
        QVERIFY(klawisz(Qt::Key_Minus, Qt::KeypadModifier));
        QCOMPARE(g->liczbaZaznaczonych(), 0);
        QVERIFY(klawisz(Qt::Key_Plus, Qt::KeypadModifier));
        QCOMPARE(g->liczbaZaznaczonych(), 3);
        QVERIFY(!klawisz(Qt::Key_Minus)); // the main keyboard's minus is the grid's own
        QCOMPARE(g->liczbaZaznaczonych(), 3);
        QVERIFY(klawisz(Qt::Key_Minus, Qt::KeypadModifier));
        QVERIFY(klawisz(Qt::Key_Insert));
        QVERIFY(klawisz(Qt::Key_Insert));
        QCOMPARE(g->liczbaZaznaczonych(), 1);

        // Title of the check-box column: left selects all, right inverts; elsewhere nothing.
        QVERIFY(obsluzMyszListy(g, Qt::LeftButton, tytulKolumny(g, 1)));
        QCOMPARE(g->liczbaZaznaczonych(), 3);
        g->wyczyscZaznaczenie();
        g->zaznacz(g->model()->wierszZrodlowy(0));
        QVERIFY(obsluzMyszListy(g, Qt::RightButton, tytulKolumny(g, 1)));
        QCOMPARE(g->liczbaZaznaczonych(), 2);
        QVERIFY(!obsluzMyszListy(g, Qt::LeftButton, tytulKolumny(g, 3)));
        QCOMPARE(g->liczbaZaznaczonych(), 2);
    }

    void kolumnyList()
    {
        Setup s(5, 0);
        MainWindow& w = s.pokaz();
        auto tytuly = [](DataGrid* g) {
            QStringList t;
            for (const auto& k : g->kolumny())
                t << k.tytul + QLatin1Char('=') + k.pole;
            return t;
        };
        const QStringList wspolne{S("Kontrahent=nazwa"),
                                  S("NIP kontrah.=nip"),
                                  S("Adres kontrah.=adres"),
                                  S("Data wyst.=datawyst"),
                                  S("Nr faktury=nrfakt"),
                                  S("Brutto=brutto"),
                                  S("VAT=vat"),
                                  S("Netto=netto")};
        const QStringList koniec{S("Nr referencyjny wysyłu faktury=ReferenceNumber"),
                                 S("Nr referencyjny sesji wysyłu faktury=SessionReferenceNumber"),
                                 S("Plik faktury=InvoiceFN"),
                                 S("Moduł generujący fakturę=ModulFaktury"),
                                 S("ID księgi=KsiegaFaktury"),
                                 S("ID tabeli=ZbiorFaktury"),
                                 S("Nr rekordu=RekordFaktury")};
        // "Do wysłania" shows first whether KSeF refused an invoice (the host's reason, "opis"), then what the
        // checks found.
        const QStringList doWysylu =
            QStringList{S("Lp.="), S("Sel.="), S("Status=opis"), S("Kontrola=kontrola"), S("Nr KSeF=KsefNumber")} +
            wspolne + QStringList{S("Opis=opis")} + koniec;
        QCOMPARE(tytuly(znajdz<DataGrid>(w, "dbgDoWysylu")), doWysylu);
        const QStringList wyslane =
            QStringList{S("Lp.="), S("Sel.="), S("Nr KSeF=KsefNumber"), S("Tryb wysłania=InvoicingMode"),
                        S("UPO=jestupo")} +
            wspolne + QStringList{S("Odpowiedź KSeF API, gdy nie można pobrać numeru KSeF=opis")} + koniec;
        QCOMPARE(tytuly(znajdz<DataGrid>(w, "dbgWyslane")), wyslane);
        DataGrid* zakupowe = znajdz<DataGrid>(w, "dbgZakup");
        const QStringList zakupy = tytuly(zakupowe);
        QCOMPARE(zakupy.size(), 26);
        QCOMPARE(zakupy.first(), S("Lp.=fa_idx"));
        QCOMPARE(zakupy.last(), S("Moduł przekazu=modulpob"));
        QVERIFY(!zakupowe->kolumny()[3].widoczna && !zakupowe->kolumny()[22].widoczna);

        // Empty as they are, the lists show every title whole (but the one sentence of "Wysłane", when the list has
        // no room for it).
        for (const char* nazwa : {"dbgZakup", "dbgDoWysylu", "dbgWyslane"}) {
            DataGrid* g = znajdz<DataGrid>(w, nazwa);
            QCOMPARE(g->wiersze().rowCount(), 0);
            const QList<GridColumn> k = g->kolumny();
            for (int c = 0; c < k.size(); ++c) {
                if (!k[c].widoczna || k[c].rodzaj == GridColumn::AutoNumer || k[c].tytul.startsWith(S("Odpowiedź")))
                    continue;
                QVERIFY2(k[c].szerokosc >= g->szerokoscCalegoTytulu(c),
                         qPrintable(S("%1: %2 (%3 < %4)")
                                        .arg(S(nazwa), k[c].tytul)
                                        .arg(k[c].szerokosc)
                                        .arg(g->szerokoscCalegoTytulu(c))));
            }
        }
    }

    void tekstyKomorek()
    {
        Setup s(5, 0);
        s.dodajDoRejestru(S("a.xml"), "<a/>", S("REF"), S("1"));
        s.dodajDoRejestru(S("b.xml"), "<a/>", S("REF"), S("0"));
        s.dodajDoRejestru(S("c.xml"), "<a/>", S("REF"));
        // Purchase invoices: open (with a rejection mark of 0), taken over by module 44, rejected.
        dodajZakup(s.folder, S("2222222222-20261201-AAAAAAAAAAAA-01"), QVariant(), 0, QVariant());
        dodajZakup(s.folder, S("2222222222-20261202-BBBBBBBBBBBB-02"), 1, QVariant(), 44);
        dodajZakup(s.folder, S("2222222222-20261203-CCCCCCCCCCCC-03"), QVariant(), 1, 1);
        MainWindow& w = s.pokaz();
        DataGrid* g = znajdz<DataGrid>(w, "dbgWyslane");
        const int upo = g->indeksKolumny(S("jestupo"));
        const int modul = g->indeksKolumny(S("ModulFaktury"));
        const int brutto = g->indeksKolumny(S("brutto"));
        QStringList upoTeksty;
        for (int i = 0; i < g->wiersze().rowCount(); ++i)
            upoTeksty << g->tekstWyswietlany(i, upo);
        upoTeksty.sort();
        QCOMPARE(upoTeksty, (QStringList{QString(), S("0"), S("Tak")}));
        QCOMPARE(g->tekstWyswietlany(0, modul), S("Moduł 18"));
        QCOMPARE(g->tekstWyswietlany(0, brutto), S("1\u00A0234,50"));
        QCOMPARE(g->tekstWyswietlany(0, 0), S("1."));

        DataGrid* z = znajdz<DataGrid>(w, "dbgZakup");
        QCOMPARE(z->wiersze().rowCount(), 3);
        auto tekst = [z](const char* nr, const char* pole) {
            for (int i = 0; i < z->wiersze().rowCount(); ++i)
                if (z->wiersze().text(i, S("KsefNumber")).endsWith(S(nr)))
                    return z->tekstWyswietlany(i, z->indeksKolumny(S(pole)));
            return S("(brak wiersza)");
        };
        QCOMPARE(tekst("01", "status"), QString());
        QCOMPARE(tekst("02", "status"), S("Przekazano"));
        QCOMPARE(tekst("03", "status"), S("Odrzucono"));
        QCOMPARE(tekst("01", "odrzut"), S("TAK")); // any value, a 0 too
        QCOMPARE(tekst("01", "pobor"), QString());
        QCOMPARE(tekst("02", "modulpob"), S("Moduł 44"));
        QCOMPARE(tekst("03", "modulpob"), QString()); // a number without a module's name
    }

    void podgladXmlIPrzeladowaniePrzyZmianieRozmiaru()
    {
        Setup s(5, 0);
        s.dodajDoRejestru(S("faktura ł.xml"), "<Faktura><P_2>A</P_2></Faktura>");
        dodajZakup(s.folder, S("2222222222-20261201-AAAAAAAAAAAA-01"), QVariant(), QVariant(), QVariant());
        MainWindow& w = s.pokaz();
        w.resize(1400, 700);
        DataGrid* lista = znajdz<DataGrid>(w, "dbgDoWysylu");
        XmlView* podglad = znajdz<XmlView>(w, "podgladDoWyslania");
        QCheckBox* pole = znajdz<QCheckBox>(w, "cbPodglXml");
        QVERIFY(!podglad->isVisible());
        lista->ustawBiezacyWiersz(0);
        pole->click();
        QVERIFY(podglad->isVisible());
        QVERIFY(qAbs(podglad->width() - 500) <= 2);
        // The keys go on in the list, which the view follows.
        QVERIFY(lista->widok()->hasFocus());
        QVERIFY(podglad->biezacyAdres().endsWith(S("faktura ł.xml")));
        QCOMPARE(podglad->liczbaElementow(), 2);
        s.folder.zapisz(S("FA_VAT/przekazane/faktura ł.xml"), "<Faktura><P_2>A</P_2><P_1>B</P_1></Faktura>");
        w.resize(1300, 700);
        QCoreApplication::processEvents();
        QCOMPARE(podglad->liczbaElementow(), 3); // reloaded by the resize
        // The wheel moves the cursor and the preview follows it, as it follows a move made by the program.
        s.dodajDoRejestru(S("druga.xml"), "<Faktura><P_2>B</P_2></Faktura>");
        znajdz<ToSendTab>(w, "kartaDoWyslania")->odswiezListe();
        lista->ustawBiezacyWiersz(lista->model()->wierszZrodlowy(0));
        QTRY_VERIFY(
            podglad->biezacyAdres().endsWith(S("/") + lista->wiersze().text(lista->biezacyWiersz(), S("InvoiceFN"))));
        const QString pierwszy = podglad->biezacyAdres();
        QWidget* cel = lista->widok()->viewport();
        QWheelEvent kolko(QPointF(10, 10), cel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(cel, &kolko);
        QTRY_VERIFY(podglad->biezacyAdres() != pierwszy);
        lista->ustawBiezacyWiersz(lista->model()->wierszZrodlowy(0));
        QTRY_COMPARE(podglad->biezacyAdres(), pierwszy);
        pole->click();
        QVERIFY(!podglad->isVisible());

        // The purchase panel opens at 500 pixels, twice in a row, with the list to go on in; as on the other tabs, a
        // click in the list leaves it open and its check box "Podgląd pliku XML" closes it.
        karty(w)->setTabVisible(0, true);
        karty(w)->setCurrentIndex(0);
        const QString nr = S("2222222222-20261201-AAAAAAAAAAAA-01");
        s.folder.zapisz(S("FA_VAT/podpisane/") + nazwaPlikuZakupu(nr, 5, 0), "<Faktura><P_2>Z</P_2></Faktura>");
        DataGrid* zakupy = znajdz<DataGrid>(w, "dbgZakup");
        XmlView* podgladZakupu = znajdz<XmlView>(w, "podgladZakupowe");
        zakupy->ustawBiezacyWiersz(0);
        for (int i = 0; i < 2; ++i) {
            znajdz<QPushButton>(w, "bbPodgladZakupyXml")->click();
            QVERIFY(podgladZakupu->isVisible());
            QVERIFY(qAbs(podgladZakupu->width() - 500) <= 2);
        }
        QVERIFY(podgladZakupu->biezacyAdres().endsWith(nazwaPlikuZakupu(nr, 5, 0)));
        QVERIFY(zakupy->widok()->hasFocus());
        QCheckBox* poleZakupu = znajdz<QCheckBox>(w, "cbZakupyPodglXml");
        QVERIFY(poleZakupu->isVisible());
        QVERIFY(poleZakupu->isChecked());
        auto* tabela = qobject_cast<QTableView*>(zakupy->widok());
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {},
                          tabela->visualRect(tabela->model()->index(0, 2)).center());
        QVERIFY(podgladZakupu->isVisible());
        poleZakupu->click();
        QVERIFY(podgladZakupu->isHidden());
        QVERIFY(!poleZakupu->isChecked());
        QVERIFY(s.prompter.wywolania().isEmpty()); // the file was there: no host run
    }

    // The XML view beside a list shows the current row's file however the row was reached: arrow keys, Page Up
    // and Down, Home and End, the search, a click; on each tab, "Zakupowe" too, where a file not yet on the disk
    // gives a note on how to fetch it (and no host run).
    void podgladZaKursorem()
    {
        Setup s(18, 0);
        for (const char* n : {"a.xml", "b.xml", "c.xml", "d.xml"})
            s.dodajDoRejestru(S(n), "<Faktura><P_2>" + QByteArray(n) + "</P_2></Faktura>");
        for (const char* n : {"e.xml", "f.xml", "g.xml"})
            s.dodajDoRejestru(S(n), "<Faktura><P_2>" + QByteArray(n) + "</P_2></Faktura>", S("REF"));
        const QStringList numery{S("2222222222-20261201-AAAAAAAAAAAA-01"), S("2222222222-20261202-BBBBBBBBBBBB-02"),
                                 S("2222222222-20261203-CCCCCCCCCCCC-03")};
        for (const QString& nr : numery)
            dodajZakup(s.folder, nr, QVariant(), QVariant(), QVariant());
        s.zapiszKonfiguracje(18, {}, "<ksefKsieg>1</ksefKsieg>");
        s.folder.zapisz(S("FA_VAT/podpisane/") + nazwaPlikuZakupu(numery[0], 18, 1),
                        "<Faktura><P_2>Z1</P_2></Faktura>");
        s.folder.zapisz(S("FA_VAT/odebrane/") + nazwaPlikuZakupu(numery[2], 18, 1), "<Faktura><P_2>Z3</P_2></Faktura>");
        MainWindow& w = s.pokaz();
        zegarOdczytu(w)->stop();
        w.resize(1400, 700);

        struct Tab
        {
            const char* karta;
            const char* lista;
            const char* pole;
            const char* podglad;
        };
        for (const Tab& t : {Tab{"kartaDoWyslania", "dbgDoWysylu", "cbPodglXml", "podgladDoWyslania"},
                             Tab{"kartaWyslane", "dbgWyslane", "cbWyslanePodglXml", "podgladWyslane"}}) {
            karty(w)->setCurrentWidget(znajdz<QWidget>(w, t.karta));
            DataGrid* lista = znajdz<DataGrid>(w, t.lista);
            XmlView* podglad = znajdz<XmlView>(w, t.podglad);
            lista->ustawBiezacyWiersz(lista->model()->wierszZrodlowy(0));
            znajdz<QCheckBox>(w, t.pole)->click();
            QVERIFY(podglad->isVisible());
            auto zgodny = [&] {
                const QString plik = lista->wiersze().text(lista->biezacyWiersz(), S("InvoiceFN"));
                return !plik.isEmpty() && podglad->biezacyAdres().endsWith(S("/") + plik) &&
                       podglad->liczbaElementow() == 2;
            };
            QVERIFY2(zgodny(), t.lista);
            QWidget* widok = lista->widok();
            widok->setFocus();
            const int n = lista->wiersze().rowCount();
            // Home and End move along the row; with Ctrl, to the first and last row.
            const struct
            {
                Qt::Key klawisz;
                Qt::KeyboardModifiers modyfikatory;
                int pozycja; // where the cursor lands
            } kroki[] = {{Qt::Key_Down, Qt::NoModifier, 1},         {Qt::Key_End, Qt::ControlModifier, n - 1},
                         {Qt::Key_Up, Qt::NoModifier, n - 2},       {Qt::Key_Home, Qt::ControlModifier, 0},
                         {Qt::Key_PageDown, Qt::NoModifier, n - 1}, {Qt::Key_End, Qt::NoModifier, n - 1},
                         {Qt::Key_PageUp, Qt::NoModifier, 0},       {Qt::Key_Home, Qt::NoModifier, 0}};
            for (const auto& k : kroki) {
                QTest::keyClick(widok, k.klawisz, k.modyfikatory);
                QCOMPARE(lista->model()->pozycjaWiersza(lista->biezacyWiersz()), k.pozycja);
                QTRY_VERIFY2(zgodny(), qPrintable(QKeySequence(k.klawisz | k.modyfikatory).toString()));
            }
            // The search moves the cursor to the row it finds.
            const QString szukany = lista->wiersze().text(lista->model()->wierszZrodlowy(n - 1), S("InvoiceFN"));
            QVERIFY(lista->szukaj(szukany));
            QCOMPARE(lista->wiersze().text(lista->biezacyWiersz(), S("InvoiceFN")), szukany);
            QTRY_VERIFY(zgodny());
            // A click on another row.
            emit lista->klikniecieKomorki(lista->model()->wierszZrodlowy(1), 2);
            lista->ustawBiezacyWiersz(lista->model()->wierszZrodlowy(1));
            QTRY_VERIFY(zgodny());
            znajdz<QCheckBox>(w, t.pole)->click();
        }

        // "Zakupowe": opened on a row whose file is there, the view follows the arrow keys to the others.
        karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaZakupowe"));
        DataGrid* zakupy = znajdz<DataGrid>(w, "dbgZakup");
        XmlView* podgladZakupu = znajdz<XmlView>(w, "podgladZakupowe");
        auto pozycjaNumeru = [&](const QString& nr) {
            for (int p = 0; p < zakupy->wiersze().rowCount(); ++p)
                if (zakupy->wiersze().text(zakupy->model()->wierszZrodlowy(p), S("KsefNumber")) == nr)
                    return p;
            return -1;
        };
        // Newest first: 03, 02, 01.
        QCOMPARE(pozycjaNumeru(numery[2]), 0);
        zakupy->ustawBiezacyWiersz(zakupy->model()->wierszZrodlowy(0));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(znajdz<QPushButton>(w, "bbPodgladZakupyXml"), Qt::LeftButton);
        QVERIFY(podgladZakupu->isVisible());
        QVERIFY(podgladZakupu->biezacyAdres().endsWith(nazwaPlikuZakupu(numery[2], 18, 1)));
        // The keys go to the list at once: the button hands the focus over.
        QCOMPARE(QApplication::focusWidget(), zakupy->widok());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_VERIFY(podgladZakupu->pokazujeUwage());
        QCOMPARE(podgladZakupu->tekstUwagi(), PurchaseTab::kXmlNiePobrany);
        QCOMPARE(podgladZakupu->biezacyAdres(), QString());
        QTest::keyClick(zakupy->widok(), Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY(podgladZakupu->biezacyAdres().endsWith(S("/podpisane/") + nazwaPlikuZakupu(numery[0], 18, 1)));
        QCOMPARE(podgladZakupu->liczbaElementow(), 2);
        QVERIFY(zakupy->szukaj(numery[2]));
        QTRY_VERIFY(podgladZakupu->biezacyAdres().endsWith(S("/odebrane/") + nazwaPlikuZakupu(numery[2], 18, 1)));
        // A click on another row: the view stays and follows, as on the other tabs.
        auto* tabelaZakupow = qobject_cast<QTableView*>(zakupy->widok());
        QTest::mouseClick(
            tabelaZakupow->viewport(), Qt::LeftButton, {},
            tabelaZakupow->visualRect(tabelaZakupow->model()->index(pozycjaNumeru(numery[0]), 2)).center());
        QVERIFY(podgladZakupu->isVisible());
        QTRY_VERIFY(podgladZakupu->biezacyAdres().endsWith(S("/podpisane/") + nazwaPlikuZakupu(numery[0], 18, 1)));
        // No host run and no message along the way.
        QVERIFY(s.prompter.wywolania().isEmpty());
        QVERIFY(s.folder.wywolaniaGospodarza().isEmpty());
    }

    // A right click on a list's title row opens the column chooser with the list's columns (not "Lp." and "Sel.");
    // what the user ticks is shown at once and kept per list in the own database, so that the next start shows it
    // again. Left without "&Wpis", nothing changes; the check-box column's title keeps its own right click.
    void wyborKolumnPoRestarcie()
    {
        Setup s(18, 0);
        for (int i = 1; i <= 3; ++i)
            s.dodajDoRejestru(S("f%1.xml").arg(i), "<Faktura/>");
        dodajZakup(s.folder, S("2222222222-20261201-AAAAAAAAAAAA-01"), QVariant(), QVariant(), QVariant());
        MainWindow& w = s.pokaz();
        zegarOdczytu(w)->stop();
        karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaDoWyslania"));
        DataGrid* g = znajdz<DataGrid>(w, "dbgDoWysylu");
        const QStringList oferowane = [&] {
            QStringList t;
            for (const GridColumn& k : g->kolumny())
                if (k.rodzaj == GridColumn::Pole)
                    t << k.tytul;
            return t;
        }();
        QVERIFY(!oferowane.contains(S("Lp.")) && !oferowane.contains(S("Sel.")));
        const QStringList przed = widoczneTytuly(g);

        // Left without a choice: nothing changes, nothing is kept.
        kliknijTytul(g, g->indeksKolumny(S("adres")), Qt::RightButton);
        QCOMPARE(s.prompter.wywolania(S("wybierzKolumny")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("wybierzKolumny"))[0].tresc, oferowane.join(QLatin1Char('\n')));
        QCOMPARE(s.prompter.ostatnioWidoczne, QList<bool>(oferowane.size(), true));
        QCOMPARE(widoczneTytuly(g), przed);
        QVERIFY(s.dm->ukladyList().czytaj(S("dbgDoWysylu")).isEmpty());

        // The right click on the check-box column's title inverts the ticks and opens nothing.
        kliknijTytul(g, 1, Qt::RightButton);
        QCOMPARE(g->liczbaZaznaczonych(), 3);
        QCOMPARE(s.prompter.wywolania(S("wybierzKolumny")).size(), 1);

        // "Adres kontrah." and "NIP kontrah." hidden.
        QList<bool> wybor(oferowane.size(), true);
        wybor[oferowane.indexOf(S("Adres kontrah."))] = false;
        wybor[oferowane.indexOf(S("NIP kontrah."))] = false;
        s.prompter.setNextColumns(wybor);
        kliknijTytul(g, g->indeksKolumny(S("nazwa")), Qt::RightButton);
        QStringList oczekiwane = przed;
        oczekiwane.removeOne(S("Adres kontrah."));
        oczekiwane.removeOne(S("NIP kontrah."));
        QCOMPARE(widoczneTytuly(g), oczekiwane);
        QVERIFY(qobject_cast<QTableView*>(g->widok())->isColumnHidden(g->indeksKolumny(S("adres"))));
        // On "Zakupowe" a column hidden as built ("Przekazana") shown, one shown hidden.
        DataGrid* z = znajdz<DataGrid>(w, "dbgZakup");
        karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaZakupowe"));
        QList<bool> wyborZakupow;
        for (const GridColumn& k : z->kolumny())
            if (k.rodzaj == GridColumn::Pole)
                wyborZakupow << (k.tytul == u"Przekazana" || (k.widoczna && k.tytul != u"Typ faktury"));
        s.prompter.setNextColumns(wyborZakupow);
        kliknijTytul(z, z->indeksKolumny(S("SellerName")), Qt::RightButton);
        const QStringList zakupy = widoczneTytuly(z);
        QVERIFY(zakupy.contains(S("Przekazana")) && !zakupy.contains(S("Typ faktury")));
        QVERIFY(z->kolumny()[z->indeksKolumny(S("pobor"))].szerokosc > 10); // fitted when shown again

        // A restart shows both lists as chosen; the third as built.
        const QStringList wyslane = widoczneTytuly(znajdz<DataGrid>(w, "dbgWyslane"));
        s.okno.reset();
        s.dm = std::make_unique<DataModule>();
        MainWindow& w2 = s.pokaz();
        zegarOdczytu(w2)->stop();
        QCOMPARE(widoczneTytuly(znajdz<DataGrid>(w2, "dbgDoWysylu")), oczekiwane);
        QCOMPARE(widoczneTytuly(znajdz<DataGrid>(w2, "dbgZakup")), zakupy);
        QCOMPARE(widoczneTytuly(znajdz<DataGrid>(w2, "dbgWyslane")), wyslane);
        DataGrid* poRestarcie = znajdz<DataGrid>(w2, "dbgDoWysylu");
        QVERIFY(qobject_cast<QTableView*>(poRestarcie->widok())->isColumnHidden(poRestarcie->indeksKolumny(S("nip"))));
        QVERIFY(s.prompter.wywolania(S("blad")).isEmpty());

        // The real chooser: "Wyjście" changes nothing; unticking one more and "&Wpis" hides it too.
        WidgetPrompter okna;
        Prompter* testowy = ustawPrompter(&okna);
        DataGrid* g2 = znajdz<DataGrid>(w2, "dbgDoWysylu");
        karty(w2)->setCurrentWidget(znajdz<QWidget>(w2, "kartaDoWyslania"));
        int pozycji = 0;
        test::wOknieModalnym<ColumnChooserDialog>(&w2, [&](ColumnChooserDialog* okno) {
            pozycji = okno->pozycje();
            okno->findChild<QPushButton*>(S("wyjscie"))->click();
        });
        kliknijTytul(g2, g2->indeksKolumny(S("nazwa")), Qt::RightButton);
        QCOMPARE(pozycji, int(oferowane.size()));
        QCOMPARE(widoczneTytuly(g2), oczekiwane);
        QString tytulOkna;
        test::wOknieModalnym<ColumnChooserDialog>(&w2, [&](ColumnChooserDialog* okno) {
            tytulOkna = okno->windowTitle();
            auto* lista = okno->findChild<QListWidget*>(S("kolumny"));
            lista->findItems(S("Data wyst."), Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
            QVERIFY(okno->grab().save(test::artifactsDir() + S("/wybor-kolumn-listy.png")));
            okno->findChild<QPushButton*>(S("wpis"))->click();
        });
        kliknijTytul(g2, g2->indeksKolumny(S("nazwa")), Qt::RightButton);
        ustawPrompter(testowy);
        QCOMPARE(tytulOkna, S("Zaznacz kolumny, które mają być widoczne"));
        oczekiwane.removeOne(S("Data wyst."));
        QCOMPARE(widoczneTytuly(g2), oczekiwane);
        QCOMPARE(s.dm->ukladyList().czytaj(S("dbgDoWysylu")).size(), oferowane.size());
    }

    // A batch's closing message: the count's noun in its case, good news as information, a failure as a warning,
    // and a long batch names its first failures and counts the rest.
    void podsumowaniePartii()
    {
        QCOMPARE(BatchReport::zliczenie(S("Wysłano %1 z %2 %3."), 1, 1), S("Wysłano 1 z 1 faktury."));
        QCOMPARE(BatchReport::zliczenie(S("Wysłano %1 z %2 %3."), 0, 5), S("Wysłano 0 z 5 faktur."));
        BatchReport dobry(S("Pobrano UPO dla 2 z 2 faktur."));
        dobry.dodajGrupe(S("Pominięto:"), {{S("FV/1"), QString()}}, false);
        QCOMPARE(dobry.tytul(), S("INFORMACJA"));
        QCOMPARE(dobry.tekst(), S("Pobrano UPO dla 2 z 2 faktur.\r\rPominięto:\r- FV/1"));
        BatchReport zly(S("Wysłano 0 z 20 faktur."));
        QList<BatchReport::Entry> bledy;
        for (int i = 1; i <= 20; ++i)
            bledy.append({S("FV/%1").arg(i), S("odmowa (kod 405)")});
        zly.dodajGrupe(S("Nie wysłano:"), bledy);
        zly.dodajGrupe(S("Bez numeru KSeF:"), {});
        QCOMPARE(zly.tytul(), S("OSTRZEŻENIE"));
        const QStringList linie = zly.tekst().split(QLatin1Char('\r'));
        QCOMPARE(linie.size(), 3 + BatchReport::kMaksPozycji + 1);
        QCOMPARE(linie[3], S("- FV/1: odmowa (kod 405)"));
        QCOMPARE(linie.last(), S("- … oraz 8 innych"));
    }

    void podgladUpo()
    {
        Setup s(5, 0);
        s.dodajDoRejestru(S("a.xml"), "<a/>", S("REF"));
        db::Database b;
        QVERIFY(b.open(s.folder.plik(S("holmodb"))));
        // The number K1 becomes part of the receipt's file name. It is written before the window
        // is shown, so the list reads it from the start.
        QVERIFY(b.exec(S("update fakturywysyl set KsefNumber='K1', InvoiceLinkWer='L'")));
        MainWindow& w = s.pokaz();
        DataGrid* lista = znajdz<DataGrid>(w, "dbgWyslane");
        QPushButton* podgladUpo = znajdz<QPushButton>(w, "bbPodgladUpo");
        lista->ustawBiezacyWiersz(0);
        podgladUpo->click();
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("komunikat"))[0].tresc, S("UWAGA!\rBrak pliku xml dokumentu wysłanego."));
        lista->ustawBiezacyWiersz(-1); // no current row: the same warning
        podgladUpo->click();
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 2);
        lista->ustawBiezacyWiersz(0);
        // A UPO whose PDF is already there is shown at once, under the receipt's title.
        s.folder.zapisz(S("FA_VAT/upo/a.xml.K1.upo"), "<UPO/>");
        // The names build on each other: invoice file, KSeF number and ".upo" for the receipt,
        // then ".pdf" for its picture. With the PDF in place the stub receipt is good enough.
        s.folder.zapisz(S("FA_VAT/upo/a.xml.K1.upo.pdf"), "%PDF-1.4");
        podgladUpo->click();
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("pokazPdf"))[0].tytul, S("UPO faktury K1"));
        QVERIFY(s.prompter.wywolania(S("pokazPdf"))[0].tresc.endsWith(S("FA_VAT/upo/a.xml.K1.upo.pdf")));

        // With the PDF deleted, the real generator draws it again from the receipt and it is shown.
        QVERIFY2(s.folder.zainstalujGenerator(), "PDF generator not installed (scripts/setup.sh installs it)");
        // A complete sample replaces the stub, because this time the generator has to read the
        // receipt's content.
        QFile upo(test::ksefDir() + S("/examples/UPO/v4-3/upo-faktura-kontekst-id-nip.xml"));
        QVERIFY(upo.open(QIODevice::ReadOnly));
        s.folder.zapisz(S("FA_VAT/upo/a.xml.K1.upo"), upo.readAll());
        // Without this the ready-made PDF would be shown again, and its first bytes would pass the
        // check at the end just as well.
        QFile::remove(s.folder.plik(S("FA_VAT/upo/a.xml.K1.upo.pdf")));
        podgladUpo->click();
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 2);
        QFile pdf(s.folder.plik(S("FA_VAT/upo/a.xml.K1.upo.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void odszyfrowanieTylkoPoPotwierdzeniu()
    {
        Setup s(18, 1);
        ustawienia().szyfrowanie = true;
        s.dm = std::make_unique<DataModule>();
        MainWindow& w = s.pokaz();
        zegarOdczytu(w)->stop();
        const QString baza = s.folder.plik(S("dane/norvankf.sdb"));
        auto jawna = [&] {
            db::Database b;
            return b.open(baza, {.create = false}).ok();
        };
        QVERIFY(!jawna());
        s.prompter.setNextAnswer(PrzyciskNie);
        QTest::mouseDClick(znajdz<QLabel>(w, "lbTytul"), Qt::LeftButton);
        QVERIFY(!jawna());
        s.prompter.setNextDismissed();
        QTest::mouseDClick(znajdz<QLabel>(w, "lbTytul"), Qt::LeftButton);
        QVERIFY(!jawna());
        s.prompter.setNextAnswer(PrzyciskTak);
        QTest::mouseDClick(znajdz<QLabel>(w, "lbSrodowisko"), Qt::LeftButton);
        QVERIFY(jawna());
        QCOMPARE(s.prompter.wywolania(S("pytanie")).size(), 3);
    }

    // Saves pictures of the window for a person to look at. Only the saving is checked, not what
    // the pictures show.
    void zrzutyEkranu()
    {
        const QString folder = test::binDir() + S("/../artifacts");
        QDir().mkpath(folder);
        // A fresh Setup for each mode, with its own folder and window; the pictures are
        // okno-tryb-0.png and okno-tryb-1.png.
        for (int tryb : {0, 1}) {
            Setup s(18, tryb);
            for (int i = 1; i <= 3; ++i)
                s.dodajDoRejestru(S("FksefFA18000010010000000%1.xml").arg(i), "<Faktura/>");
            // A few purchase invoices: open, taken over, rejected.
            for (int i = 0; i < 3; ++i)
                dodajZakup(s.folder, S("2222222222-2026120%1-0100001AF629-AF").arg(i + 1),
                           i == 1 ? QVariant(1) : QVariant(), i == 2 ? QVariant(1) : QVariant(),
                           i == 1 ? QVariant(18) : QVariant(), S("FV/%1/2026").arg(i + 1));
            MainWindow& w = s.pokaz();
            zegarOdczytu(w)->stop();
            // Module 18 opens on the purchase tab, so mode 0 is switched to the sending tab to
            // picture the other side. In mode 1 that tab is hidden.
            if (tryb == 0)
                karty(w)->setCurrentWidget(znajdz<QWidget>(w, "kartaDoWyslania"));
            QVERIFY(w.grab().save(folder + S("/okno-tryb-%1.png").arg(tryb)));
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
