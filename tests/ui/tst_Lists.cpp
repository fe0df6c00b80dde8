// The lists as an accountant works with them, through the real window with the host simulator as "holmo.exe" and the
// real PDF generator in a temporary program folder: the download range, new invoices, the filter, ticks, the footer
// and the export.
#include "CsvRead.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "controls/AmountTotals.h"
#include "controls/DataGrid.h"
#include "controls/DateEdit.h"
#include "controls/FilterBar.h"
#include "controls/ListFooter.h"
#include "controls/TextFold.h"
#include "data/OutgoingRegister.h"
#include "hostlink/PurchaseInvoiceXml.h"
#include "ui/main/RegisterListTab.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include <array>

using namespace kovrel;
using test::czytajCsv;
using test::S;
using test::znajdz;

namespace {

const QString kNip = S("5265877635");

// The window of module 18 on a fixed day, over a program folder whose simulated KSeF holds purchase invoices of the
// company spread over the days given.
struct ListWindow : test::MainWindowFixture
{
    FixedClock zegar;
    db::Database holmo;

    explicit ListWindow(QDate dzis, int tryb = 1)
        : MainWindowFixture(18, tryb, {}, {}, S("okno list"), false), zegar(dzis)
    {
        ustawZegar(&zegar);
        if (!folder.zainstalujSymulator() || !folder.zainstalujGenerator())
            qFatal("the host simulator or the PDF generator is not built (scripts/setup.sh builds them)");
        otworz();
        if (!holmo.open(folder.plik(S("holmodb")), {.create = false}) || !dodajCertyfikat())
            qFatal("the databases could not be prepared");
    }
    ~ListWindow()
    {
        okno.reset();
        ustawZegar(nullptr);
    }
    // The window as the host starts it, the automatic fetch held back so that a test fetches when it means to.
    void otworz()
    {
        pokaz().resize(1400, 700);
        znajdz<QTimer>(*okno, "zegarOdczytu")->stop();
    }
    // Kovrel closed and started again on the same folder.
    void uruchomPonownie()
    {
        okno.reset();
        dm = std::make_unique<DataModule>();
        otworz();
    }
    void zasiej(int ile, const QString& od, const QString& doDnia, bool rozniSprzedawcy = false)
    {
        QProcess seed;
        QStringList a{S("--seed"), S("--nip"), kNip,   S("--count"),    QString::number(ile), S("--from"),
                      od,          S("--to"),  doDnia, S("--ksef-dir"), test::ksefDir()};
        if (rozniSprzedawcy)
            a << S("--vary-sellers");
        seed.start(folder.plik(S("holmo.exe")), a);
        if (!seed.waitForFinished(30000) || seed.exitCode() != 0)
            qFatal("the simulator's store could not be seeded");
    }
    // Invoices of the company in the simulated KSeF whose date lies in the range (ISO dates, both ends included).
    int wMagazynie(const QString& od, const QString& doDnia) const
    {
        db::Database indeks;
        if (!indeks.open(folder.plik(S("holmo-ksef/index.sqlite")), {.create = false}))
            return -1;
        auto r = indeks.query(S("select count(*) from zakupy where buyerNip=:n and data between :od and :do"),
                              {{S(":n"), kNip}, {S(":od"), od}, {S(":do"), doDnia}});
        return r && !r->isEmpty() ? r->value(0, 0).toInt() : -1;
    }

    DataGrid* lista() const { return znajdz<DataGrid>(*okno, "dbgZakup"); }
    DateEdit* dataOd() const { return znajdz<DateEdit>(*okno, "leDataOd"); }
    DateEdit* dataDo() const { return znajdz<DateEdit>(*okno, "leDataDo"); }
    QString tytulKarty() const { return test::karty(*okno)->tabText(0); }
    // A date typed into the edit digit by digit, as the user does it.
    void wpiszDate(DateEdit* e, const QString& data) const
    {
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        e->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(e, Qt::Key_Home);
        QString cyfry = data;
        cyfry.remove(u'/');
        QTest::keyClicks(e, cyfry);
    }
    void pobierz(const QString& od, const QString& doDnia)
    {
        wpiszDate(dataOd(), od);
        wpiszDate(dataDo(), doDnia);
        kliknij("pPobierzKsef");
    }
    int uruchomienia(const QString& operacja) const
    {
        int n = 0;
        for (const QStringList& a : folder.wywolaniaGospodarza())
            n += a.value(5) == operacja;
        return n;
    }
    QStringList kolumna(const char* pole) const
    {
        QStringList t;
        for (int w : lista()->wierszePokazane())
            t << lista()->wiersze().text(w, S(pole));
        return t;
    }
    QString tekst(int wiersz, const char* pole) const
    {
        return lista()->tekstWyswietlany(wiersz, lista()->indeksKolumny(S(pole)));
    }
    int wiersz(const QString& nr) const
    {
        for (int w = 0; w < lista()->wiersze().rowCount(); ++w)
            if (lista()->wiersze().text(w, S("KsefNumber")) == nr)
                return w;
        return -1;
    }
    QStringList nowe() const
    {
        QStringList n;
        for (int w = 0; w < lista()->wiersze().rowCount(); ++w)
            if (tekst(w, "status") == S("Nowa"))
                n << lista()->wiersze().text(w, S("KsefNumber"));
        return n;
    }
    QString znaczniki(const QString& nr)
    {
        auto r = holmo.query(S("select coalesce(pobor, '-') || '/' || coalesce(odrzut, '-') from faktury where "
                               "KsefNumber=:nr"),
                             {{S(":nr"), nr}});
        return r && !r->isEmpty() ? r->text(0, r->columns().first()) : S("(no row)");
    }
    QStringList komunikaty() const
    {
        QStringList t;
        for (const auto& w : prompter.wywolania(S("komunikat")))
            t << w.tresc;
        return t;
    }
};

// A purchase invoice put into the host's table as the host would, with a seller's name of the kind that needs care.
void dodajFakture(db::Database& holmo, const QString& nr, const QString& sprzedawca, double brutto)
{
    QVERIFY(holmo.exec(S("insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, "
                         "SellerName, SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, "
                         "SchemaVersion, SystemCode, NetAmount, VatAmount, GrossAmount, InvoiceHash, InvoiceNumber, "
                         "InvoiceType, InvoicingMode, FakturaMod) values (:nr, 'S', '15-06-2026', '15-06-2026', "
                         "'15-06-2026', :s, '2222222222', 'Nip', :n, 'Firma', 'PLN', '1-0E', 'FA (3)', :b, 0, :b, "
                         "'h', 'F/1', 'Vat', 'Online', 1)"),
                       {{S(":nr"), nr}, {S(":s"), sprzedawca}, {S(":n"), kNip}, {S(":b"), brutto}}));
}

// Environment variables changed for the length of a test and put back as they were.
class EnvironmentOverride
{
public:
    explicit EnvironmentOverride(const QList<std::pair<const char*, QString>>& zmiany)
    {
        for (const auto& [nazwa, wartosc] : zmiany) {
            m_poprzednie.append({nazwa, qEnvironmentVariableIsSet(nazwa), qgetenv(nazwa)});
            qputenv(nazwa, wartosc.toLocal8Bit());
        }
    }
    ~EnvironmentOverride()
    {
        for (const auto& [nazwa, byla, wartosc] : m_poprzednie)
            if (byla)
                qputenv(nazwa, wartosc);
            else
                qunsetenv(nazwa);
    }

private:
    QList<std::tuple<const char*, bool, QByteArray>> m_poprzednie;
};

} // namespace

