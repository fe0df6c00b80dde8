#include "ProgramFolder.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "ScriptedPrompter.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/DataGrid.h"
#include "controls/DateEdit.h"
#include "data/DataModule.h"
#include "ui/documents/XmlView.h"
#include "ui/main/PanelButton.h"
#include "ui/main/MainWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace kovrel;

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

// One window on a temporary program folder, as the host starts it.
struct Setup
{
    test::ProgramFolder folder{S("okno kovrel")};
    ScriptedPrompter prompter;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindow> okno;

    Setup(int modul, int tryb, const QByteArray& kseffv = {}, const QByteArray& ini = {})
    {
        folder.utworzFoldery();
        ustawienia().szyfrowanie = false;
        sesja().nip = sesja().nipPolecenia = S("5265877635");
        sesja().trybWidoku = tryb;
        folder.zapisz(S("Kovrel.ini"), "<ksefModul>" + QByteArray::number(modul) + "</ksefModul><prksef>18</prksef>"
                                       "<ksefUN>jan</ksefUN><ksefMod>1</ksefMod>" +
                                       (kseffv.isEmpty() ? QByteArray() : "<kseffv>" + kseffv + "</kseffv>") + ini);
        dm = std::make_unique<DataModule>();
    }
    ~Setup() { okno.reset(); }
    MainWindow& pokaz()
    {
        okno = std::make_unique<MainWindow>(*dm);
        okno->show();
        return *okno;
    }
    void dodajDoRejestru(const QString& plik, const QByteArray& xml, const QString& ref = QString(),
                         const QString& jestupo = QString())
    {
        folder.zapisz(S("FA_VAT/") + (ref.isEmpty() ? S("przekazane/") : S("wyslane/")) + plik, xml);
        db::Database b;
        QVERIFY(b.open(folder.plik(S("holmodb"))));
        QVERIFY(b.execScript(S("create table if not exists fakturywysyl (ReferenceNumber TEXT NOT NULL, "
                       "SessionReferenceNumber TEXT NOT NULL, KsefNumber TEXT NOT NULL, InvoiceFN TEXT NOT NULL, "
                       "ModulFaktury INT, jestupo INT, datawyst TEXT, nazwa TEXT, brutto TEXT, InvoiceLinkWer TEXT)")));
        QVERIFY(b.exec(S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, InvoiceFN, "
                         "ModulFaktury, jestupo, datawyst, brutto) values (:r, '', '', :f, 18, :u, :f, '1234.5')"),
                       {{S(":r"), ref}, {S(":f"), plik}, {S(":u"), jestupo.isEmpty() ? QVariant() : QVariant(jestupo)}}));
    }
};

