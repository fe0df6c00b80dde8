// The purchase tab driven through the real window: the host simulator as "holmo.exe" with its KSeF store seeded
// for the company, and the real PDF generator, in a temporary program folder.
#include "HostLock.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WatchedBusyObserver.h"
#include "controls/DataGrid.h"
#include "controls/DateEdit.h"
#include "documents/PdfGenerator.h"
#include "hostlink/WaitObserver.h"
#include "ui/BusyWaitObserver.h"
#include "ui/WidgetPrompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kovrel;
using test::S;
using test::znajdz;

namespace {

const QString kNip = S("5265877635");

// The window of module `modul` with ledger `ksiega` over a program folder whose host knows `ile` purchase
// invoices of the company, fetched into the list with "Pobierz z KSeF" as the user does it.
struct PurchaseWindow : test::MainWindowFixture
{
    test::WatchedBusyObserver oczekiwanie;
    db::Database holmo;
    db::Database wlasna;
    QString prefiks; // the purchase file name without the KSeF number

    PurchaseWindow(int modul, int ksiega, int ile, const QString& prefiksNazwy)
        : MainWindowFixture(modul, 1, {}, "<ksefKsieg>" + QByteArray::number(ksiega) + "</ksefKsieg>", S("okno kovrel"),
                            true),
          prefiks(prefiksNazwy)
    {
        ustawObserwatoraOczekiwania(&oczekiwanie);
        if (!folder.zainstalujSymulator() || !folder.zainstalujGenerator())
            qFatal("the host simulator or the PDF generator is not built (scripts/setup.sh builds them)");
        QProcess seed;
        seed.start(folder.plik(S("holmo.exe")), {S("--seed"), S("--nip"), kNip, S("--count"), QString::number(ile),
                                                 S("--ksef-dir"), test::ksefDir()});
        if (!seed.waitForFinished(30000) || seed.exitCode() != 0)
            qFatal("the simulator's store could not be seeded");
        pokaz().resize(1400, 700);
        znajdz<QTimer>(*okno, "zegarOdczytu")->stop();
        if (!holmo.open(folder.plik(S("holmodb")), {.create = false}) || !otworzWlasna(wlasna) || !dodajCertyfikat())
            qFatal("the databases could not be prepared");
        kliknij("pPobierzKsef");
        if (!QTest::qWaitFor([&] { return lista()->wiersze().rowCount() == ile; }, 10000))
            qFatal("the purchase list did not come in");
    }

    DataGrid* lista() const { return znajdz<DataGrid>(*okno, "dbgZakup"); }
    QPushButton* przycisk(const char* nazwa) const { return znajdz<QPushButton>(*okno, nazwa); }

    // The KSeF numbers in the list's order.
    QStringList numery() const
    {
        QStringList n;
        for (int i = 0; i < lista()->wiersze().rowCount(); ++i)
            n << lista()->wiersze().text(i, S("KsefNumber"));
        return n;
    }
    int wiersz(const QString& nr) const { return int(numery().indexOf(nr)); }
    void zaznacz(const QStringList& nr) const
    {
        for (const QString& n : nr)
            lista()->zaznacz(wiersz(n));
    }
    QString tekst(const QString& nr, const char* pole) const
    {
        return lista()->tekstWyswietlany(wiersz(nr), lista()->indeksKolumny(S(pole)));
    }
    void ustawKursor(const QString& nr) const { lista()->ustawBiezacyWiersz(wiersz(nr)); }

    QString odebrany(const QString& nr) const { return folder.plik(S("FA_VAT/odebrane/") + prefiks + nr); }
    QString podpisany(const QString& nr) const { return folder.plik(S("FA_VAT/podpisane/") + prefiks + nr); }