class TestLists : public QObject
{
    Q_OBJECT

private slots:
    // Any range up to three months is fetched, and only the invoices inside it come back; a longer one is refused
    // before the host runs.
    void zakresPobrania()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(60, S("01/01/2026"), S("30/06/2026"));
        QVERIFY(s.wMagazynie(S("2026-01-01"), S("2026-02-28")) > 0);
        QVERIFY(s.wMagazynie(S("2026-05-01"), S("2026-06-30")) > 0);
        const int wZakresie = s.wMagazynie(S("2026-03-01"), S("2026-04-30"));
        QVERIFY(wZakresie > 0);
        // At start: the 30 days that end today.
        QCOMPARE(s.dataOd()->text(), S("31/05/2026"));
        QCOMPARE(s.dataDo()->text(), S("30/06/2026"));

        s.pobierz(S("01/03/2026"), S("30/04/2026"));
        QCOMPARE(s.dataOd()->text(), S("01/03/2026"));
        QCOMPARE(s.dataDo()->text(), S("30/04/2026"));
        QCOMPARE(s.uruchomienia(S("1")), 1);
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(S("ksefOd")), S("01/03/2026"));
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(S("ksefDo")), S("30/04/2026"));
        QCOMPARE(s.lista()->wiersze().rowCount(), wZakresie);
        for (const QString& d : s.kolumna("datawydania"))
            QVERIFY2(d >= S("2026.03.01") && d <= S("2026.04.30"), qPrintable(d));
        QVERIFY(s.komunikaty().isEmpty());

        // Four months: KSeF would refuse it, so the host is not asked; the list stays as it was.
        s.pobierz(S("01/01/2026"), S("30/04/2026"));
        QCOMPARE(s.uruchomienia(S("1")), 1);
        QCOMPARE(s.komunikaty().size(), 1);
        QVERIFY2(s.komunikaty()[0].contains(S("najwyżej 3 miesięcy")), qPrintable(s.komunikaty()[0]));
        QVERIFY(s.komunikaty()[0].contains(S("najpóźniej 31/03/2026")));
        QVERIFY(s.komunikaty()[0].endsWith(S("Działanie przerwane.")));
        QCOMPARE(s.lista()->wiersze().rowCount(), wZakresie);
        // The dates the wrong way round: refused too.
        s.prompter.wyczysc();
        s.pobierz(S("30/04/2026"), S("01/03/2026"));
        QCOMPARE(s.uruchomienia(S("1")), 1);
        QCOMPARE(s.komunikaty().size(), 1);
        QVERIFY(s.komunikaty()[0].contains(S("jest późniejsza niż data końcowa")));
        // A whole quarter is one query.
        s.prompter.wyczysc();
        s.pobierz(S("01/01/2026"), S("31/03/2026"));
        QCOMPARE(s.uruchomienia(S("1")), 2);
        QCOMPARE(s.lista()->wiersze().rowCount(), wZakresie + s.wMagazynie(S("2026-01-01"), S("2026-02-28")));
    }

    // What a fetch brings new is marked until the next fetch, and a restart keeps what was seen.
    void noweFaktury()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(40, S("01/05/2026"), S("30/06/2026"));
        const int czerwiec = s.wMagazynie(S("2026-06-01"), S("2026-06-30"));
        const int maj = s.wMagazynie(S("2026-05-01"), S("2026-05-31"));
        QCOMPARE(s.tytulKarty(), S("Zakupowe"));

        // The first fetch: everything is new.
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        QCOMPARE(s.lista()->wiersze().rowCount(), czerwiec);
        QCOMPARE(s.nowe().size(), czerwiec);
        QCOMPARE(s.tytulKarty(),
                 S("Zakupowe (%1 %2)").arg(czerwiec).arg(odmiana(czerwiec, S("nowa"), S("nowe"), S("nowych"))));
        // "Nowa" is bold, not only coloured.
        DataGrid* g = s.lista();
        QStyleOptionViewItem o;
        o.font = g->font();
        g->rysowanieKomorki(nullptr, o, g->kolumny().at(g->indeksKolumny(S("status"))), 0, [] {});
        QVERIFY(o.font.bold());

        // The second fetch, of May and June: only May is new now.
        const QStringList czerwcowe = s.kolumna("KsefNumber");
        s.pobierz(S("01/05/2026"), S("30/06/2026"));
        QCOMPARE(s.lista()->wiersze().rowCount(), czerwiec + maj);
        QCOMPARE(s.nowe().size(), maj);
        for (const QString& nr : czerwcowe)
            QVERIFY(!s.nowe().contains(nr));
        QCOMPARE(s.tytulKarty(), S("Zakupowe (%1 %2)").arg(maj).arg(odmiana(maj, S("nowa"), S("nowe"), S("nowych"))));
        const QStringList majowe = s.nowe();
        // Taking one over keeps the others' marks.
        s.lista()->zaznacz(s.wiersz(majowe.first()));
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.tekst(s.wiersz(majowe.first()), "status"), S("Przekazano"));
        QCOMPARE(s.nowe().size(), maj - 1);

        // After a restart the marks of the last fetch are there until the next one, which finds nothing new.
        s.uruchomPonownie();
        QCOMPARE(s.lista()->wiersze().rowCount(), czerwiec + maj);
        QCOMPARE(s.nowe().size(), maj - 1);
        QVERIFY(s.tytulKarty().startsWith(S("Zakupowe (%1 ").arg(maj - 1)));
        s.pobierz(S("01/05/2026"), S("30/06/2026"));
        QCOMPARE(s.nowe(), QStringList());
        QCOMPARE(s.tytulKarty(), S("Zakupowe"));

        // Invoices that reached KSeF since: only they are new, also at the fetch that starts by itself.
        s.zasiej(3, S("29/06/2026"), S("30/06/2026"));
        s.uruchomPonownie();
        QCOMPARE(s.nowe(), QStringList());
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        QCOMPARE(s.nowe().size(), 3);
        QCOMPARE(s.tytulKarty(), S("Zakupowe (3 nowe)"));
    }

    // The filter through the window: Polish letters typed or not, the count beside it, the footer under the list.
    void filtrZPolskimiZnakami()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(45, S("01/06/2026"), S("30/06/2026"), true);
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        DataGrid* g = s.lista();
        const int n = g->wiersze().rowCount();
        QCOMPARE(n, 45);
        QLineEdit* pole = g->pasekFiltru()->pole();
        QCOMPARE(pole->objectName(), S("poleFiltru"));
        QCOMPARE(pole->accessibleName(), S("Filtr"));
        // Ctrl+L from anywhere in the tab.
        s.okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.okno.get()));
        g->widok()->setFocus();
        QTest::keyClick(g->widok(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(pole->hasFocus());
        QTest::keyClicks(pole, S("SPOZYWCZE wroclawskie"));
        const QStringList sprzedawcy = s.kolumna("SellerName");
        QVERIFY(!sprzedawcy.isEmpty() && sprzedawcy.size() < n);
        for (const QString& sp : sprzedawcy)
            QCOMPARE(sp, S("Wrocławskie Hurtownie Spożywcze Sp. z o.o."));
        int oczekiwane = 0;
        for (int w = 0; w < n; ++w)
            oczekiwane += g->wiersze().text(w, S("SellerName")).startsWith(S("Wrocławskie Hurtownie Spożywcze"));
        QCOMPARE(sprzedawcy.size(), oczekiwane);
        const QString liczba = S("Pokazano: %1 z %2").arg(oczekiwane).arg(n);
        QCOMPARE(g->pasekFiltru()->opisLiczby(), liczba);
        // The same words with their letters find the same rows.
        pole->setText(S("wrocławskie spożywcze"));
        QCOMPARE(s.kolumna("SellerName"), sprzedawcy);
        // As the user sees it: one of them ticked, another ticked row hidden by the filter.
        g->zaznacz(g->wierszPokazany(1));
        for (int w = 0; w < n; ++w)
            if (!g->czyPokazany(w)) {
                g->zaznacz(w);
                break;
            }
        QApplication::processEvents();
        const QString zrzut = test::artifactsDir() + S("/okno-zakupowe-filtr.png");
        QVERIFY2(s.okno->grab().save(zrzut), qPrintable(zrzut));
        QCOMPARE(g->stopka()->tekstZaznaczonych(), S("Zaznaczono: 1 z %1 (i 1 ukryty przez filtr)").arg(oczekiwane));
        // Esc shows everything again.
        QTest::keyClick(pole, Qt::Key_Escape);
        QCOMPARE(g->liczbaPokazanych(), n);
    }

    // Ticks stay when the list is sorted by a title click and when it is filtered.
    void zaznaczeniaPrzezSortIFiltr()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(20, S("01/06/2026"), S("30/06/2026"), true);
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        DataGrid* g = s.lista();
        // Space ticks the current row and moves on, as the user ticks three.
        g->ustawBiezacyWiersz(g->wierszPokazany(0));
        g->widok()->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(g->widok(), Qt::Key_Space);
        const QList<int> zaznaczone = g->zaznaczone();
        QCOMPARE(zaznaczone.size(), 3);
        auto* widok = qobject_cast<QTableView*>(g->widok());
        QHeaderView* h = widok->horizontalHeader();
        const int kolumna = g->indeksKolumny(S("SellerName"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(kolumna) + 5, h->height() / 2));
        QCOMPARE(g->znacznikiSortowania().size(), 1);
        QCOMPARE(g->zaznaczone(), zaznaczone);
        g->ustawFiltr(g->wiersze().text(zaznaczone[0], S("KsefNumber")));
        QCOMPARE(g->liczbaPokazanych(), 1);
        QCOMPARE(g->zaznaczone(), zaznaczone);
        QCOMPARE(g->stopka()->tekstZaznaczonych(), S("Zaznaczono: 1 z 1 (i 2 ukryte przez filtr)"));
        g->ustawFiltr(QString());
        QCOMPARE(g->zaznaczone(), zaznaczone);
    }

    // The take-over acts on the ticked rows the filter shows, and asks first when it hides some.
    void przejecieTylkoPokazanychZaznaczonych()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(12, S("01/06/2026"), S("30/06/2026"), true);
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        DataGrid* g = s.lista();
        QStringList nr;
        for (int w : {0, 1, 2}) {
            g->zaznacz(w);
            nr << g->wiersze().text(w, S("KsefNumber"));
        }
        g->ustawFiltr(nr[0]);
        QCOMPARE(g->zaznaczonePokazane(), QList<int>{0});

        // "No": nothing is taken over.
        s.prompter.setNextAnswer(PrzyciskNie);
        s.kliknij("bbAkceptujPrzekaz");
        const auto pytania = s.prompter.wywolania(S("pytanie"));
        QCOMPARE(pytania.size(), 1);
        QCOMPARE(pytania[0].tresc, S("UWAGA!\rFiltr ukrywa 2 zaznaczone faktury. Działanie obejmie tylko 1 pokazaną "
                                     "zaznaczoną fakturę.\rCzy kontynuować?"));
        QCOMPARE(s.uruchomienia(S("4")), 0);
        QCOMPARE(g->zaznaczone(), (QList<int>{0, 1, 2}));

        // "Yes": only the one shown; the two the filter hid are still ticked, for later.
        s.prompter.setNextAnswer(PrzyciskTak);
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.uruchomienia(S("4")), 1);
        QCOMPARE(s.znaczniki(nr[0]), S("1/-"));
        QCOMPARE(s.znaczniki(nr[1]), S("-/-"));
        QCOMPARE(s.znaczniki(nr[2]), S("-/-"));
        QList<int> zostaly{s.wiersz(nr[1]), s.wiersz(nr[2])};
        std::sort(zostaly.begin(), zostaly.end());
        QCOMPARE(g->zaznaczone(), zostaly);

        // Every ticked row hidden: told, and nothing runs.
        s.prompter.wyczysc();
        g->ustawFiltr(nr[0]);
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.prompter.wywolania(S("pytanie")).size(), 0);
        QCOMPARE(s.komunikaty().size(), 1);
        QVERIFY(s.komunikaty()[0].contains(S("Filtr ukrywa 2 zaznaczone faktury")));
        QCOMPARE(s.uruchomienia(S("4")), 1);
        QCOMPARE(s.znaczniki(nr[1]), S("-/-"));
        QCOMPARE(g->zaznaczone(), zostaly);
    }

    // After an action on the ticked rows the filter shows, the list read again keeps the ticks the filter hid (the
    // question before the action promised them for later); the row the action handled comes back unticked. A list
    // only brought up to date keeps every tick.
    void zaznaczeniaUkrytePoAkcji_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("przycisk");
        QTest::addColumn<QList<int>>("odpowiedzi");
        QTest::newRow("Zakupowe: przejęcie") << S("dbgZakup") << S("bbAkceptujPrzekaz") << QList<int>{PrzyciskTak};
        // The question asks whether to give up the rejection of the current row.
        QTest::newRow("Zakupowe: odrzucenie") << S("dbgZakup") << S("bbOdrzut") << QList<int>{PrzyciskNie};
        QTest::newRow("Do wysłania: przekazanie")
            << S("dbgDoWysylu") << S("bbPrzekazDoKsef") << QList<int>{PrzyciskTak};
        QTest::newRow("Wysłane: UPO") << S("dbgWyslane") << S("pPobierzUPOwyslanych") << QList<int>{PrzyciskTak};
        QTest::newRow("Wysłane: numery KSeF") << S("dbgWyslane") << S("bbPobierzNrKsef") << QList<int>{};
    }
    void zaznaczeniaUkrytePoAkcji()
    {
        QFETCH(QString, lista);
        QFETCH(QString, przycisk);
        QFETCH(QList<int>, odpowiedzi);
        ListWindow s(QDate(2026, 6, 30), 0);
        const bool zakupy = lista == u"dbgZakup";
        const char* klucz = zakupy ? "KsefNumber" : "InvoiceFN";
        if (zakupy) {
            s.zasiej(6, S("01/06/2026"), S("30/06/2026"), true);
            s.pobierz(S("01/06/2026"), S("30/06/2026"));
        } else {
            const bool wyslane = lista == u"dbgWyslane";
            for (int i = 1; i <= 3; ++i) {
                const QString plik = S("FksefFA1800001001000000%1.xml").arg(i);
                s.dodajDoRejestru(plik, "<Faktura/>", wyslane ? S("REF-%1").arg(i) : QString());
                if (wyslane)
                    QVERIFY(
                        s.holmo.exec(S("update fakturywysyl set KsefNumber=:nr where InvoiceFN=:f"),
                                     {{S(":nr"), S("5265877635-20260615-0123456789AB-0%1").arg(i)}, {S(":f"), plik}}));
            }
            for (const char* karta : {"kartaDoWyslania", "kartaWyslane"})
                znajdz<RegisterListTab>(*s.okno, karta)->odswiezListe();
            test::karty(*s.okno)->setCurrentWidget(
                znajdz<QWidget>(*s.okno, wyslane ? "kartaWyslane" : "kartaDoWyslania"));
        }
        DataGrid* g = s.okno->findChild<DataGrid*>(lista);
        QVERIFY(g);
        QVERIFY(g->wiersze().rowCount() >= 3);
        QStringList klucze;
        for (int w : {0, 1, 2}) {
            g->zaznacz(w);
            klucze << g->wiersze().text(w, S(klucz));
        }
        auto zaznaczone = [&] {
            QStringList z;
            for (int w : g->zaznaczone())
                z << g->wiersze().text(w, S(klucz));
            z.sort();
            return z;
        };
        g->ustawFiltr(klucze[0]);
        QCOMPARE(g->liczbaPokazanych(), 1);
        g->ustawBiezacyWiersz(g->wierszPokazany(0));
        for (int o : odpowiedzi)
            s.prompter.setNextAnswer(o);
        s.kliknij(qPrintable(przycisk));
        s.prompter.wyczyscOdpowiedzi();
        QStringList zostaja{klucze[1], klucze[2]};
        zostaja.sort();
        QCOMPARE(zaznaczone(), zostaja);
        QCOMPARE(g->stopka()->tekstZaznaczonych(), S("Zaznaczono: 0 z 1 (i 2 ukryte przez filtr)"));
        // Without the filter the user finds them ticked, and acting on them now takes both.
        g->ustawFiltr(QString());
        QCOMPARE(g->zaznaczonePokazane().size(), 2);
        if (przycisk == u"bbAkceptujPrzekaz") {
            QApplication::processEvents();
            QVERIFY(s.okno->grab().save(test::artifactsDir() + S("/zakupowe-zaznaczenia-po-przejeciu.png")));
        }
        if (!zakupy) {
            for (int w = 0; w < g->wiersze().rowCount(); ++w)
                if (g->wiersze().text(w, S(klucz)) == klucze[0])
                    g->zaznacz(w);
            g->ustawFiltr(klucze[1]);
            znajdz<RegisterListTab>(*s.okno, lista == u"dbgWyslane" ? "kartaWyslane" : "kartaDoWyslania")
                ->odswiezListe();
            klucze.sort();
            QCOMPARE(zaznaczone(), klucze);
        }
    }

    // Every export starts in the user's documents (the home folder where there are none), and the next one, on
    // any list, where the user went last this session; a folder gone since is not offered.
    void folderyEksportu_data()
    {
        QTest::addColumn<bool>("saDokumenty");
        QTest::newRow("folder dokumentów") << true;
        QTest::newRow("bez folderu dokumentów") << false;
    }
    void folderyEksportu()
    {
        QFETCH(bool, saDokumenty);
        ListWindow s(QDate(2026, 6, 30), 0);
        const QString dom = s.folder.plik(S("dom")), konfiguracja = s.folder.plik(S("konfiguracja"));
        const QString dokumenty = s.folder.plik(S("Moje dokumenty"));
        for (const QString& f : {dom, konfiguracja, s.folder.plik(S("eksport A")), s.folder.plik(S("eksport B"))})
            QVERIFY(QDir().mkpath(f));
        if (saDokumenty) {
            QVERIFY(QDir().mkpath(dokumenty));
            s.folder.zapisz(S("konfiguracja/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + dokumenty.toUtf8() + "\"\n");
        }
        const EnvironmentOverride srodowisko({{"HOME", dom}, {"XDG_CONFIG_HOME", konfiguracja}});
        const QString start = saDokumenty ? dokumenty : dom;
        auto eksport = [&](const char* karta, const char* akcja, const QString& odpowiedz) {
            s.prompter.wyczysc();
            if (!odpowiedz.isEmpty())
                s.prompter.setNextFile(odpowiedz);
            znajdz<QWidget>(*s.okno, karta)->findChild<QAction*>(S(akcja))->trigger();
            const auto& w = s.prompter.wywolania();
            return w.isEmpty() ? S("(no dialog)") : w.first().tresc;
        };
        QCOMPARE(eksport("kartaZakupowe", "akcjaEksportCsv", s.folder.plik(S("eksport A/lista.csv"))),
                 start + S("/Zakupowe 2026-06-30.csv"));
        QVERIFY(QFile::exists(s.folder.plik(S("eksport A/lista.csv"))));
        QCOMPARE(eksport("kartaZakupowe", "akcjaEksportPlikow", s.folder.plik(S("eksport B"))),
                 s.folder.plik(S("eksport A")));
        // Another list, the other kind of export: where the last one went; a cancelled dialog changes nothing.
        QCOMPARE(eksport("kartaWyslane", "akcjaEksportCsv", {}), s.folder.plik(S("eksport B/Wysłane 2026-06-30.csv")));
        QCOMPARE(eksport("kartaDoWyslania", "akcjaEksportPlikow", {}), s.folder.plik(S("eksport B")));
        // The folder gone: back to the start.
        QVERIFY(QDir(s.folder.plik(S("eksport B"))).removeRecursively());
        QCOMPARE(eksport("kartaDoWyslania", "akcjaEksportPlikow", {}), start);
        // A new session starts from the start again.
        QCOMPARE(eksport("kartaZakupowe", "akcjaEksportPlikow", s.folder.plik(S("eksport A"))), start);
        s.uruchomPonownie();
        QCOMPARE(eksport("kartaWyslane", "akcjaEksportPlikow", {}), start);
    }

    // The footer adds up what the host's table holds, exactly, for the ticked rows or every row shown.
    void stopkaSumy()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(30, S("01/06/2026"), S("30/06/2026"), true);
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        DataGrid* g = s.lista();
        // What the list shows for each amount, added up by currency, in the footer's words.
        auto sumy = [&](const QList<int>& wiersze) {
            QMap<QString, std::array<qint64, 3>> poWalucie;
            for (int w : wiersze) {
                auto& k = poWalucie[g->wiersze().text(w, S("Currency"))];
                int i = 0;
                for (const char* pole : {"NetAmount", "VatAmount", "GrossAmount"}) {
                    QString t = g->tekstWyswietlany(w, g->indeksKolumny(S(pole)));
                    t.remove(QChar(0x00A0)).remove(u',');
                    k[static_cast<size_t>(i++)] += t.toLongLong();
                }
            }
            QStringList waluty = poWalucie.keys();
            std::sort(waluty.begin(), waluty.end(), [](const QString& a, const QString& b) {
                return (a == u"PLN") != (b == u"PLN") ? a == u"PLN" : a < b;
            });
            QStringList czesci;
            const char* nazwy[] = {"Netto", "VAT", "Brutto"};
            for (int i = 0; i < 3; ++i) {
                QStringList kwoty;
                for (const QString& w : waluty)
                    kwoty << AmountTotals::tekstKwoty(poWalucie[w][static_cast<size_t>(i)]) + u' ' + w;
                czesci << S(nazwy[i]) + S(": ") + kwoty.join(S("; "));
            }
            return czesci.join(S("    "));
        };
        QList<int> wszystkie;
        for (int w : g->wierszePokazane())
            wszystkie << w;
        QCOMPARE(g->stopka()->tekstSum(), S("Suma pokazanych — ") + sumy(wszystkie));
        g->zaznacz(3);
        g->zaznacz(7);
        QCOMPARE(g->stopka()->tekstZaznaczonych(), S("Zaznaczono: 2 z 30"));
        QCOMPARE(g->stopka()->tekstSum(), S("Suma zaznaczonych — ") + sumy({3, 7}));
        QVERIFY(g->stopka()->isVisible());

        // A small window with the XML view open: the view keeps its 500 pixels whatever the sums, and the footer
        // wraps to what is left for the list, every figure in sight.
        g->wyczyscZaznaczenie();
        s.okno->resize(1100, 650);
        znajdz<QCheckBox>(*s.okno, "cbZakupyPodglXml")->click();
        QCoreApplication::processEvents();
        QWidget* podglad = znajdz<QWidget>(*s.okno, "podgladZakupowe");
        QVERIFY(podglad->isVisible());
        QVERIFY2(qAbs(podglad->width() - 500) <= 2, qPrintable(QString::number(podglad->width())));
        QLabel* etykieta = g->stopka()->etykieta();
        QVERIFY(QFontMetrics(etykieta->font()).horizontalAdvance(etykieta->text()) > etykieta->width());
        QVERIFY2(etykieta->height() >= etykieta->heightForWidth(etykieta->width()),
                 qPrintable(QString::number(etykieta->height())));
        QVERIFY(etykieta->text().contains(S("Brutto:")));
        QVERIFY(s.okno->grab().save(test::artifactsDir() + S("/stopka-male-okno.png")));
    }

    // "Eksport" writes what the list shows, as it shows it, to a CSV file read back here field by field.
    void eksportCsv()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(18, S("01/06/2026"), S("30/06/2026"), true);
        dodajFakture(s.holmo, S("2222222222-20260615-0123456789AB-01"), S("Firma \"Ala; Ola\"\r\n=1+1 ąęłżź"),
                     -1234567.891);
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        DataGrid* g = s.lista();
        QCOMPARE(g->wiersze().rowCount(), 19);
        // The user's view: a column hidden, one moved to the front, a tick (the check-box column is not written).
        g->ustawWidocznosc(g->indeksKolumny(S("BuyerIdentifierType")), false);
        auto* widok = qobject_cast<QTableView*>(g->widok());
        widok->horizontalHeader()->moveSection(
            widok->horizontalHeader()->visualIndex(g->indeksKolumny(S("GrossAmount"))), 0);
        g->zaznacz(2);
        QWidget* karta = znajdz<QWidget>(*s.okno, "kartaZakupowe");
        QAction* akcja = karta->findChild<QAction*>(S("akcjaEksportCsv"));
        QVERIFY(akcja);
        QVERIFY(znajdz<QPushButton>(*karta, "bbEksport")->isVisible());

        auto sprawdz = [&](const QString& plik) {
            const QByteArray bajty = s.folder.czytaj(plik);
            QVERIFY(bajty.startsWith("\xEF\xBB\xBF"));
            const QList<QStringList> csv = czytajCsv(bajty.mid(3));
            QList<int> kolumny;
            for (int c : g->kolumnyWKolejnosci())
                if (g->kolumny().at(c).rodzaj != GridColumn::Zaznaczenie)
                    kolumny << c;
            QCOMPARE(csv.size(), g->liczbaPokazanych() + 1);
            QStringList tytuly;
            for (int c : kolumny)
                tytuly << g->kolumny().at(c).tytul;
            QCOMPARE(csv[0], tytuly);
            QCOMPARE(tytuly.first(), S("Brutto"));
            QVERIFY(!tytuly.contains(S("Typ identyfikatora nabywcy")) && !tytuly.contains(S("Sel.")));
            for (int p = 0; p < g->liczbaPokazanych(); ++p) {
                const int w = g->wierszPokazany(p);
                QStringList oczekiwane;
                for (int c : kolumny) {
                    QString t = g->tekstWyswietlany(w, c);
                    if (g->model()->kolumnaLiczbowa(c))
                        t.remove(QChar(0x00A0));
                    else if (g->kolumny().at(c).rodzaj == GridColumn::AutoNumer)
                        t.chop(1);
                    else if (t.startsWith(u'=') || t.startsWith(u'+') || t.startsWith(u'-') || t.startsWith(u'@'))
                        t.prepend(u'\'');
                    oczekiwane << t;
                }
                QCOMPARE(csv[p + 1], oczekiwane);
            }
        };

        // The whole list, the awkward seller's name included.
        s.prompter.setNextFile(s.folder.plik(S("lista.csv")));
        akcja->trigger();
        const auto zapisy = s.prompter.wywolania(S("wybierzPlikDoZapisu"));
        QCOMPARE(zapisy.size(), 1);
        QVERIFY2(zapisy[0].tresc.endsWith(S("Zakupowe 2026-06-30.csv")), qPrintable(zapisy[0].tresc));
        sprawdz(S("lista.csv"));
        const QByteArray cala = s.folder.czytaj(S("lista.csv"));
        QVERIFY(cala.contains("\"Firma \"\"Ala; Ola\"\"\r\n=1+1 ąęłżź\""));
        QVERIFY(cala.contains(";-1234567,89;"));
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("komunikat"))[0].tresc,
                 S("Zapisano 19 wierszy listy w pliku:\r") + QDir::toNativeSeparators(s.folder.plik(S("lista.csv"))));

        // Filtered and sorted: the rows shown, in the order shown.
        g->ustawFiltr(S("hurtownia"));
        g->kliknijTytul(g->indeksKolumny(S("GrossAmount")));
        g->kliknijTytul(g->indeksKolumny(S("GrossAmount")));
        QVERIFY(g->liczbaPokazanych() > 1 && g->liczbaPokazanych() < 19);
        s.prompter.setNextFile(s.folder.plik(S("filtr.csv")));
        akcja->trigger();
        sprawdz(S("filtr.csv"));
        // Cancelling the dialog writes nothing.
        s.prompter.wyczysc();
        akcja->trigger();
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 0);
        // A file that cannot be written is told.
        s.prompter.setNextFile(s.folder.plik(S("nie ma takiego folderu/lista.csv")));
        akcja->trigger();
        QCOMPARE(s.komunikaty().size(), 1);
        QVERIFY(s.komunikaty()[0].startsWith(S("UWAGA!\rNie zapisano pliku")));
    }

    // The same file opened by LibreOffice as a Polish user's Calc opens it: letters and amounts intact.
    void eksportCsvWLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(S("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed here");
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(9, S("01/06/2026"), S("30/06/2026"), true);
        dodajFakture(s.holmo, S("2222222222-20260615-0123456789AB-01"), S("Zakład \"Łąka\"; =1+1"), -1234567.891);
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        DataGrid* g = s.lista();
        s.prompter.setNextFile(s.folder.plik(S("lista.csv")));
        znajdz<QWidget>(*s.okno, "kartaZakupowe")->findChild<QAction*>(S("akcjaEksportCsv"))->trigger();

        QProcess lo;
        // A profile of its own, named by a proper address (the folder's name has a blank in it).
        QDir().mkpath(s.folder.plik(S("profil-lo")));
        lo.setProcessChannelMode(QProcess::MergedChannels);
        lo.setStandardInputFile(QProcess::nullDevice());
        lo.start(soffice, {S("-env:UserInstallation=") +
                               QString::fromLatin1(QUrl::fromLocalFile(s.folder.plik(S("profil-lo"))).toEncoded()),
                           S("--headless"), S("--norestore"), S("--infilter=CSV:59,34,76,1,,1045"), S("--convert-to"),
                           S("fods"), S("--outdir"), s.folder.sciezka(), s.folder.plik(S("lista.csv"))});
        QVERIFY2(lo.waitForFinished(120000), lo.readAll().constData());
        QCOMPARE(lo.exitCode(), 0);
        // The first sheet's cells, row by row: (type, value, text).
        QXmlStreamReader xml(s.folder.czytaj(S("lista.fods")));
        QList<QList<std::array<QString, 3>>> arkusz;
        std::array<QString, 3> komorka;
        int powtorzenia = 1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"table-row") {
                arkusz.append(QList<std::array<QString, 3>>());
            } else if (xml.isStartElement() && xml.name() == u"table-cell") {
                komorka = {xml.attributes().value(S("office:value-type")).toString(),
                           xml.attributes().value(S("office:value")).toString(), QString()};
                // Empty cells side by side are written once, with their number.
                const auto n = xml.attributes().value(S("table:number-columns-repeated"));
                powtorzenia = n.isEmpty() ? 1 : n.toInt();
            } else if (xml.isStartElement() && xml.name() == u"p") {
                komorka[2] += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.isEndElement() && xml.name() == u"table-cell" && !arkusz.isEmpty()) {
                for (int i = 0; i < powtorzenia && i < 100; ++i)
                    arkusz.last().append(komorka);
            }
        }
        QVERIFY(!xml.hasError());
        QCOMPARE(arkusz.size(), 11);
        const int sprzedawca = int(g->kolumnyWKolejnosci().indexOf(g->indeksKolumny(S("SellerName")))) - 1;
        const int brutto = int(g->kolumnyWKolejnosci().indexOf(g->indeksKolumny(S("GrossAmount")))) - 1;
        QCOMPARE(arkusz[0][sprzedawca][2], S("Sprzedawca"));
        for (int p = 0; p < g->liczbaPokazanych(); ++p) {
            const int w = g->wierszPokazany(p);
            const auto& wiersz = arkusz[p + 1];
            const QString nazwa = g->wiersze().text(w, S("SellerName"));
            QCOMPARE(wiersz[sprzedawca][0], S("string"));
            // The name as the invoice has it; the one that would be a formula keeps the apostrophe in front.
            QCOMPARE(wiersz[sprzedawca][2], nazwa.startsWith(u'=') ? u'\'' + nazwa : nazwa);
            QCOMPARE(wiersz[brutto][0], S("float"));
            QString kwota = g->tekstWyswietlany(w, g->indeksKolumny(S("GrossAmount")));
            kwota.remove(QChar(0x00A0)).replace(u',', u'.');
            QCOMPARE(wiersz[brutto][1].toDouble(), kwota.toDouble());
            QCOMPARE(wiersz[0][1].toInt(), p + 1);
        }
    }

    // The files of the invoices shown go into a folder the user picks; what is there already is never overwritten.
    void archiwumPlikowBezNadpisywania()
    {
        ListWindow s(QDate(2026, 6, 30));
        s.zasiej(6, S("01/06/2026"), S("30/06/2026"), true);
        s.pobierz(S("01/06/2026"), S("30/06/2026"));
        DataGrid* g = s.lista();
        const QString a = g->wiersze().text(0, S("KsefNumber")), b = g->wiersze().text(1, S("KsefNumber"));
        g->zaznacz(0);
        g->zaznacz(1);
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.znaczniki(a), S("1/-"));
        QCOMPARE(s.znaczniki(b), S("1/-"));
        // Shown: the two taken over and four that have no files yet.
        const QString c = g->wiersze().text(2, S("KsefNumber"));
        QDir().mkpath(s.folder.plik(S("archiwum")));
        const QString nazwaA = QFileInfo(plikiZakupu(a)->odebrany).fileName();
        const QString nazwaB = QFileInfo(plikiZakupu(b)->odebrany).fileName();
        // In the archive the KSeF number stays in the name and the extension comes last.
        QVERIFY2(nazwaA.endsWith(S(".xml.") + a), qPrintable(nazwaA));
        const QString kopiaA = nazwaA.chopped(a.size() + 5) + u'.' + a,
                      kopiaB = nazwaB.chopped(b.size() + 5) + u'.' + b;
        s.folder.zapisz(S("archiwum/") + kopiaB + S(".pdf"), "stary");
        s.prompter.setNextFile(s.folder.plik(S("archiwum")));
        QAction* akcja = znajdz<QWidget>(*s.okno, "kartaZakupowe")->findChild<QAction*>(S("akcjaEksportPlikow"));
        akcja->trigger();
        QCOMPARE(s.prompter.wywolania(S("wybierzFolder")).size(), 1);
        QCOMPARE(s.folder.czytaj(S("archiwum/") + kopiaA + S(".xml")), s.folder.czytaj(S("FA_VAT/odebrane/") + nazwaA));
        QCOMPARE(s.folder.czytaj(S("archiwum/") + kopiaA + S(".pdf")),
                 s.folder.czytaj(S("FA_VAT/odebrane/") + nazwaA + S(".pdf")));
        QCOMPARE(s.folder.czytaj(S("archiwum/") + kopiaB + S(".xml")), s.folder.czytaj(S("FA_VAT/odebrane/") + nazwaB));
        QCOMPARE(s.folder.czytaj(S("archiwum/") + kopiaB + S(".pdf")), QByteArray("stary"));
        QCOMPARE(QDir(s.folder.plik(S("archiwum"))).entryList(QDir::Files).size(), 4);
        // The program folder's files keep their names.
        QCOMPARE(QDir(s.folder.plik(S("FA_VAT/odebrane"))).entryList({nazwaA + u'*'}, QDir::Files),
                 (QStringList{nazwaA, nazwaA + S(".pdf")}));
        const QString raport = s.prompter.wywolania(S("komunikat")).last().tresc;
        QVERIFY2(raport.startsWith(S("Skopiowano 3 pliki do folderu ")), qPrintable(raport));
        QVERIFY(raport.contains(S("nie nadpisano go):\r- ") + kopiaB + S(".pdf")));
        QVERIFY(raport.contains(S("Faktury bez plików na dysku:")));
        QCOMPARE(s.prompter.wywolania(S("komunikat")).last().tytul, S("INFORMACJA"));

        // Again: everything is there, nothing is overwritten.
        const QByteArray przed = s.folder.czytaj(S("archiwum/") + kopiaA + S(".xml"));
        s.folder.zapisz(S("archiwum/") + kopiaA + S(".xml"), "zmieniony przez użytkownika");
        s.prompter.setNextFile(s.folder.plik(S("archiwum")));
        akcja->trigger();
        QVERIFY(s.prompter.wywolania(S("komunikat")).last().tresc.startsWith(S("Skopiowano 0 plików")));
        QCOMPARE(s.folder.czytaj(S("archiwum/") + kopiaA + S(".xml")), QByteArray("zmieniony przez użytkownika"));
        QVERIFY(przed != s.folder.czytaj(S("archiwum/") + kopiaA + S(".xml")));
        // Only what the filter shows: with one row shown, one file pair at most.
        QDir().mkpath(s.folder.plik(S("archiwum2")));
        g->ustawFiltr(a);
        QCOMPARE(g->liczbaPokazanych(), 1);
        s.prompter.setNextFile(s.folder.plik(S("archiwum2")));
        akcja->trigger();
        QCOMPARE(QDir(s.folder.plik(S("archiwum2"))).entryList(QDir::Files).size(), 2);
    }

    // On "Do wysłania" the file waiting with its preview, on "Wysłane" the sent file with its UPO and their PDFs,
    // each copy named to open with a double click, the KSeF number kept; the program folder keeps its names.
    void archiwumRejestru_data()
    {
        QTest::addColumn<bool>("wyslana");
        QTest::newRow("Do wysłania") << false;
        QTest::newRow("Wysłane") << true;
    }
    void archiwumRejestru()
    {
        QFETCH(bool, wyslana);
        ListWindow s(QDate(2026, 6, 30), 0);
        const QString plik = S("FksefFA18000010010000001.xml");
        const QString nr = S("5265877635-20260615-0123456789AB-01");
        const QString rdzen = S("FksefFA18000010010000001");
        QStringList wProgramie, oczekiwane;
        if (wyslana) {
            s.dodajDoRejestru(plik, "<Faktura/>", S("REF-1"), S("1"));
            QVERIFY(s.holmo.exec(S("update fakturywysyl set KsefNumber=:nr"), {{S(":nr"), nr}}));
            // The sent file under its name and KSeF number, its PDF, the UPO and its PDF.
            const QString wyslany = plik + u'.' + nr;
            QVERIFY(QFile::rename(s.folder.plik(S("FA_VAT/wyslane/") + plik),
                                  s.folder.plik(S("FA_VAT/wyslane/") + wyslany)));
            s.folder.zapisz(S("FA_VAT/wyslane/") + wyslany + S(".pdf"), "%PDF");
            const QString upo = OutgoingRegister::nazwaPlikuUpo(plik, nr);
            QCOMPARE(upo, wyslany + S(".upo"));
            s.folder.zapisz(S("FA_VAT/upo/") + upo, "<UPO/>");
            s.folder.zapisz(S("FA_VAT/upo/") + upo + S(".pdf"), "%PDF-upo");
            wProgramie = {S("wyslane/") + wyslany, S("wyslane/") + wyslany + S(".pdf"), S("upo/") + upo,
                          S("upo/") + upo + S(".pdf")};
            oczekiwane = {rdzen + u'.' + nr + S(".xml"), rdzen + u'.' + nr + S(".pdf"),
                          rdzen + u'.' + nr + S(".upo.xml"), rdzen + u'.' + nr + S(".upo.pdf")};
        } else {
            s.dodajDoRejestru(plik, "<Faktura/>");
            s.folder.zapisz(S("FA_VAT/przekazane/") + plik + S(".pdf"), "%PDF");
            wProgramie = {S("przekazane/") + plik, S("przekazane/") + plik + S(".pdf")};
            oczekiwane = {plik, rdzen + S(".pdf")};
        }
        auto* karta = znajdz<RegisterListTab>(*s.okno, wyslana ? "kartaWyslane" : "kartaDoWyslania");
        karta->odswiezListe();
        QCOMPARE(znajdz<DataGrid>(*s.okno, wyslana ? "dbgWyslane" : "dbgDoWysylu")->wiersze().rowCount(), 1);
        QDir().mkpath(s.folder.plik(S("archiwum")));
        s.prompter.setNextFile(s.folder.plik(S("archiwum")));
        karta->findChild<QAction*>(S("akcjaEksportPlikow"))->trigger();
        QStringList pliki = QDir(s.folder.plik(S("archiwum"))).entryList(QDir::Files);
        pliki.sort();
        oczekiwane.sort();
        QCOMPARE(pliki, oczekiwane);
        for (int i = 0; i < wProgramie.size(); ++i)
            QVERIFY2(QFile::exists(s.folder.plik(S("FA_VAT/") + wProgramie[i])), qPrintable(wProgramie[i]));
        if (wyslana)
            QCOMPARE(s.folder.czytaj(S("archiwum/") + rdzen + u'.' + nr + S(".upo.xml")), QByteArray("<UPO/>"));
        QVERIFY(
            s.prompter.wywolania(S("komunikat")).last().tresc.startsWith(S("Skopiowano %1 ").arg(oczekiwane.size())));
    }
};

QTEST_MAIN(TestLists)
#include "tst_Lists.moc"
