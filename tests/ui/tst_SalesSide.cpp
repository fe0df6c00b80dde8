// The sales side driven through the real window: invoices handed over by the host simulator as "holmo.exe", sent,
// numbered and receipted through it, their PDFs made by the real generator.
#include "CsvRead.h"
#include "HostLock.h"
#include "HostsimTestSupport.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WatchedBusyObserver.h"
#include "app/Platform.h"
#include "controls/DataGrid.h"
#include "controls/RowsModel.h"
#include "hostlink/HostRunner.h"
#include "protocol/HostProtocol.h"
#include "ui/BusyWaitObserver.h"
#include "ui/WidgetPrompter.h"
#include "ui/documents/XmlView.h"
#include "ui/main/BatchReport.h"
#include "ui/main/SentTab.h"
#include "ui/main/ToSendTab.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

using namespace kovrel;
using test::S;
using test::znajdz;

namespace {

const QString kNip = S("5265877635");
const QString kBrakCertyfikatu = S("Brak certyfikatu uwierzytelniającego. Działanie przerwane.\r"
                                   "Certyfikat dodasz przyciskiem \"Certyfikacje\" u góry okna.");
const char* const kAkcje[] = {"bbPrzekazAllDoKsef",   "bbPrzekazDoKsef", "bbPodgDolWysylu", "bbPobierzNrKsef",
                              "pPobierzUPOwyslanych", "bbPodgladUpo",    "bbPodglWyslane"};

#ifdef Q_OS_LINUX
// The process ids of this program's children that run the PDF generator's batch.
QList<qint64> generatoryPdf()
{
    QList<qint64> wynik;
    const QByteArray rodzic = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(S("/proc")).entryList(QDir::Dirs)) {
        QFile stat(S("/proc/%1/stat").arg(pid));
        QFile polecenie(S("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !polecenie.open(QIODevice::ReadOnly))
            continue;
        // After the name in brackets: the state, then the parent's id.
        const QList<QByteArray> pola = stat.readAll().split(')').last().trimmed().split(' ');
        const QByteArray argumenty = polecenie.readAll();
        if (pola.value(1) == rodzic && pola.value(0) != "Z" && argumenty.contains("generate-pdf-wrapper.mjs") &&
            argumenty.contains("--batch"))
            wynik << pid.toLongLong();
    }
    return wynik;
}
#endif

// Pixels of the cell drawn in a strong red, as the user sees the cell.
int czerwonePiksele(DataGrid* g, int wiersz, int kolumna)
{
    QAbstractItemView* v = g->widok();
    const QModelIndex i = v->model()->index(g->model()->pozycjaWiersza(wiersz), kolumna);
    v->scrollTo(i);
    const QImage obraz = v->viewport()->grab(v->visualRect(i)).toImage();
    int n = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            n += c.red() - c.green() > 100 && c.red() - c.blue() > 100;
        }
    return n;
}

struct SalesFixture : test::MainWindowFixture
{
    test::WatchedBusyObserver obserwator;

    explicit SalesFixture(const QString& nazwaFolderu = S("okno kovrel"))
        : MainWindowFixture(5, 0, {}, {}, nazwaFolderu, true)
    {
    }
    ~SalesFixture() { ustawObserwatoraOczekiwania(nullptr); }

    // Run once the host has handed the invoices over, before the window starts.
    std::function<void()> poPrzekazaniu;

    ToSendTab* doWyslania() const { return znajdz<ToSendTab>(*okno, "kartaDoWyslania"); }
    // The checks of the list, which run off the window's thread, are in.
    bool sprawdzono() const
    {
        return QTest::qWaitFor([this] { return !doWyslania()->kontrolaTrwa(); }, 30000);
    }
    // The text of the column "Kontrola" for an invoice file.
    QString kontrola(const QString& plik) const
    {
        DataGrid* g = lista("dbgDoWysylu");
        for (int i = 0; i < g->wiersze().rowCount(); ++i)
            if (g->wiersze().text(i, S("InvoiceFN")) == plik)
                return g->tekstWyswietlany(i, g->indeksKolumny(S("kontrola")));
        return S("(brak wiersza)");
    }
    // The files the host was asked to send, in order.
    QStringList wysylaneGospodarzowi() const
    {
        QStringList wynik;
        for (const QStringList& z : obserwator.zadania)
            if (z.value(0) == protocol::zrob::wyslijfvdoksef)
                wynik << QFileInfo(z.value(1)).fileName();
        return wynik;
    }

    // "Przekaż wszystkie do KSeF", answering its question how many go with Yes (asked only when some can go).
    void przekazWszystkie()
    {
        prompter.setNextAnswer(PrzyciskTak);
        kliknij("bbPrzekazAllDoKsef");
        prompter.wyczyscOdpowiedzi();
    }

    // The host hands over n invoices of the company (their names with dopisek after the document's 25 characters)
    // and starts Kovrel, which has the company's certificate record when asked to; the window is up, on
    // "Do wysłania".
    bool uruchom(int n, bool certyfikat = true, const QByteArray& blad = {}, const QString& dopisek = {})
    {
        if (!folder.zainstalujSymulator() || !folder.zainstalujGenerator())
            return false;
        QByteArray kseffv;
        if (n > 0) {
            QProcess p;
            p.start(folder.plik(S("holmo.exe")), {S("--hand-over"), S("--nip"), kNip, S("--count"), QString::number(n),
                                                  S("--ksef-dir"), test::ksefDir()});
            if (!p.waitForFinished(30000) || p.exitCode() != 0)
                return false;
            const QList<QByteArray> nazwy = p.readAllStandardOutput().trimmed().split('\n');
            if (nazwy.size() != n)
                return false;
            for (const QByteArray& nazwa : nazwy) {
                QString plik = QString::fromUtf8(nazwa.trimmed());
                if (!dopisek.isEmpty()) {
                    const QString nowa = plik.left(25) + dopisek + plik.mid(25);
                    if (!QFile::rename(sesja().folderPrzekazane + plik, sesja().folderPrzekazane + nowa))
                        return false;
                    plik = nowa;
                }
                // The host writes its configuration file in the ANSI code page.
                kseffv += "<fv>" + platform::naAnsi(plik) + "</fv>";
            }
        }
        if (poPrzekazaniu)
            poPrzekazaniu();
        if (!blad.isEmpty())
            folder.zapisz(S("holmo-fault.txt"), blad);
        zapiszKonfiguracje(5, kseffv, "<ksefUs>2</ksefUs>");
        MainWindow& w = pokaz();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        obserwator.czytajOpcje = [this](const QString& k) { return dm->opcjeHolmo().czytajOpcje(k); };
        ustawObserwatoraOczekiwania(&obserwator);
        return !certyfikat || dodajCertyfikat();
    }

    // The buttons watched during the next action.
    void obserwujPrzyciski(std::initializer_list<const char*> nazwy)
    {
        obserwator.akcje.clear();
        obserwator.akcjaCzynna = false;
        for (const char* nazwa : nazwy)
            obserwator.akcje << znajdz<QPushButton>(*okno, nazwa);
    }

    DataGrid* lista(const char* nazwa) const { return znajdz<DataGrid>(*okno, nazwa); }
    QString biezacaKarta() const { return test::karty(*okno)->currentWidget()->objectName(); }

    // A column of a list, in the order the list shows its rows.
    QStringList kolumna(const char* nazwaListy, const char* pole) const
    {
        DataGrid* g = lista(nazwaListy);
        QStringList wynik;
        for (int i = 0; i < g->wiersze().rowCount(); ++i)
            wynik << g->wiersze().text(g->model()->wierszZrodlowy(i), S(pole));
        return wynik;
    }
    // A field of the row of an invoice file.
    QString pole(const char* nazwaListy, const QString& plik, const char* nazwaPola) const
    {
        const db::Rows& w = lista(nazwaListy)->wiersze();
        for (int i = 0; i < w.rowCount(); ++i)
            if (w.text(i, S("InvoiceFN")) == plik)
                return w.text(i, S(nazwaPola));
        return S("(brak wiersza)");
    }
    // Ticks the rows at the positions the list shows them in.
    void zaznacz(const char* nazwaListy, std::initializer_list<int> pozycje) const
    {
        DataGrid* g = lista(nazwaListy);
        for (int p : pozycje)
            g->zaznacz(g->model()->wierszZrodlowy(p));
    }
    void ustawBiezacy(const char* nazwaListy, int pozycja) const
    {
        DataGrid* g = lista(nazwaListy);
        g->ustawBiezacyWiersz(g->model()->wierszZrodlowy(pozycja));
    }

    // How a batch's summary names the invoice of a file: its number and buyer.
    QString nazwa(const char* nazwaListy, const QString& plik) const
    {
        QString n = pole(nazwaListy, plik, "nrfakt");
        if (n.isEmpty())
            n = plik;
        const QString kontrahent = pole(nazwaListy, plik, "nazwa");
        return kontrahent.isEmpty() ? n : n + S(", ") + kontrahent;
    }
    // Every message box so far, as "title: text".
    QStringList komunikaty() const
    {
        QStringList t;
        for (const auto& w : prompter.wywolania(S("komunikat")))
            t << w.tytul + S(": ") + w.tresc;
        return t;
    }
    // The names the sent files have once their invoices have KSeF numbers: file name, ".", number.
    QStringList nazwyWyslanych() const
    {
        QStringList n;
        const db::Rows& w = lista("dbgWyslane")->wiersze();
        for (int i = 0; i < w.rowCount(); ++i)
            n << w.text(i, S("InvoiceFN")) + S(".") + w.text(i, S("KsefNumber"));
        n.sort();
        return n;
    }