    // Runs of the operation the host logged.
    int uruchomienia(const QString& operacja) const
    {
        int n = 0;
        for (const QStringList& a : folder.wywolaniaGospodarza())
            n += a.value(5) == operacja;
        return n;
    }
    // pobor/modulpob/odrzut of the host's row, "-" for null.
    QString znaczniki(const QString& nr)
    {
        auto r = holmo.query(S("select coalesce(pobor, '-') || '/' || coalesce(modulpob, '-') || '/' || "
                               "coalesce(odrzut, '-') from faktury where KsefNumber=:nr"),
                             {{S(":nr"), nr}});
        return r && !r->isEmpty() ? r->text(0, r->columns().first()) : S("(no row)");
    }
    // The take-over log: one "nip|module|answer|link" per KSeF number.
    QMap<QString, QString> dziennik()
    {
        QMap<QString, QString> d;
        auto r = wlasna.query(S("select pb_KsefNumber, pb_nip || '|' || pb_modulpob || '|' || pb_xmlfv || '|' || "
                                "pb_linkwer as w from pobfvks"));
        for (int i = 0; r && i < r->rowCount(); ++i)
            d[r->text(i, S("pb_KsefNumber"))] = r->text(i, S("w"));
        return d;
    }
    // A field of the invoice's row as the list holds it.
    QString pole(const QString& nr, const char* nazwa) const { return lista()->wiersze().text(wiersz(nr), S(nazwa)); }
    // How a summary names the invoice: its number and seller.
    QString nazwa(const QString& nr) const { return pole(nr, "InvoiceNumber") + S(", ") + pole(nr, "SellerName"); }
    QStringList ostrzezenia() const
    {
        QStringList t;
        for (const auto& w : prompter.wywolania(S("komunikat")))
            t << w.tytul + S(": ") + w.tresc;
        return t;
    }
};

// An invoice as KSeF keeps it, for files a test puts in the folders.
const QString kPrzyklad = test::ksefDir() + S("/examples/FA3/FA_3_Przyklad_01.xml");

bool jestPdf(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// Pixels of the cell's text drawn in a strong green or red, as the user sees the cell.
struct Colours
{
    int zielone = 0;
    int czerwone = 0;
};
Colours koloryKomorki(DataGrid* g, int wiersz, int kolumna)
{
    QAbstractItemView* v = g->widok();
    const QModelIndex i = v->model()->index(g->model()->pozycjaWiersza(wiersz), kolumna);
    v->scrollTo(i);
    const QImage obraz = v->viewport()->grab(v->visualRect(i)).toImage();
    Colours k;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            k.zielone += c.green() - c.red() > 60 && c.green() - c.blue() > 60;
            k.czerwone += c.red() - c.green() > 100 && c.red() - c.blue() > 100;
        }
    return k;
}

// Answers the next message box the program shows, as the user would.
void wPytaniu(std::function<void(QMessageBox*)> krok)
{
    auto* zegar = new QTimer;
    zegar->setInterval(10);
    QObject::connect(zegar, &QTimer::timeout, [zegar, krok = std::move(krok)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        zegar->stop();
        zegar->deleteLater();
        krok(box);
    });
    zegar->start();
}

} // namespace