QStringList widoczneKarty(const MainWindow& w)
{
    QStringList k;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        if (w.PageControl1->isTabVisible(i))
            k << w.PageControl1->tabText(i);
    return k;
}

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
        QTest::newRow("44, tryb 0") << 44 << 0 << QByteArray() << tylkoZakupy << S("Zakupowe") << false << true;
        QTest::newRow("5, tryb 0") << 5 << 0 << QByteArray() << sprzedaz << S("Do wysłania") << false << true;
        QTest::newRow("18, tryb 0, pliki") << 18 << 0 << QByteArray("<fv>x.xml</fv>") << wszystkie << S("Do wysłania")
                                           << false << true;
        QTest::newRow("18, tryb 7") << 18 << 7 << QByteArray() << wszystkie << S("Zakupowe") << true << false;
        QTest::newRow("5, tryb 1") << 5 << 1 << QByteArray() << QStringList() << QString() << false << false;
        // "Do wysłania" is asked for but hidden: the window stays on the shown tab.
        QTest::newRow("18, tryb 1, pliki") << 18 << 1 << QByteArray("<fv>x.xml</fv>") << tylkoZakupy << S("Zakupowe")
                                           << false << false;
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
        if (!biezaca.isEmpty())
            QCOMPARE(w.PageControl1->tabText(w.PageControl1->currentIndex()), biezaca);
        QCOMPARE(w.TimerOdczyt->isActive(), timer);
        QCOMPARE(!w.dbgDoWysylu->kolumny().isEmpty(), sprzedaz); // the sales side was set up
        QCOMPARE(w.bbAkceptujPrzekaz->text(),
                 modul == 44 ? S("Akceptuj i załóż sprawy") : S("Akceptuj i pobierz zaznaczone"));
        w.TimerOdczyt->stop();
    }

    void naglowekIZakres()
    {
        Setup s(18, 1, {}, "<ksefIDwew>12345</ksefIDwew>");
        FixedClock zegar(QDate(2026, 12, 14));
        ustawZegar(&zegar);
        MainWindow& w = s.pokaz();
        ustawZegar(nullptr);
        w.TimerOdczyt->stop();
        QCOMPARE(w.windowTitle(), S("Kovrel - komunikator KSeF"));
        QCOMPARE(w.Label1->text(), S("Komunikacja z KSeF"));
        QCOMPARE(w.Label2->text(), S("Środowisko przedprodukcyjne (Demo) KSeF"));
        QCOMPARE(w.lbLogin->text(), S("Moduł wywołujący  :  Moduł 18"));
        QCOMPARE(w.lbLoginName->text(), S("Login użytkownika  :  jan"));
        QCOMPARE(w.lbSesja->text(), S("Obsługiwany NIP    :  5265877635-12345"));
        QCOMPARE(w.NIP, S("5265877635"));
        QCOMPARE(sesja().nip, S("5265877635-12345"));
        QCOMPARE(w.LeData2->text(), S("14/12/2026"));
        QCOMPARE(w.LeData1->text(), S("14/11/2026"));
        QVERIFY(!w.LeData1->isEnabled() && !w.LeData2->isEnabled());
        // Every control carries its caption as its accessible name.
        QCOMPARE(w.pPobierzKsef->accessibleName(), S("Pobierz z KSeF"));
        QVERIFY(w.pPobierzKsef->focusPolicy() & Qt::TabFocus);
        QCOMPARE(w.XFBitBtn2->accessibleName(), S("Podgląd UPO"));
        QCOMPARE(w.cbPodglXml->accessibleName(), S("Podgląd pliku XML"));
    }

    void zegarUruchamiaPobranieRaz()
    {
        Setup s(18, 1);
        MainWindow& w = s.pokaz();
        QVERIFY(w.TimerOdczyt->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(s.prompter.wywolania(S("komunikat")).size(), 1, 3000);
        QTest::qWait(1200);
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("komunikat"))[0].tresc,
                 S("Brak certyfikatu uwierzytelniającego. Działanie przerwane."));
        QVERIFY(!w.TimerOdczyt->isActive());
        QVERIFY(w.pPobierzKsef->isEnabled());
        // The range was written before the run.
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(S("ksefDo")), w.LeData2->text());
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(S("ksefOd")), w.LeData1->text());
    }

    void bladBazyZatrzymujeUstawianie()
    {
        Setup s(18, 0);
        QDir().mkpath(s.folder.plik(S("holmodb"))); // a folder where the host's database should be
        MainWindow& w = s.pokaz();
        QCOMPARE(s.prompter.wywolania(S("blad")).size(), 1);
        QVERIFY(!w.TimerOdczyt->isActive());
        QVERIFY(w.dbgDoWysylu->kolumny().isEmpty());
        QVERIFY(w.isVisible());
    }

    void klawiszeIMyszNaLiscie()
    {
        Setup s(5, 0);
        for (int i = 1; i <= 3; ++i)
            s.dodajDoRejestru(S("f%1.xml").arg(i), "<Faktura/>");
        MainWindow& w = s.pokaz();
        DataGrid* g = w.dbgDoWysylu;
        QCOMPARE(g->rows().rowCount(), 3);
        g->ustawBiezacyWiersz(g->model()->wierszZrodlowy(0));
        auto klawisz = [&](int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QKeyEvent e(QEvent::KeyPress, key, m);
            return w.obsluzKlawiszListy(g, &e);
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
        QVERIFY(w.obsluzMyszListy(g, Qt::LeftButton, tytulKolumny(g, 1)));
        QCOMPARE(g->liczbaZaznaczonych(), 3);
        g->wyczyscZaznaczenie();
        g->zaznacz(g->model()->wierszZrodlowy(0));
        QVERIFY(w.obsluzMyszListy(g, Qt::RightButton, tytulKolumny(g, 1)));
        QCOMPARE(g->liczbaZaznaczonych(), 2);
        QVERIFY(!w.obsluzMyszListy(g, Qt::LeftButton, tytulKolumny(g, 3)));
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
        const QStringList wspolne{S("Kontrahent=nazwa"), S("NIP kontrah.=nip"), S("Adres kontrah.=adres"),
                                  S("Data wyst.=datawyst"), S("Nr faktury=nrfakt"), S("Brutto=brutto"), S("VAT=vat"),
                                  S("Netto=netto")};
        const QStringList koniec{S("Nr referencyjny wysyłu fakrury=ReferenceNumber"),
                                 S("Nr referencyjny sesji wysyłu faktury=SessionReferenceNumber"),
                                 S("Plik faktury=InvoiceFN"), S("Moduł generujący fakturę=ModulFaktury"),
                                 S("ID księgi=KsiegaFaktury"), S("ID tabeli=ZbiorFaktury"),
                                 S("Nr rekordu=RekordFaktury")};
        const QStringList doWysylu = QStringList{S("Lp.="), S("Sel.="), S("Nr KSeF=KsefNumber")} + wspolne +
                                     QStringList{S("Opis=opis")} + koniec;
        QCOMPARE(tytuly(w.dbgDoWysylu), doWysylu);
        const QStringList wyslane = QStringList{S("Lp.="), S("Sel.="), S("Nr KSeF=KsefNumber"),
                                                S("Tryb wysłania=InvoicingMode"), S("UPO=jestupo")} +
                                    wspolne +
                                    QStringList{S("Odpowiedź KSeF API, gdy nie można pobrać numeru KSeF=opis")} + koniec;
        QCOMPARE(tytuly(w.dbgWyslane), wyslane);
        const QStringList zakupy = tytuly(w.dbgZakup);
        QCOMPARE(zakupy.size(), 26);
        QCOMPARE(zakupy.first(), S("Lp.=fa_idx"));
        QCOMPARE(zakupy.last(), S("Moduł przekazu=modulpob"));
        QVERIFY(!w.dbgZakup->kolumny()[3].widoczna && !w.dbgZakup->kolumny()[22].widoczna);
    }

    void tekstyKomorek()
    {
        Setup s(5, 0);
        s.dodajDoRejestru(S("a.xml"), "<a/>", S("REF"), S("1"));
        s.dodajDoRejestru(S("b.xml"), "<a/>", S("REF"), S("0"));
        s.dodajDoRejestru(S("c.xml"), "<a/>", S("REF"));
        MainWindow& w = s.pokaz();
        DataGrid* g = w.dbgWyslane;
        const int upo = g->indeksKolumny(S("jestupo"));
        const int modul = g->indeksKolumny(S("ModulFaktury"));
        const int brutto = g->indeksKolumny(S("brutto"));
        QStringList upoTeksty;
        for (int i = 0; i < g->rows().rowCount(); ++i)
            upoTeksty << g->tekstWyswietlany(i, upo);
        upoTeksty.sort();
        QCOMPARE(upoTeksty, (QStringList{QString(), S("0"), S("Tak")}));
        QCOMPARE(g->tekstWyswietlany(0, modul), S("Moduł 18"));
        QCOMPARE(g->tekstWyswietlany(0, brutto), S("1\u00A0234,50"));
        QCOMPARE(g->tekstWyswietlany(0, 0), S("1."));

        GridColumn k;
        k.pole = S("status");
        QCOMPARE(w.dbgZakupColGetText(k, 0, S("0")), QString());
        QCOMPARE(w.dbgZakupColGetText(k, 0, S("1")), S("Przekazano"));
        QCOMPARE(w.dbgZakupColGetText(k, 0, S("2")), S("Odrzucono"));
        k.pole = S("odrzut");
        QCOMPARE(w.dbgZakupColGetText(k, 0, S("0")), S("TAK"));
        QCOMPARE(w.dbgZakupColGetText(k, 0, QString()), QString());
        k.pole = S("modulpob");
        QCOMPARE(w.dbgZakupColGetText(k, 0, S("44")), S("Moduł 44"));
        QCOMPARE(w.dbgZakupColGetText(k, 0, S("1")), QString());
    }

    void podgladXmlIPrzeladowaniePrzyZmianieRozmiaru()
    {
        Setup s(5, 0);
        s.dodajDoRejestru(S("faktura ł.xml"), "<Faktura><P_2>A</P_2></Faktura>");
        MainWindow& w = s.pokaz();
        w.resize(1400, 700);
        QVERIFY(!w.WebBrowser1->isVisible());
        w.dbgDoWysylu->ustawBiezacyWiersz(0);
        w.cbPodglXml->click();
        QVERIFY(w.WebBrowser1->isVisible());
        QVERIFY(qAbs(w.WebBrowser1->width() - 500) <= 2);
        QVERIFY(w.WebBrowser1->biezacyAdres().endsWith(S("faktura ł.xml")));
        QCOMPARE(w.WebBrowser1->liczbaElementow(), 2);
        s.folder.zapisz(S("FA_VAT/przekazane/faktura ł.xml"), "<Faktura><P_2>A</P_2><P_1>B</P_1></Faktura>");
        w.resize(1300, 700);
        QCoreApplication::processEvents();
        QCOMPARE(w.WebBrowser1->liczbaElementow(), 3); // reloaded by the resize
        // The wheel moves the cursor and the preview follows it; a keyboard move does not reload it.
        s.dodajDoRejestru(S("druga.xml"), "<Faktura><P_2>B</P_2></Faktura>");
        w.odswiezListe(w.dbgDoWysylu, s.dm->rejestr().listaDoWysylania());
        w.dbgDoWysylu->ustawBiezacyWiersz(w.dbgDoWysylu->model()->wierszZrodlowy(0));
        const QString pierwszy = w.WebBrowser1->biezacyAdres();
        QWidget* cel = w.dbgDoWysylu->widok()->viewport();
        QWheelEvent kolko(QPointF(10, 10), cel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(cel, &kolko);
        QVERIFY(w.WebBrowser1->biezacyAdres() != pierwszy);
        QTRY_VERIFY(!w.FScrolling); // cleared when the application is idle
        const QString poKolku = w.WebBrowser1->biezacyAdres();
        w.dbgDoWysylu->ustawBiezacyWiersz(w.dbgDoWysylu->model()->wierszZrodlowy(0));
        QCOMPARE(w.WebBrowser1->biezacyAdres(), poKolku);
        w.cbPodglXml->click();
        QVERIFY(!w.WebBrowser1->isVisible());

        // The purchase panel opens at 500 pixels, twice in a row, and closes on a click in the list.
        w.cbZakupyPodglXml->setChecked(true);
        w.cbZakupyPodglXmlClick();
        w.cbZakupyPodglXmlClick();
        QVERIFY(!w.WebBrowser2->isHidden());
        w.zamknijPodgladZakup();
        w.zamknijPodgladZakup();
        QVERIFY(w.WebBrowser2->isHidden());
        QVERIFY(w.cbZakupyPodglXml->isChecked());
    }

    void podgladUpo()
    {
        Setup s(5, 0);
        s.dodajDoRejestru(S("a.xml"), "<a/>", S("REF"));
        db::Database b;
        QVERIFY(b.open(s.folder.plik(S("holmodb"))));
        QVERIFY(b.exec(S("update fakturywysyl set KsefNumber='K1', InvoiceLinkWer='L'")));
        MainWindow& w = s.pokaz();
        w.dbgWyslane->ustawBiezacyWiersz(0);
        w.XFBitBtn2Click();
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("komunikat"))[0].tresc, S("UWAGA!\rBrak pliku xml dokumentu wysłanego."));
        w.dbgWyslane->ustawBiezacyWiersz(-1); // no current row: the same warning
        w.XFBitBtn2Click();
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 2);
        w.dbgWyslane->ustawBiezacyWiersz(0);
        // A UPO whose PDF is already there is shown at once, under the receipt's title.
        s.folder.zapisz(S("FA_VAT/upo/a.xml.K1.upo"), "<UPO/>");
        s.folder.zapisz(S("FA_VAT/upo/a.xml.K1.upo.pdf"), "%PDF-1.4");
        w.XFBitBtn2Click();
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("pokazPdf"))[0].tytul, S("UPO faktury K1"));
        QVERIFY(s.prompter.wywolania(S("pokazPdf"))[0].tresc.endsWith(S("FA_VAT/upo/a.xml.K1.upo.pdf")));

        // With the PDF deleted, the real generator draws it again from the receipt and it is shown.
        QVERIFY2(s.folder.zainstalujGenerator(), "PDF generator not installed (scripts/setup.sh installs it)");
        QFile upo(test::ksefDir() + S("/examples/UPO/v4-3/upo-faktura-kontekst-id-nip.xml"));
        QVERIFY(upo.open(QIODevice::ReadOnly));
        s.folder.zapisz(S("FA_VAT/upo/a.xml.K1.upo"), upo.readAll());
        QFile::remove(s.folder.plik(S("FA_VAT/upo/a.xml.K1.upo.pdf")));
        w.XFBitBtn2Click();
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
        w.TimerOdczyt->stop();
        const QString baza = s.folder.plik(S("dane/norvankf.sdb"));
        auto jawna = [&] {
            db::Database b;
            return b.open(baza, {.create = false}).ok();
        };
        QVERIFY(!jawna());
        s.prompter.setNextAnswer(PrzyciskNie);
        QTest::mouseDClick(w.Label1, Qt::LeftButton);
        QVERIFY(!jawna());
        s.prompter.setNextAnswer(PrzyciskTak);
        QTest::mouseDClick(w.Label2, Qt::LeftButton);
        QVERIFY(jawna());
        QCOMPARE(s.prompter.wywolania(S("pytanie")).size(), 2);
    }

    void zrzutyEkranu()
    {
        const QString folder = test::binDir() + S("/../artifacts");
        QDir().mkpath(folder);
        for (int tryb : {0, 1}) {
            Setup s(18, tryb);
            for (int i = 1; i <= 3; ++i)
                s.dodajDoRejestru(S("FksefFA18000010010000000%1.xml").arg(i), "<Faktura/>");
            {
                // A few purchase invoices: open, taken over, rejected.
                DataModule dm;
                QVERIFY(dm.otworzBazeHolmo(sesja().nip));
                db::Database b;
                QVERIFY(b.open(s.folder.plik(S("holmodb")), {.create = false}));
                for (int i = 0; i < 3; ++i)
                    QVERIFY(b.exec(
                        S("insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, "
                          "SellerName, SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, "
                          "SchemaVersion, SystemCode, NetAmount, VatAmount, GrossAmount, InvoiceHash, InvoiceNumber, "
                          "InvoiceType, InvoicingMode, FakturaMod, pobor, odrzut, modulpob) values (:nr, 'S', "
                          "'1-12-2026', '01-12-2026', '01-12-2026', 'Hurtownia Łódź Sp. z o.o.', '2222222222', 'Nip', "
                          "'5265877635', 'Firma', 'PLN', '1-0E', 'FA (3)', 1000.5, 230.12, 1230.62, 'h', :f, 'VAT', "
                          "'Online', 1, :p, :o, :m)"),
                        {{S(":nr"), S("2222222222-2026120%1-0100001AF629-AF").arg(i + 1)},
                         {S(":f"), S("FV/%1/2026").arg(i + 1)},
                         {S(":p"), i == 1 ? QVariant(1) : QVariant()},
                         {S(":o"), i == 2 ? QVariant(1) : QVariant()},
                         {S(":m"), i == 1 ? QVariant(18) : QVariant()}}));
            }
            MainWindow& w = s.pokaz();
            w.TimerOdczyt->stop();
            if (tryb == 0)
                w.PageControl1->setCurrentWidget(w.TabSheet3);
            QVERIFY(w.grab().save(folder + S("/okno-tryb-%1.png").arg(tryb)));
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