    QStringList pliki(const QString& wzgledny) const
    {
        return QDir(folder.plik(wzgledny)).entryList({S("*.xml*")}, QDir::Files, QDir::Name);
    }
    // The host runs of operation 4 so far.
    int akcjeGospodarza() const
    {
        int n = 0;
        for (const QStringList& w : folder.wywolaniaGospodarza())
            n += w.value(5) == u"4";
        return n;
    }
    bool jestOpcja(const QString& klucz) const
    {
        db::Database b;
        if (!b.open(folder.plik(S("holmodb")), {.create = false}))
            return true;
        auto r = b.query(S("select count(*) from opcje where op_opcja=:k"), {{S(":k"), klucz}});
        return !r || r->value(0, 0).toInt() > 0;
    }
    void sprawdzAkcjeCzynne() const
    {
        for (const char* nazwa : kAkcje)
            QVERIFY2(znajdz<QPushButton>(*okno, nazwa)->isEnabled(), nazwa);
    }
};

} // namespace

class TestSalesSide : public QObject
{
    Q_OBJECT

private slots:
    // Two of three invoices sent, in the list's order, while the window keeps its notice and drops the user's
    // input; their KSeF numbers fetched at once, so that their files move under them, and the batch summed up; then
    // their PDFs and UPO.
    void wysylkaNumeryIUpo()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(3), "simulator, generator or window not ready");
        const QString przekazane = sesja().folderPrzekazane;
        const QStringList nazwy = s.kolumna("dbgDoWysylu", "InvoiceFN");
        QCOMPARE(nazwy.size(), 3);

        // "Podgląd ": the PDF beside the handed-over file, under the file's name.
        s.ustawBiezacy("dbgDoWysylu", 0);
        s.kliknij("bbPodgDolWysylu");
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("pokazPdf"))[0].tytul, S("faktura ") + nazwy[0]);
        QCOMPARE(s.prompter.wywolania(S("pokazPdf"))[0].tresc, przekazane + nazwy[0] + S(".pdf"));
        QVERIFY(s.folder.czytaj(S("FA_VAT/przekazane/") + nazwy[0] + S(".pdf")).startsWith("%PDF-"));

        s.zaznacz("dbgDoWysylu", {2, 0});
        s.obserwujPrzyciski({"bbPrzekazAllDoKsef", "bbPrzekazDoKsef", "bbPodgDolWysylu"});
        s.obserwator.klucze = {protocol::klucz::zrob, protocol::klucz::fnwyslijfvxml};
        // A double click on the header during the batch would ask about the database's encryption.
        s.obserwator.wPierwszymOczekiwaniu = [&s] {
            QTimer::singleShot(0, s.okno.get(),
                               [&s] { QTest::mouseDClick(znajdz<QLabel>(*s.okno, "lbTytul"), Qt::LeftButton); });
        };
        s.kliknij("bbPrzekazDoKsef");

        const QString wyslij = protocol::zrob::wyslijfvdoksef;
        QCOMPARE(s.obserwator.zadania,
                 (QList<QStringList>{{wyslij, przekazane + nazwy[0]}, {wyslij, przekazane + nazwy[2]}}));
        // Two sends, then the numbers once, as "Pobierz numery KSeF" asks for them.
        QCOMPARE(s.akcjeGospodarza(), 3);
        QCOMPARE(s.folder.wywolaniaGospodarza().size(), 3);
        QVERIFY(s.obserwator.napisy.contains(S("Wysyłanie faktury 1 z 2…")));
        QVERIFY(s.obserwator.napisy.contains(S("Wysyłanie faktury 2 z 2…")));
        QVERIFY(!s.obserwator.akcjaCzynna);
        s.sprawdzAkcjeCzynne();
        QVERIFY(s.prompter.wywolania(S("pytanie")).isEmpty());
        QVERIFY(!s.jestOpcja(protocol::klucz::zrob));
        QVERIFY(!s.jestOpcja(protocol::klucz::fnwyslijfvxml));
        const QStringList numery = s.kolumna("dbgWyslane", "KsefNumber");
        QCOMPARE(numery.size(), 2);
        QVERIFY(!numery.contains(QString()));
        // Numbered before they moved: under their names and numbers. The preview made while the first waited has
        // gone with it.
        QCOMPARE(s.pliki(S("FA_VAT/wyslane")), s.nazwyWyslanych());
        QCOMPARE(s.pliki(S("FA_VAT/przekazane")), QStringList{nazwy[1]});
        QCOMPARE(s.kolumna("dbgDoWysylu", "InvoiceFN"), QStringList{nazwy[1]});
        QCOMPARE(s.lista("dbgDoWysylu")->liczbaZaznaczonych(), 0);
        QCOMPARE(s.biezacaKarta(), S("kartaWyslane"));
        QCOMPARE(s.komunikaty(),
                 QStringList{S("INFORMACJA: Wysłano 2 z 2 faktur.\rNumery KSeF pobrano dla 2 z 2 faktur wysłanych.")});

        // Asked again, the host has nothing more to number: the user is told so.
        s.prompter.wyczysc();
        s.kliknij("bbPobierzNrKsef");
        QCOMPARE(s.akcjeGospodarza(), 4);
        QCOMPARE(s.kolumna("dbgWyslane", "KsefNumber"), numery);
        QCOMPARE(s.dm->opcjeHolmo().czytajOpcje(protocol::klucz::zrob), protocol::zrob::pobierznryksefwysl);
        QCOMPARE(s.komunikaty(), QStringList{S("INFORMACJA: Wszystkie wysłane faktury mają numery KSeF.")});

        // "Podgląd faktury" finds the file under its name and number.
        s.prompter.wyczysc();
        const QStringList wyslane = s.kolumna("dbgWyslane", "InvoiceFN");
        s.ustawBiezacy("dbgWyslane", 0);
        s.kliknij("bbPodglWyslane");
        QVERIFY(s.prompter.wywolania(S("komunikat")).isEmpty());
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).last().tytul, S("faktura ") + numery[0]);
        QVERIFY(
            s.folder.czytaj(S("FA_VAT/wyslane/") + wyslane[0] + S(".") + numery[0] + S(".pdf")).startsWith("%PDF-"));

        // UPO of the first; then of both, where only the second is fetched.
        s.obserwator.zadania.clear();
        s.obserwator.klucze = {protocol::klucz::zrob, protocol::klucz::pobierzupoxml,
                               protocol::klucz::pobierzupoxmlsesja, protocol::klucz::fnpobierzupofvxml};
        const QStringList sesje = s.kolumna("dbgWyslane", "SessionReferenceNumber");
        const QString upo0 = sesja().folderUpo + wyslane[0] + S(".") + numery[0] + S(".upo");
        s.zaznacz("dbgWyslane", {0});
        s.obserwujPrzyciski({"bbPobierzNrKsef", "pPobierzUPOwyslanych", "bbPodgladUpo", "bbPodglWyslane"});
        s.kliknij("pPobierzUPOwyslanych");
        QCOMPARE(s.akcjeGospodarza(), 5);
        QCOMPARE(s.obserwator.zadania,
                 (QList<QStringList>{{protocol::zrob::pobierzupoxml, numery[0], sesje[0], upo0}}));
        QVERIFY(s.obserwator.napisy.contains(S("Pobieranie UPO 1 z 1…")));
        QCOMPARE(test::schemaErrors(upo0, S("schemas/UPO/upo-v4-3.xsd")), QString());
        QVERIFY(test::readFile(upo0 + S(".pdf")).startsWith("%PDF-"));
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(protocol::klucz::upofaktury), upo0);
        QCOMPARE(s.lista("dbgWyslane")->liczbaZaznaczonych(), 0);
        QCOMPARE(s.pole("dbgWyslane", wyslane[0], "jestupo"), S("1"));
        QVERIFY(s.pole("dbgWyslane", wyslane[1], "jestupo") != u"1");
        QCOMPARE(s.komunikaty(), QStringList{S("INFORMACJA: Pobrano UPO dla 1 z 1 faktury.")});

        s.prompter.wyczysc();
        s.zaznacz("dbgWyslane", {0, 1});
        s.kliknij("pPobierzUPOwyslanych");
        QCOMPARE(s.akcjeGospodarza(), 6);
        QCOMPARE(s.obserwator.zadania.size(), 2);
        QVERIFY(!s.obserwator.akcjaCzynna);
        const QString nr1 = s.pole("dbgWyslane", wyslane[1], "KsefNumber");
        QCOMPARE(s.obserwator.zadania.last().value(1), nr1);
        QCOMPARE(s.pole("dbgWyslane", wyslane[1], "jestupo"), S("1"));
        // The skipped invoice with its date and KSeF number: no two rows read the same.
        QCOMPARE(s.komunikaty(), QStringList{S("INFORMACJA: Pobrano UPO dla 1 z 1 faktury.\r\rPominięto (UPO pobrane "
                                               "wcześniej):\r- ") +
                                             s.nazwa("dbgWyslane", wyslane[0]) + S(", ") +
                                             s.pole("dbgWyslane", wyslane[0], "datawyst") + S(", nr KSeF ") +
                                             s.pole("dbgWyslane", wyslane[0], "KsefNumber")});
        s.sprawdzAkcjeCzynne();

        // Nothing ticked, or only invoices with their receipts: the user is told why nothing happens.
        s.prompter.wyczysc();
        s.kliknij("pPobierzUPOwyslanych");
        s.zaznacz("dbgWyslane", {1});
        s.kliknij("pPobierzUPOwyslanych");
        QCOMPARE(s.akcjeGospodarza(), 6);
        QCOMPARE(s.komunikaty(),
                 (QStringList{S("OSTRZEŻENIE: UWAGA!\rNie zaznaczono żadnej faktury.\rZaznacz w kolumnie \"Sel.\" "
                                "faktury, których UPO chcesz pobrać."),
                              S("OSTRZEŻENIE: UWAGA!\rZaznaczona faktura ma już pobrane UPO.")}));
        // Of several, in the plural.
        s.prompter.wyczysc();
        s.zaznacz("dbgWyslane", {0, 1});
        s.kliknij("pPobierzUPOwyslanych");
        QCOMPARE(s.komunikaty(), QStringList{S("OSTRZEŻENIE: UWAGA!\rZaznaczone faktury mają już pobrane UPO.")});

        s.prompter.wyczysc();
        s.ustawBiezacy("dbgWyslane", s.kolumna("dbgWyslane", "InvoiceFN").indexOf(wyslane[1]));
        s.kliknij("bbPodgladUpo");
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).last().tytul, S("UPO faktury ") + nr1);
        QVERIFY(s.prompter.wywolania(S("komunikat")).isEmpty());
    }

    // The host changed a handed-over file after its preview, and the generator refuses the new one: no PDF is
    // shown, the old one beside the file, which is not the file's any more, is gone, and the user is told which file
    // and why, in the generator's words. Every preview goes through the one generator of the session, which starts
    // in the background with the window and ends with it.
    void podgladZmienionegoPliku()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(1), "simulator, generator or window not ready");