class TestPurchaseTab : public QObject
{
    Q_OBJECT

private slots:
    // Three ticked of which one is rejected: two are fetched, drawn and marked under one notice that names the
    // invoice in work; the list shows them so; taken over again, an invoice keeps one log row with the new values.
    void przejecieZaznaczonychIOdrzucenie()
    {
        PurchaseWindow s(18, 1, 4, S("FksefFA1800001.xml."));
        QCOMPARE(s.przycisk("bbAkceptujPrzekaz")->text(), S("Akceptuj i pobierz zaznaczone"));
        const QStringList nr = s.numery();
        const QString &a = nr[0], &b = nr[1], &c = nr[2], &d = nr[3];

        // Rejecting: Yes gives up, and so does a question closed without an answer; only No rejects. The question
        // names the invoice, and Enter gives up.
        s.ustawKursor(c);
        s.prompter.setNextAnswer(PrzyciskTak);
        s.kliknij("bbOdrzut");
        QCOMPARE(s.znaczniki(c), S("-/-/-"));
        s.prompter.setNextDismissed();
        s.kliknij("bbOdrzut");
        QCOMPARE(s.znaczniki(c), S("-/-/-"));
        s.prompter.setNextAnswer(PrzyciskNie);
        s.kliknij("bbOdrzut");
        const auto pytania = s.prompter.wywolania(S("pytanie"));
        QCOMPARE(pytania.size(), 3);
        QCOMPARE(pytania[0].tytul, S("PYTANIE"));
        QCOMPARE(pytania[0].tresc, S("UWAGA!!!\rWskazana faktura zostanie zaznaczona jako odrzucona. Czy chcesz "
                                     "zrezygnować z wykonania tej czynności?\rFaktura nr ") +
                                       s.pole(c, "InvoiceNumber") + S(", sprzedawca: ") + s.pole(c, "SellerName") +
                                       S(", brutto: ") + s.tekst(c, "GrossAmount") + S(" ") + s.pole(c, "Currency"));
        QVERIFY(!s.pole(c, "InvoiceNumber").isEmpty() && !s.pole(c, "SellerName").isEmpty());
        QCOMPARE(pytania[0].domyslny, int(PrzyciskTak));
        QCOMPARE(s.znaczniki(c), S("-/-/1"));
        QCOMPARE(s.tekst(c, "status"), S("Odrzucono"));
        // Rejected once, it is not asked about again: the user is told why.
        s.kliknij("bbOdrzut");
        QCOMPARE(s.prompter.wywolania(S("pytanie")).size(), 3);
        QCOMPARE(s.ostrzezenia().size(), 1);
        QVERIFY(s.ostrzezenia()[0].startsWith(S("OSTRZEŻENIE: UWAGA!\rWskazana faktura została już odrzucona.\r"
                                                "Faktura nr ") +
                                              s.pole(c, "InvoiceNumber")));
        s.prompter.wyczysc();

        // Ticked: a, the rejected c and d. A click while the host works starts nothing.
        s.zaznacz({a, c, d});
        s.oczekiwanie.klikniecieWTrakcie = [&] { QTest::mouseClick(s.przycisk("pPobierzKsef"), Qt::LeftButton); };
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.oczekiwanie.napisyPozycji,
                 (QStringList{S("Pobieranie faktury 1 z 2…"), S("Pobieranie faktury 2 z 2…")}));
        QCOMPARE(s.uruchomienia(S("1")), 1); // the list, before
        QCOMPARE(s.uruchomienia(S("4")), 2);
        QCOMPARE(s.lista()->liczbaZaznaczonych(), 0);
        // One summary: two of the three, and why the third was left out.
        QCOMPARE(s.ostrzezenia(),
                 QStringList{S("OSTRZEŻENIE: Przekazano 2 z 3 faktur.\r\rPominięto:\r- ") + s.nazwa(c) +
                             S(": faktura odrzucona, nie można jej zaakceptować ani pobrać.")});
        for (const QString& n : {a, d}) {
            QVERIFY2(jestPdf(s.odebrany(n) + S(".pdf")), qPrintable(n));
            QCOMPARE(s.znaczniki(n), S("1/18/-"));
            QCOMPARE(s.dziennik().value(n),
                     s.pole(n, "SellerNIP") + S("|18|") + s.odebrany(n) + S("|") + s.pole(n, "linkwer"));
            QCOMPARE(s.tekst(n, "status"), S("Przekazano"));
            QCOMPARE(s.tekst(n, "modulpob"), S("Moduł 18"));
        }
        QVERIFY(!QFile::exists(s.odebrany(c)) && !QFile::exists(s.odebrany(b)));
        QCOMPARE(s.znaczniki(b), S("-/-/-"));
        QCOMPARE(s.dziennik().size(), 2);
        // The PDF carries the KSeF number and the verification link: the same as one drawn alone with both.
        QVERIFY(QFile::copy(s.odebrany(a), s.odebrany(a) + S(".kopia")));
        QVERIFY(generujPdf(s.odebrany(a) + S(".kopia"), a, s.pole(a, "linkwer")));
        QCOMPARE(test::pdfBezCzasu(test::readFile(s.odebrany(a) + S(".pdf"))),
                 test::pdfBezCzasu(test::readFile(s.odebrany(a) + S(".kopia.pdf"))));

        // Colours as the user sees them: green for taken over, red for rejected, neither on the cursor row.
        const int status = s.lista()->indeksKolumny(S("status"));
        s.ustawKursor(b);
        QVERIFY(koloryKomorki(s.lista(), s.wiersz(a), status).zielone > 0);
        QVERIFY(koloryKomorki(s.lista(), s.wiersz(c), status).czerwone > 0);
        QCOMPARE(koloryKomorki(s.lista(), s.wiersz(b), status).zielone +
                     koloryKomorki(s.lista(), s.wiersz(b), status).czerwone,
                 0);
        s.ustawKursor(a);
        QCOMPARE(koloryKomorki(s.lista(), s.wiersz(a), status).zielone, 0);
        QVERIFY(s.okno->grab().save(test::artifactsDir() + S("/zakupy-po-przejeciu.png")));

        // A taken-over invoice is not rejected: not even the question, but the user learns why.
        s.prompter.wyczysc();
        s.kliknij("bbOdrzut");
        QVERIFY(s.prompter.wywolania(S("pytanie")).isEmpty());
        QCOMPARE(s.ostrzezenia().size(), 1);
        QVERIFY(s.ostrzezenia()[0].startsWith(
            S("OSTRZEŻENIE: UWAGA!\rWskazana faktura została już przekazana, więc nie można jej odrzucić.\r")));
        QCOMPARE(s.znaczniki(a), S("1/18/-"));