#ifdef Q_OS_LINUX
        const QList<qint64> generator = generatoryPdf();
        QCOMPARE(generator.size(), 1);
#endif
        const QString nazwa = s.kolumna("dbgDoWysylu", "InvoiceFN").value(0);
        const QString pdf = sesja().folderPrzekazane + nazwa + S(".pdf");
        s.ustawBiezacy("dbgDoWysylu", 0);
        s.kliknij("bbPodgDolWysylu");
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 1);
        QVERIFY(QFile::exists(pdf));

        s.folder.zapisz(S("FA_VAT/przekazane/") + nazwa, "<Faktura><Fa></Faktura>");
        s.kliknij("bbPodgDolWysylu");
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 1);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(s.prompter.wywolania().size(), 2);
        const QStringList komunikaty = s.komunikaty();
        QCOMPARE(komunikaty.size(), 1);
        const QString poczatek = S("OSTRZEŻENIE: UWAGA!\rNie można przygotować podglądu pliku %1: plik \"%2\" nie "
                                   "jest poprawnym XML (wiersz ")
                                     .arg(nazwa, sesja().folderPrzekazane + nazwa);
        QVERIFY2(komunikaty[0].startsWith(poczatek), qPrintable(komunikaty[0]));
        QVERIFY2(komunikaty[0].endsWith(S(".\rDziałanie przerwane.")), qPrintable(komunikaty[0]));
        QVERIFY2(!komunikaty[0].contains(S("..")), qPrintable(komunikaty[0]));
#ifdef Q_OS_LINUX
        QCOMPARE(generatoryPdf(), generator);
        s.okno.reset();
        QVERIFY(generatoryPdf().isEmpty());
#endif
    }

    // A sent invoice and its UPO whose files the generator refuses: "Podgląd faktury" and "Podgląd UPO" say which
    // file and why instead of doing nothing.
    void podgladyWyslanychOdmowione()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(1), "simulator, generator or window not ready");
        s.przekazWszystkie();
        s.zaznacz("dbgWyslane", {0});
        s.kliknij("pPobierzUPOwyslanych");
        const QString plik = s.kolumna("dbgWyslane", "InvoiceFN").value(0);
        const QString nr = s.kolumna("dbgWyslane", "KsefNumber").value(0);
        QVERIFY(!nr.isEmpty());
        const QString wyslany = plik + S(".") + nr;
        const QString upo = wyslany + S(".upo");
        QVERIFY(QFile::exists(sesja().folderUpo + upo));
        s.folder.zapisz(S("FA_VAT/wyslane/") + wyslany, "<Faktura><Fa></Faktura>");
        s.folder.zapisz(S("FA_VAT/upo/") + upo, "to nie jest XML");
        QFile::remove(sesja().folderUpo + upo + S(".pdf"));

        s.prompter.wyczysc();
        s.ustawBiezacy("dbgWyslane", 0);
        s.kliknij("bbPodglWyslane");
        s.kliknij("bbPodgladUpo");
        QVERIFY(s.prompter.wywolania(S("pokazPdf")).isEmpty());
        const QStringList komunikaty = s.komunikaty();
        QCOMPARE(komunikaty.size(), 2);
        QVERIFY2(komunikaty[0].startsWith(S("OSTRZEŻENIE: UWAGA!\rNie można przygotować podglądu pliku %1: plik \"%2\"")
                                              .arg(wyslany, sesja().folderWyslane + wyslany)),
                 qPrintable(komunikaty[0]));
        QVERIFY2(komunikaty[1].startsWith(S("OSTRZEŻENIE: UWAGA!\rNie można przygotować podglądu pliku %1: plik \"%2\"")
                                              .arg(upo, sesja().folderUpo + upo)),
                 qPrintable(komunikaty[1]));
        for (const QString& k : komunikaty)
            QVERIFY2(k.endsWith(S(".\rDziałanie przerwane.")), qPrintable(k));
    }

    // With the setting off, a batch leaves the numbers to "Pobierz numery KSeF": the files move under their plain
    // names, and the numbers come with the button, which sums up what it got.
    void wysylkaBezPobieraniaNumerow()
    {
        SalesFixture s;
        s.folder.zapisz(S("kovrel-ustawienia.ini"), "numeryPoWysylce=0\n");
        auto u = Settings::wczytaj(s.folder.plik(S("kovrel-ustawienia.ini")));
        QVERIFY(u && !u->numeryPoWysylce);
        ustawienia().numeryPoWysylce = false;
        QVERIFY2(s.uruchom(2), "simulator, generator or window not ready");
        const QStringList nazwy = s.kolumna("dbgDoWysylu", "InvoiceFN");
        s.przekazWszystkie();
        ustawienia().numeryPoWysylce = true;
        QCOMPARE(s.akcjeGospodarza(), 2);
        QCOMPARE(s.kolumna("dbgWyslane", "KsefNumber"), (QStringList{QString(), QString()}));
        QStringList posortowane = nazwy;
        posortowane.sort();
        QCOMPARE(s.pliki(S("FA_VAT/wyslane")), posortowane);
        QCOMPARE(s.komunikaty(), QStringList{S("INFORMACJA: Wysłano 2 z 2 faktur.")});

        s.prompter.wyczysc();
        s.kliknij("bbPobierzNrKsef");
        QCOMPARE(s.akcjeGospodarza(), 3);
        QVERIFY(!s.kolumna("dbgWyslane", "KsefNumber").contains(QString()));
        QCOMPARE(s.komunikaty(), QStringList{S("INFORMACJA: Numery KSeF pobrano dla 2 z 2 faktur.")});
        // The files keep the names they moved under; they are found by those.
        QCOMPARE(s.pliki(S("FA_VAT/wyslane")), posortowane);
        s.ustawBiezacy("dbgWyslane", 0);
        s.kliknij("bbPodglWyslane");
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 1);
    }

    // Blanks, quotes and Polish letters in the program folder's name and in the handed-over files' names: every
    // road of the sales side works, and the host gets its arguments one by one.
    void nazwyZeZnakami()
    {
        SalesFixture s(S("Kovrel 'ą' \"ł\" ż"));
        const QString dopisek = S(" ąćęłńóśźż 'a' \"b\"");
        QVERIFY2(s.uruchom(2, true, {}, dopisek), "simulator, generator or window not ready");
        const QStringList nazwy = s.kolumna("dbgDoWysylu", "InvoiceFN");
        QCOMPARE(nazwy.size(), 2);
        for (const QString& n : nazwy)
            QVERIFY2(n.contains(dopisek), qPrintable(n));
        s.ustawBiezacy("dbgDoWysylu", 0);
        s.kliknij("bbPodgDolWysylu");
        QVERIFY(s.folder.czytaj(S("FA_VAT/przekazane/") + nazwy[0] + S(".pdf")).startsWith("%PDF-"));

        s.przekazWszystkie();
        QCOMPARE(s.kolumna("dbgDoWysylu", "InvoiceFN"), QStringList());
        s.kliknij("bbPobierzNrKsef");
        const QStringList wyslane = s.kolumna("dbgWyslane", "InvoiceFN");
        const QStringList numery = s.kolumna("dbgWyslane", "KsefNumber");
        QCOMPARE(wyslane.size(), 2);
        QVERIFY(!numery.contains(QString()));
        s.zaznacz("dbgWyslane", {0, 1});
        s.kliknij("pPobierzUPOwyslanych");
        for (int i = 0; i < 2; ++i) {
            const QString upo = sesja().folderUpo + wyslane[i] + S(".") + numery[i] + S(".upo");
            QCOMPARE(test::schemaErrors(upo, S("schemas/UPO/upo-v4-3.xsd")), QString());
            QVERIFY(test::readFile(upo + S(".pdf")).startsWith("%PDF-"));
        }
        s.ustawBiezacy("dbgWyslane", 0);
        s.kliknij("bbPodgladUpo");
        s.kliknij("bbPodglWyslane");
        znajdz<QCheckBox>(*s.okno, "cbWyslanePodglXml")->click();
        emit s.lista("dbgWyslane")->klikniecieKomorki(0, 2);
        QVERIFY(!znajdz<XmlView>(*s.okno, "podgladWyslane")->pokazujeBrakPliku());
        // Only the summaries of the batches, all of them good news.
        for (const QString& k : s.komunikaty())
            QVERIFY2(k.startsWith(S("INFORMACJA: ")), qPrintable(k));
        QCOMPARE(s.komunikaty().size(), 3);
        QVERIFY(s.prompter.wywolania(S("blad")).isEmpty());
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 3);
        // Every host run: the launch code, five items and the key's password, each whole.
        const auto uruchomienia = s.folder.wywolaniaGospodarza();
        QCOMPARE(uruchomienia.size(), 6);
        for (const QStringList& w : uruchomienia)
            QCOMPARE(w, (QStringList{S("pQr5310"), S("0"), kNip, S("18"), S("2"), S("4"),
                                     test::MainWindowFixture::kHasloCertyfikatu}));
    }

    // A batch ends with one summary of what came of it: how many were sent (and numbered), then each invoice that
    // was not, with the host's reason; it ends on "Wysłane" only when KSeF accepted something, and the tab's
    // buttons are usable again. What the host did not accept stays to be sent, with its file and its reason in
    // sight; nothing accepted is left behind or lost.
    void partiaKonczySiePodsumowaniem_data()
    {
        QTest::addColumn<int>("ile");
        QTest::addColumn<bool>("certyfikat");
        QTest::addColumn<QByteArray>("blad");
        QTest::addColumn<int>("uruchomienia");
        QTest::addColumn<int>("ostrzezenia");       // the runner's, before the summary
        QTest::addColumn<QList<int>>("niewyslane"); // positions in the list, which is also the order of sending
        QTest::addColumn<QString>("powod");
        const QString odmowa = S("Przetwarzanie anulowane z powodu błędu sesji. (kod 405)");
        QTest::newRow("wszystkie przyjęte") << 2 << true << QByteArray() << 3 << 0 << QList<int>{} << QString();
        QTest::newRow("wszystkie odrzucone")
            << 2 << true << QByteArray("refuse-send") << 2 << 0 << QList<int>{0, 1} << odmowa;
        QTest::newRow("odrzucona jedna") << 2 << true << QByteArray("refuse-send at 2") << 3 << 0 << QList<int>{1}
                                         << odmowa;
        QTest::newRow("brak certyfikatu")
            << 2 << false << QByteArray() << 0 << 2 << QList<int>{0, 1} << S("brak certyfikatu uwierzytelniającego.");
        QTest::newRow("awaria gospodarza w połowie") << 3 << true << QByteArray("crash at 2") << 4 << 0 << QList<int>{1}
                                                     << S("program Holmo przerwał działanie (awaria) bez odpowiedzi.");
        QTest::newRow("gospodarz kończy bez wyniku") << 3 << true << QByteArray("exit at 2") << 4 << 0 << QList<int>{1}
                                                     << S("program Holmo zakończył działanie bez odpowiedzi.");
    }
    void partiaKonczySiePodsumowaniem()
    {
        QFETCH(int, ile);
        QFETCH(bool, certyfikat);
        QFETCH(QByteArray, blad);
        QFETCH(int, uruchomienia);
        QFETCH(int, ostrzezenia);
        QFETCH(QList<int>, niewyslane);
        QFETCH(QString, powod);
        SalesFixture s;
        QVERIFY2(s.uruchom(ile, certyfikat, blad), "simulator, generator or window not ready");
        const QStringList nazwy = s.kolumna("dbgDoWysylu", "InvoiceFN");
        QStringList etykiety;
        for (const QString& n : nazwy)
            etykiety << s.nazwa("dbgDoWysylu", n);
        s.przekazWszystkie();

        QCOMPARE(s.akcjeGospodarza(), uruchomienia);
        const QStringList komunikaty = s.komunikaty();
        QCOMPARE(komunikaty.size(), ostrzezenia + 1);
        for (int i = 0; i < ostrzezenia; ++i)
            QCOMPARE(komunikaty[i], S("OSTRZEŻENIE: ") + kBrakCertyfikatu);
        const int wyslano = ile - int(niewyslane.size());
        QString podsumowanie = (niewyslane.isEmpty() ? S("INFORMACJA: ") : S("OSTRZEŻENIE: ")) +
                               S("Wysłano %1 z %2 faktur.").arg(wyslano).arg(ile);
        if (wyslano > 0)
            podsumowanie += S("\rNumery KSeF pobrano dla %1 z %1 %2 wysłanych.")
                                .arg(wyslano)
                                .arg(wyslano == 1 ? S("faktury") : S("faktur"));
        if (!niewyslane.isEmpty())
            podsumowanie += S("\r\rNie wysłano:");
        QStringList zostaly;
        for (int i : niewyslane) {
            zostaly << nazwy[i];
            podsumowanie += S("\r- ") + etykiety[i] + S(": ") + powod;
        }
        QCOMPARE(komunikaty.last(), podsumowanie);

        QStringList wyslane = nazwy;
        for (const QString& n : std::as_const(zostaly))
            wyslane.removeOne(n);
        QCOMPARE(s.kolumna("dbgDoWysylu", "InvoiceFN"), zostaly);
        QStringList wWyslanych = s.kolumna("dbgWyslane", "InvoiceFN");
        wWyslanych.sort();
        wyslane.sort();
        QCOMPARE(wWyslanych, wyslane);
        QVERIFY(!s.kolumna("dbgWyslane", "KsefNumber").contains(QString()));
        zostaly.sort();
        QCOMPARE(s.pliki(S("FA_VAT/przekazane")), zostaly);
        QCOMPARE(s.pliki(S("FA_VAT/wyslane")), s.nazwyWyslanych());
        QCOMPARE(s.biezacaKarta(), wyslano > 0 ? S("kartaWyslane") : S("kartaDoWyslania"));
        s.sprawdzAkcjeCzynne();
        QCOMPARE(s.lista("dbgDoWysylu")->liczbaZaznaczonych(), 0);
        QCOMPARE(s.sprawdzBaze(), QString());
        // A refusal reads so on "Do wysłania": the status in red with the reason up to its code, the whole reason
        // in the tooltip.
        DataGrid* doWysylu = s.lista("dbgDoWysylu");
        const int status = doWysylu->indeksKolumny(S("opis"));
        for (int i = 0; i < doWysylu->wiersze().rowCount(); ++i) {
            const QString opis = doWysylu->wiersze().text(i, S("opis"));
            if (blad.startsWith("refuse-send")) {
                QCOMPARE(doWysylu->tekstWyswietlany(i, status), S("Odrzucona: ") + powod);
                QCOMPARE(doWysylu->model()
                             ->index(doWysylu->model()->pozycjaWiersza(i), status)
                             .data(Qt::ToolTipRole)
                             .toString(),
                         opis);
            } else {
                QCOMPARE(doWysylu->tekstWyswietlany(i, status), QString());
            }
        }
        if (blad.startsWith("refuse-send")) {
            test::karty(*s.okno)->setCurrentWidget(znajdz<QWidget>(*s.okno, "kartaDoWyslania"));
            s.ustawBiezacy("dbgDoWysylu", int(zostaly.size()) - 1);
            s.okno->resize(1400, 700);
            QVERIFY(s.okno->grab().save(test::artifactsDir() + S("/do-wyslania-odrzucona-") +
                                        QString::number(niewyslane.size()) + S(".png")));
            // Off the cursor row, as the user sees it among the others.
            doWysylu->widok()->selectionModel()->clear();
            QVERIFY(czerwonePiksele(doWysylu, doWysylu->model()->wierszZrodlowy(0), status) > 0);
        }

        // Nothing lost: once the host works (and the certificate is there), the next batch sends what was left.
        if (zostaly.isEmpty())
            return;
        QFile::remove(s.folder.plik(S("holmo-fault.txt")));
        if (!certyfikat)
            QVERIFY(s.dodajCertyfikat());
        s.prompter.wyczysc();
        s.przekazWszystkie();
        QVERIFY(s.kolumna("dbgDoWysylu", "InvoiceFN").isEmpty());
        QVERIFY(s.pliki(S("FA_VAT/przekazane")).isEmpty());
        QCOMPARE(s.pliki(S("FA_VAT/wyslane")), s.nazwyWyslanych());
        QCOMPARE(s.pliki(S("FA_VAT/wyslane")).size(), ile);
        QCOMPARE(s.komunikaty().size(), 1);
        QVERIFY(s.komunikaty()[0].startsWith(S("INFORMACJA: Wysłano ")));
    }

    // Nothing to send, or nothing ticked: the user is told why nothing happens, and the host is not run.
    void wysylkaBezZaznaczenia()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(1), "simulator, generator or window not ready");
        s.kliknij("bbPrzekazDoKsef");
        QCOMPARE(s.akcjeGospodarza(), 0);
        QCOMPARE(s.biezacaKarta(), S("kartaDoWyslania"));
        QCOMPARE(s.komunikaty(),
                 QStringList{S("OSTRZEŻENIE: UWAGA!\rNie zaznaczono żadnej faktury do wysłania.\rZaznacz faktury w "
                               "kolumnie \"Sel.\" (spacja, kliknięcie) albo użyj przycisku \"Przekaż wszystkie do "
                               "KSeF\".")});
        s.przekazWszystkie();
        s.prompter.wyczysc();
        s.przekazWszystkie();
        QCOMPARE(s.akcjeGospodarza(), 2);
        QCOMPARE(s.komunikaty(), QStringList{S("OSTRZEŻENIE: UWAGA!\rBrak faktur do wysłania.")});
    }

    // The host lists a refused invoice again at the next start (its configuration file names the same files at every
    // start): unchanged, it still reads "Odrzucona: …" with the host's reason; once the host hands it over changed,
    // the reason is gone, as it is of the earlier file.
    void odrzuconaPoRestarcie()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(2, true, "refuse-send at 1"), "simulator, generator or window not ready");
        const QString odrzucona = s.kolumna("dbgDoWysylu", "InvoiceFN").value(0);
        s.przekazWszystkie();
        const QString powod = s.pole("dbgDoWysylu", odrzucona, "opis");
        QVERIFY2(powod.contains(S("(kod 405)")), qPrintable(powod));
        auto status = [&] {
            DataGrid* l = s.lista("dbgDoWysylu");
            const db::Rows& w = l->wiersze();
            for (int i = 0; i < w.rowCount(); ++i)
                if (w.text(i, S("InvoiceFN")) == odrzucona)
                    return l->tekstWyswietlany(i, l->indeksKolumny(S("opis")));
            return S("(brak wiersza)");
        };
        const QString przed = status();
        QVERIFY2(przed.startsWith(S("Odrzucona: ")), qPrintable(przed));

        auto restart = [&] {
            s.okno.reset();
            s.dm = std::make_unique<DataModule>();
            s.pokaz();
        };
        restart();
        QCOMPARE(s.pole("dbgDoWysylu", odrzucona, "opis"), powod);
        QCOMPARE(status(), przed);

        // Changed by the host: a new file, without the earlier reason.
        QByteArray tresc = s.folder.czytaj(S("FA_VAT/przekazane/") + odrzucona);
        tresc.replace("</Faktura>", "<!-- poprawiona --></Faktura>");
        s.folder.zapisz(S("FA_VAT/przekazane/") + odrzucona, tresc);
        restart();
        QCOMPARE(s.pole("dbgDoWysylu", odrzucona, "opis"), QString());
        QCOMPARE(status(), QString());
        // And unchanged once more after that: there is nothing to give back.
        restart();
        QCOMPARE(status(), QString());
    }

    // Two sent invoices alike in number, buyer and date (a document handed over again under another name and sent
    // again) are told apart in the UPO summary by their KSeF numbers.
    void upoPodsumowanieRozroznia()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(2), "simulator, generator or window not ready");
        s.przekazWszystkie();
        s.kliknij("bbPobierzNrKsef");
        const QString pierwsza = s.kolumna("dbgWyslane", "InvoiceFN").value(0);
        db::Database b;
        QVERIFY(b.open(s.folder.plik(S("holmodb"))));
        QVERIFY(b.exec(S("update fakturywysyl set jestupo=1 where InvoiceFN=:f"), {{S(":f"), pierwsza}}));
        QVERIFY(
            b.exec(S("insert into fakturywysyl select * from fakturywysyl where InvoiceFN=:f"), {{S(":f"), pierwsza}}));
        QVERIFY(b.exec(S("update fakturywysyl set InvoiceFN='FksefFA1800001001000000099.xml', KsefNumber='"
                         "5261040828-20261231-0000000000AA-11' where rowid=(select max(rowid) from fakturywysyl)")));
        znajdz<SentTab>(*s.okno, "kartaWyslane")->odswiezListe();
        QCOMPARE(s.lista("dbgWyslane")->wiersze().rowCount(), 3);
        s.prompter.wyczysc();
        s.zaznacz("dbgWyslane", {0, 1, 2});
        s.kliknij("pPobierzUPOwyslanych");
        const QStringList linie = s.prompter.wywolania(S("komunikat")).value(0).tresc.split(QLatin1Char('\r'));
        const qsizetype naglowek = linie.indexOf(S("Pominięto (UPO pobrane wcześniej):"));
        QVERIFY2(naglowek > 0 && linie.size() == naglowek + 3, qPrintable(linie.join(S(" | "))));
        const QString a = linie[naglowek + 1], c = linie[naglowek + 2];
        QVERIFY2(a != c, qPrintable(a));
        QCOMPARE(a.section(S(", nr KSeF "), 0, 0), c.section(S(", nr KSeF "), 0, 0));
        QVERIFY2(a.contains(s.pole("dbgWyslane", pierwsza, "KsefNumber")) ||
                     c.contains(s.pole("dbgWyslane", pierwsza, "KsefNumber")),
                 qPrintable(a + S(" | ") + c));
        QVERIFY(a.contains(S("0000000000AA-11")) || c.contains(S("0000000000AA-11")));
    }

    // The host breaks off while fetching one receipt of three: that invoice is not marked and has no receipt or PDF,
    // the own option does not take another invoice's answer, and fetching again completes it.
    void upoGospodarzZawodzi_data()
    {
        QTest::addColumn<QByteArray>("blad");
        QTest::addColumn<int>("ktora"); // the position in the list of the invoice whose run fails
        QTest::addColumn<QString>("powod");
        QTest::newRow("awaria przy ostatniej")
            << QByteArray("crash") << 2 << S("program Holmo przerwał działanie (awaria) bez odpowiedzi.");
        QTest::newRow("koniec bez wyniku w środku")
            << QByteArray("exit") << 1 << S("program Holmo nie zapisał pliku UPO.");
    }
    void upoGospodarzZawodzi()
    {
        QFETCH(QByteArray, blad);
        QFETCH(int, ktora);
        QFETCH(QString, powod);
        SalesFixture s;
        QVERIFY2(s.uruchom(3), "simulator, generator or window not ready");
        s.przekazWszystkie();
        s.kliknij("bbPobierzNrKsef");
        const QStringList pliki = s.kolumna("dbgWyslane", "InvoiceFN");
        const QStringList numery = s.kolumna("dbgWyslane", "KsefNumber");
        QCOMPARE(pliki.size(), 3);
        QVERIFY(!numery.contains(QString()));
        auto upo = [&](int i) -> QString { return sesja().folderUpo + pliki[i] + S(".") + numery[i] + S(".upo"); };
        // The runs so far were logged; the receipts are fetched in the list's order.
        const int run = int(s.folder.wywolaniaGospodarza().size()) + 1 + ktora;
        s.folder.zapisz(S("holmo-fault.txt"), blad + " at " + QByteArray::number(run) + '\n');
        s.zaznacz("dbgWyslane", {0, 1, 2});
        s.prompter.wyczysc();
        s.kliknij("pPobierzUPOwyslanych");

        QCOMPARE(s.akcjeGospodarza(), 3 + 1 + 1 + 3);
        QCOMPARE(s.komunikaty(), QStringList{S("OSTRZEŻENIE: Pobrano UPO dla 2 z 3 faktur.\r\rNie pobrano UPO:\r- ") +
                                             s.nazwa("dbgWyslane", pliki[ktora]) + S(", ") +
                                             s.pole("dbgWyslane", pliki[ktora], "datawyst") + S(", nr KSeF ") +
                                             numery[ktora] + S(": ") + powod});
        for (int i = 0; i < 3; ++i) {
            const bool jest = i != ktora;
            QCOMPARE(s.pole("dbgWyslane", pliki[i], "jestupo") == u"1", jest);
            QCOMPARE(QFile::exists(upo(i)), jest);
            QCOMPARE(QFile::exists(upo(i) + S(".pdf")), jest);
        }
        const int ostatnia = ktora == 2 ? -1 : 2;
        QCOMPARE(s.dm->opcjeWlasne().czytajOpcje(protocol::klucz::upofaktury),
                 ostatnia < 0 ? QString() : upo(ostatnia));
        s.sprawdzAkcjeCzynne();
        QCOMPARE(s.sprawdzBaze(), QString());

        QFile::remove(s.folder.plik(S("holmo-fault.txt")));
        s.zaznacz("dbgWyslane", {0, 1, 2});
        s.kliknij("pPobierzUPOwyslanych");
        QCOMPARE(s.akcjeGospodarza(), 3 + 1 + 1 + 3 + 1);
        QCOMPARE(s.pole("dbgWyslane", pliki[ktora], "jestupo"), S("1"));
        QVERIFY(test::readFile(upo(ktora) + S(".pdf")).startsWith("%PDF-"));
    }

    // A folder the host provides is missing: no file is lost or left in part, the user is told, and once the folder
    // is there the same action completes.
    void brakFolderuGospodarza_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("wysłane") << QByteArray("wyslane");
        QTest::newRow("UPO") << QByteArray("upo");
    }
    void brakFolderuGospodarza()
    {
        QFETCH(QByteArray, folder);
        const bool wyslane = folder == "wyslane";
        SalesFixture s;
        QVERIFY2(s.uruchom(2), "simulator, generator or window not ready");
        const QString sciezka = s.folder.plik(S("FA_VAT/") + QString::fromLatin1(folder));
        if (!wyslane) {
            s.przekazWszystkie();
            s.kliknij("bbPobierzNrKsef");
        }
        QVERIFY(QDir(sciezka).removeRecursively());
        s.prompter.wyczysc();
        if (wyslane) {
            s.przekazWszystkie();
            QCOMPARE(s.akcjeGospodarza(), 3);
            QCOMPARE(s.lista("dbgWyslane")->wiersze().rowCount(), 2); // accepted; the files wait
        } else {
            s.zaznacz("dbgWyslane", {0, 1});
            s.kliknij("pPobierzUPOwyslanych");
            QCOMPARE(s.akcjeGospodarza(), 4); // no run for the receipts
            QCOMPARE(s.kolumna("dbgWyslane", "jestupo"), (QStringList{QString(), QString()}));
        }
        // The folder's warning; after a send, the batch's summary too.
        const auto komunikaty = s.prompter.wywolania(S("komunikat"));
        QCOMPARE(komunikaty.size(), wyslane ? 2 : 1);
        QVERIFY2(komunikaty[0].tresc.contains(QDir::toNativeSeparators(sciezka)), qPrintable(komunikaty[0].tresc));
        QCOMPARE(s.pliki(S("FA_VAT/przekazane")).size(), wyslane ? 2 : 0);
        QVERIFY(!QFileInfo::exists(sciezka));
        s.sprawdzAkcjeCzynne();
        QCOMPARE(s.sprawdzBaze(), QString());

        QVERIFY(QDir().mkpath(sciezka));
        s.prompter.wyczysc();
        if (wyslane) {
            s.przekazWszystkie(); // nothing left to send, which is told; the files of the accepted ones move
            QCOMPARE(s.pliki(S("FA_VAT/wyslane")), s.nazwyWyslanych());
            QVERIFY(s.pliki(S("FA_VAT/przekazane")).isEmpty());
            QCOMPARE(s.komunikaty(), QStringList{S("OSTRZEŻENIE: UWAGA!\rBrak faktur do wysłania.")});
        } else {
            s.zaznacz("dbgWyslane", {0, 1});
            s.kliknij("pPobierzUPOwyslanych");
            QCOMPARE(s.kolumna("dbgWyslane", "jestupo"), (QStringList{S("1"), S("1")}));
            QCOMPARE(s.komunikaty(), QStringList{S("INFORMACJA: Pobrano UPO dla 2 z 2 faktur.")});
        }
    }

    // The host's database held by another program longer than Kovrel waits for it: the action stops at its first
    // request with one clear message, writes no part of it, runs no host and changes no list; once the database is
    // free, the same action works.
    void bazaGospodarzaZablokowana_data()
    {
        QTest::addColumn<QByteArray>("przycisk");
        QTest::newRow("wysyłka") << QByteArray("bbPrzekazAllDoKsef");
        QTest::newRow("UPO") << QByteArray("pPobierzUPOwyslanych");
    }
    void bazaGospodarzaZablokowana()
    {
        QFETCH(QByteArray, przycisk);
        const bool wysylka = przycisk == "bbPrzekazAllDoKsef";
        SalesFixture s;
        QVERIFY2(s.uruchom(2), "simulator, generator or window not ready");
        if (!wysylka) {
            s.przekazWszystkie();
            s.kliknij("bbPobierzNrKsef");
            s.zaznacz("dbgWyslane", {0, 1});
        }
        s.prompter.wyczysc();
        const int akcje = s.akcjeGospodarza();
        const QString karta = s.biezacaKarta();
        const QStringList przekazane = s.pliki(S("FA_VAT/przekazane"));
        const QString zrob = s.dm->opcjeHolmo().czytajOpcje(protocol::klucz::zrob);
        test::HostLock blokada(s.folder);
        QVERIFY(blokada.zablokuj());
        // Sending all first asks how many go.
        const int pytania = wysylka ? 1 : 0;
        if (wysylka)
            s.prompter.setNextAnswer(PrzyciskTak);
        s.kliknij(przycisk.constData());

        const auto bledy = s.prompter.wywolania(S("blad"));
        QCOMPARE(s.prompter.wywolania(S("pytanie")).size(), pytania);
        QCOMPARE(s.prompter.wywolania().size(), 1 + pytania);
        QCOMPARE(bledy.size(), 1);
        QVERIFY2(bledy[0].tresc.startsWith(S("Nie można zapisać żądania dla programu Holmo: ")),
                 qPrintable(bledy[0].tresc));
        QVERIFY2(bledy[0].tresc.contains(S("baza jest zajęta przez inny program")), qPrintable(bledy[0].tresc));
        QVERIFY(bledy[0].tresc.endsWith(S("Działanie przerwane.")));
        s.sprawdzAkcjeCzynne();
        blokada.zwolnij();
        QCOMPARE(s.akcjeGospodarza(), akcje);
        QCOMPARE(s.biezacaKarta(), karta);
        QCOMPARE(s.pliki(S("FA_VAT/przekazane")), przekazane);
        // No part of the request: the keys are those the last finished action left.
        QCOMPARE(s.dm->opcjeHolmo().czytajOpcje(protocol::klucz::zrob), zrob);
        for (const QString& k : {protocol::klucz::fnwyslijfvxml, protocol::klucz::pobierzupoxml})
            QVERIFY2(!s.jestOpcja(k), qPrintable(k));
        QCOMPARE(s.lista(wysylka ? "dbgDoWysylu" : "dbgWyslane")->liczbaZaznaczonych(), 2);
        QCOMPARE(s.sprawdzBaze(), QString());

        s.prompter.wyczysc();
        if (wysylka)
            s.prompter.setNextAnswer(PrzyciskTak);
        s.kliknij(przycisk.constData());
        QCOMPARE(s.komunikaty().size(), 1);
        QVERIFY(s.komunikaty()[0].startsWith(S("INFORMACJA: ")));
        QCOMPARE(s.akcjeGospodarza(), akcje + (wysylka ? 3 : 2));
        if (wysylka)
            QVERIFY(s.kolumna("dbgDoWysylu", "InvoiceFN").isEmpty());
        else
            QCOMPARE(s.kolumna("dbgWyslane", "jestupo"), (QStringList{S("1"), S("1")}));
    }

    // Files of invoices accepted in an earlier batch move with the next one, under the name the KSeF number gives
    // them; a file already at the target is neither overwritten nor given up.
    void plikiPrzyjetychWczesniej()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(0), "simulator, generator or window not ready");
        const QByteArray faktura = "<Faktura/>";
        s.dodajDoRejestru(S("A.xml"), faktura);
        s.dodajDoRejestru(S("B.xml"), faktura);
        s.dodajDoRejestru(S("C.xml"), faktura);
        s.dodajDoRejestru(S("D.xml"), faktura); // held back by the checks: not an invoice of the schema
        s.folder.zapisz(S("FA_VAT/wyslane/C.xml.K-C"), "bez zmian");
        db::Database b;
        QVERIFY(b.open(s.folder.plik(S("holmodb"))));
        QVERIFY(b.exec(S("update fakturywysyl set ReferenceNumber='R-'||InvoiceFN, KsefNumber=case InvoiceFN "
                         "when 'B.xml' then '' else 'K-'||substr(InvoiceFN, 1, 1) end where InvoiceFN<>'D.xml'")));
        znajdz<ToSendTab>(*s.okno, "kartaDoWyslania")->odswiezListe();
        s.przekazWszystkie();
        // Nothing of this batch passed the checks: no host run, no numbers asked for, and the window stays with the
        // invoice held back.
        QCOMPARE(s.akcjeGospodarza(), 0);
        QCOMPARE(s.pliki(S("FA_VAT/wyslane")), (QStringList{S("A.xml.K-A"), S("B.xml"), S("C.xml.K-C")}));
        QCOMPARE(s.folder.czytaj(S("FA_VAT/wyslane/C.xml.K-C")), QByteArray("bez zmian"));
        QCOMPARE(s.pliki(S("FA_VAT/przekazane")), (QStringList{S("C.xml"), S("D.xml")}));
        QCOMPARE(s.kolumna("dbgDoWysylu", "InvoiceFN"), QStringList{S("D.xml")});
        QCOMPARE(s.lista("dbgWyslane")->wiersze().rowCount(), 3);
        QCOMPARE(s.biezacaKarta(), S("kartaDoWyslania"));
        QCOMPARE(s.komunikaty(),
                 QStringList{S("OSTRZEŻENIE: Wysłano 0 z 1 faktury.\r\r") + ToSendTab::kWstrzymane +
                             S("\r- D.xml: Dokument nie jest fakturą FA(3) ani FA(2): element główny Faktura w "
                               "przestrzeni nazw „”. (element /Faktura, wiersz 1)")});
        s.prompter.wyczysc();

        // The XML view beside the list finds a sent file under its KSeF number's name and under its plain name.
        test::karty(*s.okno)->setCurrentWidget(znajdz<QWidget>(*s.okno, "kartaWyslane"));
        znajdz<QCheckBox>(*s.okno, "cbWyslanePodglXml")->click();
        XmlView* podglad = znajdz<XmlView>(*s.okno, "podgladWyslane");
        for (const char* plik : {"A.xml", "B.xml"}) {
            s.ustawBiezacy("dbgWyslane", s.kolumna("dbgWyslane", "InvoiceFN").indexOf(S(plik)));
            emit s.lista("dbgWyslane")->klikniecieKomorki(0, 2);
            QVERIFY2(podglad->isVisible(), plik);
            const QString oczekiwany = S("/FA_VAT/wyslane/") + (plik[0] == 'A' ? S("A.xml.K-A") : S("B.xml"));
            QVERIFY2(podglad->biezacyAdres().endsWith(oczekiwany), qPrintable(podglad->biezacyAdres()));
        }
        znajdz<QCheckBox>(*s.okno, "cbWyslanePodglXml")->click();

        // A file that could not move is shown where it stayed, in the handed-over folder.
        const int c = s.kolumna("dbgWyslane", "InvoiceFN").indexOf(S("C.xml"));
        QFile::remove(s.folder.plik(S("FA_VAT/wyslane/C.xml.K-C")));
        s.folder.zapisz(S("FA_VAT/przekazane/C.xml"),
                        test::readFile(test::ksefDir() + S("/examples/FA3/FA_3_Przyklad_01.xml")));
        s.ustawBiezacy("dbgWyslane", c);
        s.kliknij("bbPodglWyslane");
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 0);
        QCOMPARE(s.prompter.wywolania(S("pokazPdf")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("pokazPdf"))[0].tresc, sesja().folderPrzekazane + S("C.xml.pdf"));
        QCOMPARE(s.prompter.wywolania(S("pokazPdf"))[0].tytul, S("faktura K-C"));
        // Without its file anywhere "Podgląd faktury" warns; nothing is shown.
        s.prompter.wyczysc();
        QFile::remove(s.folder.plik(S("FA_VAT/przekazane/C.xml")));
        s.kliknij("bbPodglWyslane");
        QCOMPARE(s.prompter.wywolania(S("komunikat")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("komunikat"))[0].tresc, S("UWAGA!\rBrak pliku xml dokumentu wysłanego."));
        QVERIFY(s.prompter.wywolania(S("pokazPdf")).isEmpty());
    }
    // One broken file per rule KSeF checks, handed over with one sound invoice, in production (where a NIP's check
    // digit is an error): the column "Kontrola" names each file's problem once the checks off the window's thread
    // are in, "Błędy" lists them with their places, and sending all hands only the sound one to the host, asking
    // first how many go and ending with one message that names every file held back.
    void kontrolaZatrzymujeZepsute()
    {
        SalesFixture s;
        sesja().srodowisko = 2;
        const QByteArray jutro = QDate::currentDate().addDays(1).toString(Qt::ISODate).toLatin1();
        QTemporaryDir obcy;
        const QByteArray fifo = QFile::encodeName(obcy.filePath(S("obcy.xsd")));
        QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
        struct Breakage
        {
            const char* fragment;
            std::function<QByteArray(QByteArray)> zmien;
        };
        auto zamien = [](const char* co, QByteArray na) {
            return std::function<QByteArray(QByteArray)>([co, na](QByteArray b) -> QByteArray {
                const qsizetype i = b.indexOf(co);
                if (i < 0)
                    return QByteArray("(brak ") + co + ")";
                return b.replace(i, qsizetype(strlen(co)), na);
            });
        };
        const QList<Breakage> zepsucia{
            {"nie jest poprawnym dokumentem XML", [](QByteArray) { return QByteArray("to nie XML"); }},
            {"pusty", [](QByteArray) { return QByteArray(); }},
            {"BOM", [](QByteArray b) -> QByteArray { return "\xEF\xBB\xBF" + b; }},
            {"nie jest poprawnym tekstem UTF-8", zamien("<P_2>", "<P_2>\xB3")},
            {"deklaruje kodowanie", zamien("encoding=\"UTF-8\"", "encoding=\"ISO-8859-2\"")},
            {"Instrukcja przetwarzania", zamien("<P_2>", "<?php echo 1; ?><P_2>")},
            {"Niezalecany znak U+0080", zamien("<P_2>", "<P_2>\xC2\x80")},
            {"Niezgodność ze schematem FA(3)", zamien("<RodzajFaktury>", "<RodzajFaktury>X")},
            {"nie jest fakturą FA(3) ani FA(2)",
             zamien("xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\"",
                    "xmlns=\"http://example.com/obca/\" xsi:schemaLocation=\"http://example.com/obca/ file://" + fifo +
                        "\"")},
            {"bez załączników KSeF przyjmuje najwyżej",
             [](QByteArray b) {
                 const QByteArray komentarz = "<!--" + QByteArray(1'000'000, ' ') + "--><Naglowek>";
                 return b.replace("<Naglowek>", komentarz);
             }},
            {"najwyżej 3000000 bajtów", [](QByteArray b) -> QByteArray { return b + QByteArray(3'000'000, ' '); }},
            {"DOCTYPE",
             zamien("<Faktura", "<!DOCTYPE Faktura [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                "<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Faktura")},
            {"późniejsza niż dzisiejsza",
             [jutro](QByteArray b) -> QByteArray {
                 const qsizetype i = b.indexOf("<P_1>") + 5;
                 return b.replace(i, 10, jutro);
             }},
            {"nie jest NIP-em firmy tej sesji",
             [](QByteArray b) -> QByteArray {
                 // Another company's invoice (its NIP with a right check digit): KSeF refuses it in this context.
                 const qsizetype i = b.indexOf("<NIP>", b.indexOf("<Podmiot1>")) + 5;
                 return b.replace(i, 10, "1111111111");
             }},
            {"ma błędną cyfrę kontrolną",
             [](QByteArray b) -> QByteArray {
                 // The buyer's NIP, whatever it is, with its check digit changed.
                 const qsizetype i = b.indexOf("<NIP>", b.indexOf("<Podmiot2>")) + 5 + 9;
                 b[i] = b[i] == '0' ? '1' : '0';
                 return b;
             }},
        };
        const int n = int(zepsucia.size()) + 3;
        QStringList nazwy;
        s.poPrzekazaniu = [&] {
            nazwy = s.pliki(S("FA_VAT/przekazane"));
            auto plik = [&](int i) -> QString { return S("FA_VAT/przekazane/") + nazwy[i]; };
            for (int i = 0; i < zepsucia.size(); ++i)
                s.folder.zapisz(plik(i), zepsucia[i].zmien(s.folder.czytaj(plik(i))));
            // The last two: the same invoice twice (one of them under another document's name).
            s.folder.zapisz(plik(n - 1), s.folder.czytaj(plik(n - 2)));
        };
        QVERIFY2(s.uruchom(n), "simulator, generator or window not ready");
        QCOMPARE(nazwy.size(), n);
        QVERIFY(s.sprawdzono());
        for (int i = 0; i < zepsucia.size(); ++i) {
            const QString tekst = s.kontrola(nazwy[i]);
            QVERIFY2(tekst.startsWith(S("BŁĄD: ")) && tekst.contains(S(zepsucia[i].fragment)),
                     qPrintable(nazwy[i] + S(": ") + tekst));
        }
        QCOMPARE(s.kontrola(nazwy[n - 3]), ToSendTab::kOk);
        for (int i : {n - 2, n - 1})
            QVERIFY2(s.kontrola(nazwy[i]).startsWith(S("BŁĄD: Duplikat faktury")), qPrintable(s.kontrola(nazwy[i])));
        QVERIFY(s.okno->grab().save(test::artifactsDir() + S("/okno-do-wyslania-kontrola.png")));

        // The list written to a CSV file carries the checks' verdicts as the list shows them.
        {
            DataGrid* g = s.lista("dbgDoWysylu");
            s.prompter.setNextFile(s.folder.plik(S("do-wyslania.csv")));
            QAction* eksportCsv = s.doWyslania()->findChild<QAction*>(S("akcjaEksportCsv"));
            QVERIFY(eksportCsv);
            eksportCsv->trigger();
            const QList<QStringList> csv = test::czytajCsv(s.folder.czytaj(S("do-wyslania.csv")).mid(3));
            const qsizetype kolumna = csv.value(0).indexOf(S("Kontrola"));
            QVERIFY(kolumna >= 0);
            const std::vector<int> pokazane = g->wierszePokazane();
            QCOMPARE(csv.size(), qsizetype(pokazane.size()) + 1);
            for (size_t p = 0; p < pokazane.size(); ++p)
                QCOMPARE(csv[qsizetype(p) + 1].value(kolumna),
                         g->tekstWyswietlany(pokazane[p], g->indeksKolumny(S("kontrola"))));
            s.prompter.wyczysc();
        }

        // "Błędy" on a row with a schema error: every finding, with its element and line.
        s.ustawBiezacy("dbgDoWysylu", s.kolumna("dbgDoWysylu", "InvoiceFN").indexOf(nazwy[7]));
        s.kliknij("bbBledy");
        auto komunikaty = s.prompter.wywolania(S("komunikat"));
        QCOMPARE(komunikaty.size(), 1);
        QCOMPARE(komunikaty[0].tytul, ToSendTab::kTytulBledow);
        QVERIFY2(komunikaty[0].tresc.contains(S("nie przejdzie kontroli KSeF")) &&
                     komunikaty[0].tresc.contains(S("\r1. Błąd: Niezgodność ze schematem FA(3)")) &&
                     komunikaty[0].tresc.contains(S("element /Faktura/Fa/RodzajFaktury, wiersz ")),
                 qPrintable(komunikaty[0].tresc));
        {
            // As the user sees it.
            QMessageBox okno(QMessageBox::NoIcon, komunikaty[0].tytul, WidgetPrompter::tekstOkna(komunikaty[0].tresc),
                             QMessageBox::Ok);
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
            QVERIFY(okno.grab().save(test::artifactsDir() + S("/kontrola-bledy.png")));
        }
        s.prompter.wyczysc();

        s.obserwator.klucze = {protocol::klucz::zrob, protocol::klucz::fnwyslijfvxml};
        s.przekazWszystkie();
        const auto pytania = s.prompter.wywolania(S("pytanie"));
        QCOMPARE(pytania.size(), 1);
        QCOMPARE(pytania[0].domyslny, int(PrzyciskNie));
        QCOMPARE(pytania[0].tresc, S("Przekazać do KSeF 1 fakturę?\r\rNie zostanie przekazanych %1 faktur, które nie "
                                     "przeszły kontroli (kolumna „Kontrola”, przycisk „Błędy”).")
                                       .arg(n - 1));
        QCOMPARE(s.wysylaneGospodarzowi(), QStringList{nazwy[n - 3]});
        // One closing message: the count, then the invoices held back with their reasons (the first dozen named).
        komunikaty = s.prompter.wywolania(S("komunikat"));
        QCOMPARE(komunikaty.size(), 1);
        const QString podsumowanie = komunikaty[0].tresc;
        QVERIFY2(podsumowanie.startsWith(S("Wysłano 1 z %1 faktur.\r").arg(n)) &&
                     podsumowanie.contains(S("\r\r") + ToSendTab::kWstrzymane + S("\r- ")),
                 qPrintable(podsumowanie));
        QVERIFY2(
            podsumowanie.contains(S("\r- ") + s.nazwa("dbgDoWysylu", nazwy[7]) + S(": Niezgodność ze schematem FA(3)")),
            qPrintable(podsumowanie));
        QVERIFY2(podsumowanie.endsWith(S("\r- … oraz %1 innych").arg(n - 1 - BatchReport::kMaksPozycji)),
                 qPrintable(podsumowanie));
        QStringList zostaly = nazwy;
        zostaly.removeAt(n - 3);
        QStringList naLiscie = s.kolumna("dbgDoWysylu", "InvoiceFN");
        naLiscie.sort();
        QCOMPARE(naLiscie, zostaly);
        QCOMPARE(s.biezacaKarta(), S("kartaWyslane"));
    }

    // An invoice KSeF already has, handed over again as another document: sending it asks first, naming the KSeF
    // number; No (the default, and a box closed without a button) holds it back, Yes hands it to the host.
    void duplikatWyslanejPyta()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(1), "simulator, generator or window not ready");
        const QString pierwsza = s.kolumna("dbgDoWysylu", "InvoiceFN").value(0);
        const QByteArray tresc = s.folder.czytaj(S("FA_VAT/przekazane/") + pierwsza);
        s.przekazWszystkie();
        s.kliknij("bbPobierzNrKsef");
        const QString nrKsef = s.pole("dbgWyslane", pierwsza, "KsefNumber");
        QVERIFY(!nrKsef.isEmpty());

        const QString druga = S("FksefFA1800001001000000777.xml");
        s.dodajDoRejestru(druga, tresc);
        s.doWyslania()->odswiezListe();
        QVERIFY(s.sprawdzono());
        QVERIFY2(s.kontrola(druga).startsWith(S("BŁĄD: Duplikat faktury wysłanej")) &&
                     s.kontrola(druga).contains(nrKsef),
                 qPrintable(s.kontrola(druga)));
        // "Błędy" says what a send will do with it: ask first, not hold it back unasked.
        s.prompter.wyczysc();
        s.ustawBiezacy("dbgDoWysylu", 0);
        s.kliknij("bbBledy");
        QVERIFY2(
            s.prompter.wywolania(S("komunikat"))
                .value(0)
                .tresc.contains(
                    S(" jest duplikatem faktury już wysłanej i KSeF ją odrzuci; zostanie przekazana tylko wtedy, gdy "
                      "przed wysłaniem potwierdzisz to w osobnym pytaniu:")),
            qPrintable(s.prompter.wywolania(S("komunikat")).value(0).tresc));

        s.obserwator.klucze = {protocol::klucz::zrob, protocol::klucz::fnwyslijfvxml};
        for (int odpowiedz : {int(PrzyciskNie), int(PrzyciskAnuluj), 0, int(PrzyciskTak)}) {
            s.prompter.wyczysc();
            s.obserwator.zadania.clear();
            s.zaznacz("dbgDoWysylu", {0});
            s.prompter.setNextAnswer(odpowiedz);
            s.kliknij("bbPrzekazDoKsef");
            const auto pytania = s.prompter.wywolania(S("pytanie"));
            QCOMPARE(pytania.size(), 1);
            QCOMPARE(pytania[0].domyslny, int(PrzyciskNie));
            QVERIFY2(pytania[0].tresc.contains(S("została już wysłana do KSeF pod numerem ") + nrKsef),
                     qPrintable(pytania[0].tresc));
            if (odpowiedz != PrzyciskTak) {
                QVERIFY(s.wysylaneGospodarzowi().isEmpty());
                QCOMPARE(s.kolumna("dbgDoWysylu", "InvoiceFN"), QStringList{druga});
                const auto komunikaty = s.prompter.wywolania(S("komunikat"));
                QCOMPARE(komunikaty.size(), 1);
                QVERIFY2(komunikaty[0].tresc.contains(S("\r- ") + s.nazwa("dbgDoWysylu", druga) +
                                                      S(": duplikat faktury wysłanej pod numerem ") + nrKsef) &&
                             komunikaty[0].tresc.contains(S("nie przekazano na życzenie użytkownika")),
                         qPrintable(komunikaty[0].tresc));
            } else {
                QCOMPARE(s.wysylaneGospodarzowi(), QStringList{druga});
            }
        }
    }

    // "Przekaż wszystkie do KSeF" answered No, or closed without a button: nothing is sent, nothing ticked, the
    // tab stays.
    void wszystkieBezZgody()
    {
        SalesFixture s;
        QVERIFY2(s.uruchom(2), "simulator, generator or window not ready");
        for (int odpowiedz : {int(PrzyciskNie), int(PrzyciskAnuluj), 0}) {
            s.prompter.wyczysc();
            s.prompter.setNextAnswer(odpowiedz);
            s.kliknij("bbPrzekazAllDoKsef");
            const auto pytania = s.prompter.wywolania(S("pytanie"));
            QCOMPARE(pytania.size(), 1);
            QCOMPARE(pytania[0].tresc, S("Przekazać do KSeF 2 faktury?"));
            // Enter answers "Nie": a send cannot be taken back.
            QCOMPARE(pytania[0].domyslny, int(PrzyciskNie));
            QCOMPARE(s.akcjeGospodarza(), 0);
            QCOMPARE(s.lista("dbgDoWysylu")->liczbaZaznaczonych(), 0);
            QCOMPARE(s.kolumna("dbgDoWysylu", "InvoiceFN").size(), 2);
            QCOMPARE(s.biezacaKarta(), S("kartaDoWyslania"));
        }
    }
};

QTEST_MAIN(TestSalesSide)
#include "tst_SalesSide.moc"