        // Again: the file is there, so no host run; one log row, now without the host's answer.
        QFile::remove(s.odebrany(a) + S(".pdf"));
        s.zaznacz({a});
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.uruchomienia(S("4")), 2);
        QVERIFY(jestPdf(s.odebrany(a) + S(".pdf")));
        QCOMPARE(s.dziennik().size(), 2);
        QCOMPARE(s.dziennik().value(a), s.pole(a, "SellerNIP") + S("|18||") + s.pole(a, "linkwer"));
    }

    // Files already on the disk, for module 44 (ledger 12): the received XML is used as it is, a preview's files
    // move from the signed folder (or give way to a received copy), a rejected copy gets its PDF but no mark.
    void plikiNaDyskuModul44()
    {
        PurchaseWindow s(44, 12, 5, S("FksefFA4400012.xml."));
        QCOMPARE(s.przycisk("bbAkceptujPrzekaz")->text(), S("Akceptuj i załóż sprawy"));
        const QStringList nr = s.numery();
        const QString &odebrana = nr[0], &podpisana = nr[1], &obie = nr[2], &odrzucona = nr[3], &zHosta = nr[4];
        const QByteArray tresc = test::readFile(test::ksefExample(S("examples/FA3/FA_3_Przyklad_01.xml")));
        QVERIFY(!tresc.isEmpty());
        auto zapisz = [&](const QString& sciezka, const QByteArray& t) { QVERIFY(test::writeFile(sciezka, t)); };
        zapisz(s.odebrany(odebrana), tresc);
        zapisz(s.podpisany(podpisana), tresc);
        zapisz(s.podpisany(podpisana) + S(".pdf"), "%PDF-1.4 z podglądu");
        zapisz(s.podpisany(obie), "<podpisana/>");
        zapisz(s.odebrany(obie), tresc);
        zapisz(s.odebrany(odrzucona) + S(".rej"), tresc);

        s.zaznacz(nr);
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.uruchomienia(S("4")), 1); // only the invoice with no file anywhere
        QCOMPARE(s.oczekiwanie.napisyPozycji.last(), S("Pobieranie faktury 5 z 5…"));
        QCOMPARE(s.ostrzezenia(),
                 QStringList{S("OSTRZEŻENIE: Przekazano 4 z 5 faktur.\r\rNie przekazano:\r- ") + s.nazwa(odrzucona) +
                             S(": w folderze odebranych jest tylko odrzucona kopia faktury (.rej)\r\r"
                               "Faktur tych nie oznaczono jako przekazane. Można je przekazać "
                               "ponownie.")});
        for (const QString& n : {odebrana, podpisana, obie, zHosta}) {
            QVERIFY2(!QFile::exists(s.podpisany(n)) && !QFile::exists(s.podpisany(n) + S(".pdf")), qPrintable(n));
            if (n != zHosta)
                QCOMPARE(test::readFile(s.odebrany(n)), tresc);
            QVERIFY2(jestPdf(s.odebrany(n) + S(".pdf")), qPrintable(n));
            QCOMPARE(s.znaczniki(n), S("1/44/-"));
            QCOMPARE(s.tekst(n, "modulpob"), S("Moduł 44"));
        }
        QCOMPARE(test::readFile(s.odebrany(podpisana) + S(".pdf")),
                 QByteArray("%PDF-1.4 z podglądu")); // moved, not redrawn
        // The log keeps the host's answer only for the invoice the host fetched.
        QCOMPARE(s.dziennik().value(odebrana).section(QLatin1Char('|'), 2, 2), QString());
        QCOMPARE(s.dziennik().value(zHosta).section(QLatin1Char('|'), 2, 2), s.odebrany(zHosta));
        QVERIFY(jestPdf(s.odebrany(odrzucona) + S(".rej.pdf")));
        QVERIFY(!QFile::exists(s.odebrany(odrzucona)));
        QCOMPARE(s.znaczniki(odrzucona), S("-/-/-"));
        QCOMPARE(s.dziennik().size(), 4);
    }

    // The host fetches every ticked invoice first, and only then are the PDFs made (two at a time); an invoice
    // whose file the generator refuses is taken over all the same, without a PDF, and the others get theirs.
    void przejeciePdfyPoPobraniu()
    {
        PurchaseWindow s(18, 1, 4, S("FksefFA1800001.xml."));
        const QStringList nr = s.numery();
        s.folder.zapisz(S("FA_VAT/odebrane/") + s.prefiks + nr[1], "<Faktura><Fa>");
        s.zaznacz(nr);
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.uruchomienia(S("4")), 3);
        QCOMPARE(s.oczekiwanie.napisyPozycji,
                 (QStringList{S("Pobieranie faktury 1 z 4…"), S("Pobieranie faktury 2 z 4…"),
                              S("Pobieranie faktury 3 z 4…"), S("Pobieranie faktury 4 z 4…")}));
        QCOMPARE(s.ostrzezenia(), QStringList{S("INFORMACJA: Przekazano 4 z 4 faktur.")});
        QDateTime ostatniXml;
        QDateTime pierwszyPdf;
        for (const QString& n : {nr[0], nr[2], nr[3]}) {
            QVERIFY2(jestPdf(s.odebrany(n) + S(".pdf")), qPrintable(n));
            const QDateTime xml = QFileInfo(s.odebrany(n)).lastModified();
            const QDateTime pdf = QFileInfo(s.odebrany(n) + S(".pdf")).lastModified();
            ostatniXml = ostatniXml.isValid() ? qMax(ostatniXml, xml) : xml;
            pierwszyPdf = pierwszyPdf.isValid() ? qMin(pierwszyPdf, pdf) : pdf;
        }
        QVERIFY2(ostatniXml <= pierwszyPdf, qPrintable(ostatniXml.toString(Qt::ISODateWithMs) + S(" > ") +
                                                       pierwszyPdf.toString(Qt::ISODateWithMs)));
        QVERIFY(!QFile::exists(s.odebrany(nr[1]) + S(".pdf")));
        for (const QString& n : nr)
            QCOMPARE(s.znaczniki(n), S("1/18/-"));
    }

    // "Podgląd " of an invoice whose file the generator refuses says which file and why; nothing is shown.
    void podgladOdmowiony()
    {
        PurchaseWindow s(18, 1, 2, S("FksefFA1800001.xml."));
        const QString nr = s.numery().value(0);
        QFile f(s.odebrany(nr));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("<Faktura><Fa>") > 0);
        f.close();
        s.ustawKursor(nr);
        s.kliknij("bbPodgladPdf");
        QVERIFY(s.prompter.wywolania(S("pokazPdf")).isEmpty());
        const QString nazwa = QFileInfo(s.odebrany(nr)).fileName();
        const QStringList komunikaty = s.ostrzezenia();
        QCOMPARE(komunikaty.size(), 1);
        QVERIFY2(komunikaty[0].startsWith(S("OSTRZEŻENIE: UWAGA!\rNie można przygotować podglądu pliku %1: plik \"%2\"")
                                              .arg(nazwa, s.odebrany(nr))),
                 qPrintable(komunikaty[0]));
        QVERIFY2(komunikaty[0].endsWith(S(".\rDziałanie przerwane.")), qPrintable(komunikaty[0]));
        QVERIFY(!QFile::exists(s.odebrany(nr) + S(".pdf")));
    }

    // A host that refuses, ends without a file or crashes for one invoice: that one is not marked and is named in
    // the batch's summary with the reason, the others are taken over; a host that cannot run stops the batch and
    // all are named.
    void gospodarzZawodzi_data()
    {
        QTest::addColumn<QByteArray>("blad");
        QTest::addColumn<QList<int>>("nieprzejete");
        QTest::addColumn<QStringList>("powody");
        // Each line of the summary ends as a sentence.
        const QString brak = S("program Holmo nie zapisał pliku faktury.");
        const QString awaria = S("program Holmo przerwał działanie (awaria) bez odpowiedzi.");
        // Run 1 was the list; runs 2 to 4 are the three invoices.
        QTest::newRow("refuse-fetch") << QByteArray("refuse-fetch") << QList<int>{0, 1, 2}
                                      << QStringList{brak, brak, brak};
        QTest::newRow("exit at 3") << QByteArray("exit at 3") << QList<int>{1} << QStringList{brak};
        QTest::newRow("crash at 3") << QByteArray("crash at 3") << QList<int>{1} << QStringList{awaria};
        QTest::newRow("crash at 4") << QByteArray("crash at 4") << QList<int>{2} << QStringList{awaria};
        QTest::newRow("no host program") << QByteArray() << QList<int>{0, 1, 2}
                                         << QStringList{S("nie można uruchomić programu Holmo."),
                                                        S("działanie przerwane przed pobraniem tej faktury."),
                                                        S("działanie przerwane przed pobraniem tej faktury.")};
    }
    void gospodarzZawodzi()
    {
        QFETCH(QByteArray, blad);
        QFETCH(QList<int>, nieprzejete);
        QFETCH(QStringList, powody);
        PurchaseWindow s(18, 1, 3, S("FksefFA1800001.xml."));
        const QStringList nr = s.numery();
        if (blad.isEmpty())
            QVERIFY(QFile::remove(s.folder.plik(S("holmo.exe"))));
        else
            s.folder.zapisz(S("holmo-fault.txt"), blad + '\n');
        s.zaznacz(nr);
        s.kliknij("bbAkceptujPrzekaz");

        QStringList brak;
        QString lista;
        for (qsizetype i = 0; i < nieprzejete.size(); ++i) {
            brak << nr[nieprzejete[i]];
            lista += S("\r- ") + s.nazwa(nr[nieprzejete[i]]) + S(": ") + powody[i];
        }
        QCOMPARE(s.ostrzezenia(),
                 QStringList{S("OSTRZEŻENIE: Przekazano %1 z 3 faktur.\r\rNie przekazano:").arg(3 - brak.size()) +
                             lista + S("\r\rFaktur tych nie oznaczono jako przekazane. Można je przekazać ponownie.")});
        for (const QString& n : nr) {
            const bool przejeta = !brak.contains(n);
            QCOMPARE(s.znaczniki(n), przejeta ? S("1/18/-") : S("-/-/-"));
            QCOMPARE(QFile::exists(s.odebrany(n)), przejeta);
            // Those the host brought before it failed get their PDFs too.
            QCOMPARE(jestPdf(s.odebrany(n) + S(".pdf")), przejeta);
            QCOMPARE(s.dziennik().contains(n), przejeta);
        }
        QCOMPARE(s.lista()->liczbaZaznaczonych(), 0);
        QVERIFY(s.przycisk("bbAkceptujPrzekaz")->isEnabled());
        QCOMPARE(s.sprawdzBaze(), QString());
        // Nothing lost: once the host works again, the same batch takes the rest over.
        QFile::remove(s.folder.plik(S("holmo-fault.txt")));
        QVERIFY(s.folder.zainstalujSymulator());
        s.prompter.wyczysc();
        s.zaznacz(nr);
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.ostrzezenia(), QStringList{S("INFORMACJA: Przekazano 3 z 3 faktur.")});
        for (const QString& n : nr)
            QCOMPARE(s.znaczniki(n), S("1/18/-"));
    }

    // Nothing ticked, or only rejected invoices: the user is told why nothing happens, and the host is not run.
    void przejecieBezZaznaczenia()
    {
        PurchaseWindow s(18, 1, 2, S("FksefFA1800001.xml."));
        const QStringList nr = s.numery();
        s.kliknij("bbAkceptujPrzekaz");
        s.ustawKursor(nr[0]);
        s.prompter.setNextAnswer(PrzyciskNie);
        s.kliknij("bbOdrzut");
        s.zaznacz({nr[0]});
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.uruchomienia(S("4")), 0);
        QCOMPARE(s.ostrzezenia(),
                 (QStringList{S("OSTRZEŻENIE: UWAGA!\rNie zaznaczono żadnej faktury.\rZaznacz w kolumnie \"Sel.\" "
                                "faktury, które chcesz przekazać."),
                              S("OSTRZEŻENIE: UWAGA!\rZaznaczona faktura została odrzucona, więc nie można jej "
                                "zaakceptować ani pobrać.\rDziałanie przerwane.")}));
        QCOMPARE(s.znaczniki(nr[0]), S("-/-/1"));
        // Several, all rejected: said of them all.
        s.ustawKursor(nr[1]);
        s.prompter.setNextAnswer(PrzyciskNie);
        s.kliknij("bbOdrzut");
        s.zaznacz({nr[0], nr[1]});
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(s.uruchomienia(S("4")), 0);
        QCOMPARE(s.ostrzezenia().last(), S("OSTRZEŻENIE: UWAGA!\rWszystkie zaznaczone faktury zostały odrzucone, więc "
                                           "nie można ich zaakceptować ani pobrać.\rDziałanie przerwane."));
    }

    // The host's database held by another program longer than Kovrel waits: an invoice whose file is there is
    // neither marked nor logged (the two never disagree), a rejection is not marked; each says why in one message
    // and the window stays usable. Once the database is free, both work.
    void bazaGospodarzaZablokowana()
    {
        PurchaseWindow s(18, 1, 2, S("FksefFA1800001.xml."));
        const QStringList nr = s.numery();
        s.folder.zapisz(S("FA_VAT/odebrane/") + s.prefiks + nr[0], test::readFile(kPrzyklad));
        test::HostLock blokada(s.folder);
        QVERIFY(blokada.zablokuj());
        s.zaznacz({nr[0]});
        s.kliknij("bbAkceptujPrzekaz");
        const auto bledy = s.prompter.wywolania(S("blad"));
        QCOMPARE(bledy.size(), 1);
        QVERIFY2(bledy[0].tresc.startsWith(S("Nie można oznaczyć faktury ") + nr[0] +
                                           S(" jako przekazanej: baza jest "
                                             "zajęta przez inny program")),
                 qPrintable(bledy[0].tresc));
        QCOMPARE(s.ostrzezenia().size(), 1);
        QVERIFY(s.ostrzezenia()[0].contains(s.nazwa(nr[0]) + S(": Nie można oznaczyć faktury ") + nr[0]));
        QVERIFY(!s.dziennik().contains(nr[0]));
        QVERIFY(QFile::exists(s.odebrany(nr[0])));

        s.prompter.wyczysc();
        s.ustawKursor(nr[1]);
        s.prompter.setNextAnswer(PrzyciskNie);
        s.kliknij("bbOdrzut");
        QCOMPARE(s.prompter.wywolania(S("blad")).size(), 1);
        QCOMPARE(s.prompter.wywolania(S("blad"))[0].tresc,
                 S("Nie można oznaczyć faktury jako odrzuconej: baza jest zajęta przez inny program (na przykład przez "
                   "Holmo); spróbuj ponownie za chwilę.\rDziałanie przerwane."));
        QVERIFY(s.przycisk("bbAkceptujPrzekaz")->isEnabled() && s.przycisk("bbOdrzut")->isEnabled());
        blokada.zwolnij();
        QCOMPARE(s.znaczniki(nr[0]), S("-/-/-"));
        QCOMPARE(s.znaczniki(nr[1]), S("-/-/-"));
        // Still as the fetch brought it: new, not rejected.
        QCOMPARE(s.tekst(nr[1], "status"), S("Nowa"));
        QCOMPARE(s.sprawdzBaze(), QString());

        s.prompter.wyczysc();
        s.zaznacz({nr[0]});
        s.kliknij("bbAkceptujPrzekaz");
        s.prompter.setNextAnswer(PrzyciskNie);
        s.ustawKursor(nr[1]);
        s.kliknij("bbOdrzut");
        QCOMPARE(s.prompter.wywolania(S("blad")).size(), 0);
        QCOMPARE(s.znaczniki(nr[0]), S("1/18/-"));
        QVERIFY(s.dziennik().contains(nr[0]));
        QCOMPARE(s.znaczniki(nr[1]), S("-/-/1"));
    }

    // Invoices of 40 days (two a day, from sellers of different NIPs), fetched for the whole range: the list reads
    // newest first by the date inside the KSeF number, day by day across the ten-day boundaries, and invoices of
    // one day come in the order the host's table keeps them.
    void kolejnoscWedlugPelnejDaty()
    {
        PurchaseWindow s(18, 1, 0, S("FksefFA1800001.xml."));
        const QDate dzis = QDate::currentDate();
        QProcess seed;
        seed.start(s.folder.plik(S("holmo.exe")),
                   {S("--seed"), S("--nip"), kNip, S("--count"), S("80"), S("--from"),
                    dzis.addDays(-39).toString(S("dd/MM/yyyy")), S("--to"), dzis.toString(S("dd/MM/yyyy")),
                    S("--vary-sellers"), S("--ksef-dir"), test::ksefDir()});
        QVERIFY(seed.waitForFinished(30000) && seed.exitCode() == 0);
        znajdz<DateEdit>(*s.okno, "leDataOd")->setDate(dodajDni(dataNaLiczbe(dzisiaj()), -45));
        s.kliknij("pPobierzKsef");
        QTRY_COMPARE(s.lista()->wiersze().rowCount(), 80);

        QStringList tabela;
        auto r = s.holmo.query(S("select KsefNumber from faktury order by rowid"));
        QVERIFY(r);
        for (int i = 0; i < r->rowCount(); ++i)
            tabela << r->text(i, S("KsefNumber"));
        QStringList widok;
        for (int p = 0; p < s.lista()->wiersze().rowCount(); ++p)
            widok << s.lista()->wiersze().text(s.lista()->model()->wierszZrodlowy(p), S("KsefNumber"));
        auto data = [](const QString& nr) { return QDate::fromString(nr.mid(11, 8), S("yyyyMMdd")); };
        QCOMPARE(data(widok.first()), dzis);
        QCOMPARE(data(widok.last()), dzis.addDays(-39));
        QSet<QString> sprzedawcy;
        for (int p = 1; p < widok.size(); ++p) {
            const QDate a = data(widok[p - 1]), b = data(widok[p]);
            QVERIFY2(a.isValid() && a >= b, qPrintable(widok[p - 1] + S(" before ") + widok[p]));
            if (a == b)
                QVERIFY2(tabela.indexOf(widok[p - 1]) < tabela.indexOf(widok[p]), qPrintable(widok[p]));
            sprzedawcy.insert(widok[p].left(10));
        }
        QVERIFY(sprzedawcy.size() > 2);
    }

    // The rejection question as the user meets it: Esc, the window's close button and Enter (its default, "Tak")
    // leave the invoice as it was; only "Nie" rejects it.
    void odrzucenieTylkoNaNie_data()
    {
        QTest::addColumn<int>("odpowiedz"); // 0 Esc, 1 the close button, 2 Enter, 3 "Nie"
        QTest::newRow("Esc") << 0;
        QTest::newRow("zamknięcie okna") << 1;
        QTest::newRow("Enter") << 2;
        QTest::newRow("Nie") << 3;
    }
    void odrzucenieTylkoNaNie()
    {
        QFETCH(int, odpowiedz);
        PurchaseWindow s(18, 1, 2, S("FksefFA1800001.xml."));
        const QString nr = s.numery().last();
        s.ustawKursor(nr);
        WidgetPrompter okna;
        Prompter* testowy = ustawPrompter(&okna);
        QString tekst;
        bool domyslneTak = false;
        wPytaniu([&](QMessageBox* box) {
            tekst = box->text();
            domyslneTak = box->defaultButton() == box->button(QMessageBox::Yes);
            if (odpowiedz == 2)
                QVERIFY(box->grab().save(test::artifactsDir() + S("/pytanie-odrzucenia.png")));
            switch (odpowiedz) {
            case 0:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case 1:
                box->close();
                break;
            case 2:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            default:
                box->button(QMessageBox::No)->click();
            }
        });
        s.kliknij("bbOdrzut");
        ustawPrompter(testowy);
        QVERIFY(domyslneTak);
        QVERIFY2(tekst.endsWith(S("?\nFaktura nr ") + s.pole(nr, "InvoiceNumber") + S(", sprzedawca: ") +
                                s.pole(nr, "SellerName") + S(", brutto: ") + s.tekst(nr, "GrossAmount") + S(" ") +
                                s.pole(nr, "Currency")),
                 qPrintable(tekst));
        QCOMPARE(s.znaczniki(nr), odpowiedz == 3 ? S("-/-/1") : S("-/-/-"));
        // Not rejected, it stays as the fetch brought it: new.
        QCOMPARE(s.tekst(nr, "status"), odpowiedz == 3 ? S("Odrzucono") : S("Nowa"));
        QCOMPARE(s.znaczniki(s.numery().first()), S("-/-/-"));
    }

    // A received folder gone while the window is open is made again, as at start; one the host cannot write into
    // (a file stands in its place) leaves the invoices unmarked and named, with the preview's files where they were.
    void folderOdebranych_data()
    {
        QTest::addColumn<bool>("zapisywalny");
        QTest::newRow("usunięty") << true;
        QTest::newRow("nie do zapisu") << false;
    }
    void folderOdebranych()
    {
        QFETCH(bool, zapisywalny);
        PurchaseWindow s(18, 1, 2, S("FksefFA1800001.xml."));
        const QStringList nr = s.numery();
        s.folder.zapisz(S("FA_VAT/podpisane/") + s.prefiks + nr[1], test::readFile(kPrzyklad));
        QVERIFY(QDir(sesja().folderOdebrane).removeRecursively());
        if (!zapisywalny)
            s.folder.zapisz(S("FA_VAT/odebrane"), "to nie folder");
        s.zaznacz(nr);
        s.kliknij("bbAkceptujPrzekaz");
        QCOMPARE(QFileInfo(sesja().folderOdebrane).isDir(), zapisywalny);
        for (const QString& n : nr) {
            QCOMPARE(s.znaczniki(n), zapisywalny ? S("1/18/-") : S("-/-/-"));
            QCOMPARE(QFile::exists(s.odebrany(n)), zapisywalny);
        }
        QCOMPARE(QFile::exists(s.podpisany(nr[1])), !zapisywalny);
        if (zapisywalny) {
            QCOMPARE(s.ostrzezenia(), QStringList{S("INFORMACJA: Przekazano 2 z 2 faktur.")});
        } else {
            QCOMPARE(s.ostrzezenia().size(), 1);
            QVERIFY(s.ostrzezenia()[0].contains(s.nazwa(nr[0])) && s.ostrzezenia()[0].contains(s.nazwa(nr[1])));
        }
        QVERIFY(s.przycisk("bbAkceptujPrzekaz")->isEnabled());
        QCOMPARE(s.sprawdzBaze(), QString());
    }
};

QTEST_MAIN(TestPurchaseTab)
#include "tst_PurchaseTab.moc"
