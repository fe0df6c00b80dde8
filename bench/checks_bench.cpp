// The invoice checks: 1,000 invoices the size of the official examples checked on two threads with the schemas
// compiled once; and the window started with 2,000 handed-over invoices, "Do wysłania" shown while their checks run
// off its thread, with the longest stall of its event loop meanwhile. Run offscreen: QT_QPA_PLATFORM=offscreen.
// Usage: checks_bench [runs]   (default 5)
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "checks/InvoiceCheckBatch.h"
#include "checks/InvoiceChecker.h"
#include "checks/InvoiceSchemas.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ToSendTab.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace kovrel;

namespace {

// Must stay ten digits long: faktury writes it over exactly ten bytes of each sample.
const QString kNip = QStringLiteral("5265877635");

// The official FA(3) examples in turn, each copy with the company as seller and a number of its own.
QList<QByteArray> faktury(int liczba)
{
    QList<QByteArray> wzory;
    const QDir d(test::ksefDir() + QStringLiteral("/examples/FA3"));
    // QDir lists by name unless told otherwise, so copy i comes from the same sample on each run.
    for (const QString& n : d.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile f(d.filePath(n));
        if (f.open(QIODevice::ReadOnly)) {
            QByteArray b = f.readAll();
            // Samples with an attachment element are left out; the copies are made from the
            // others.
            if (!b.contains("<Zalacznik>"))
                wzory << b;
        }
    }
    QList<QByteArray> wynik;
    for (int i = 0; i < liczba; ++i) {
        // Takes the samples in rotation, so at least one must have been read: the remainder by an
        // empty list's size is undefined.
        QByteArray b = wzory[i % wzory.size()];
        const qsizetype p2 = b.indexOf("</P_2>");
        // Goes in just before the closing tag: copy 7 of a sample numbered FV/1 becomes FV/1-7,
        // which keeps copies of one sample apart.
        b.insert(p2, "-" + QByteArray::number(i));
        // Searching from <Podmiot1> finds the seller's number and not another party's. The 5 skips
        // the tag <NIP> itself, and the position is looked up only after the insertion above,
        // which may have moved it.
        const qsizetype nip = b.indexOf("<NIP>", b.indexOf("<Podmiot1>")) + 5;
        b.replace(nip, 10, kNip.toLatin1());
        wynik << b;
    }
    return wynik;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number; the lower bound of 1 keeps the medians from being
    // taken of nothing.
    const int przebiegi = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // The checks get their date from this clock, so the result does not depend on the day of the
    // run. It lives on the stack of main, hence the reset to nullptr at the end.
    FixedClock zegar(QDate(2027, 1, 15));
    ustawZegar(&zegar);

    // 1,000 files on two threads.
    QTemporaryDir tmp;
    QStringList pliki;
    qint64 bajty = 0;
    const QList<QByteArray> tysiac = faktury(1000);
    for (int i = 0; i < tysiac.size(); ++i) {
        const QString p = tmp.filePath(QStringLiteral("f%1.xml").arg(i));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(tysiac[i]) != tysiac[i].size())
            qFatal("cannot write %s", qPrintable(p));
        pliki << p;
        bajty += tysiac[i].size();
    }
    const QString schematy = test::ksefDir() + QStringLiteral("/schemas/FA");
    // Timed on its own, ahead of the runs, so that compiling the schemas is reported separately
    // from checking.
    const double kompilacja = bench::czas([&] { (void)InvoiceSchemas::wspolne(schematy); });
    const InvoiceChecker sprawdzacz = InvoiceChecker::dlaFolderu(schematy);
    std::printf("1,000 invoices of %.1f KB on average; schemas FA(3) and FA(2) compiled once in %.1f ms\n",
                bajty / 1000.0 / 1024.0, kompilacja);
    const InvoiceChecker::Context kontekst{0, zegar.today()};
    std::vector<double> dwa, jeden, wszystkie;
    // The three variants take turns within each pass, so that a change in the machine's load falls
    // on all of them alike.
    for (int i = 0; i < przebiegi; ++i) {
        QList<InvoiceCheck> w;
        dwa.push_back(
            bench::czas([&] { w = InvoiceCheckBatch::sprawdz(sprawdzacz, pliki, kontekst, {}, nullptr, 2); }));
        // One invoice that fails ends the benchmark: a figure for files rejected early would not
        // be comparable. The test stands outside the timed call.
        for (const InvoiceCheck& c : w)
            if (!c.przechodzi())
                qFatal("%s does not pass", qPrintable(c.plik));
        jeden.push_back(
            bench::czas([&] { (void)InvoiceCheckBatch::sprawdz(sprawdzacz, pliki, kontekst, {}, nullptr, 1); }));
        wszystkie.push_back(bench::czas([&] { (void)InvoiceCheckBatch::sprawdz(sprawdzacz, pliki, kontekst); }));
    }
    bench::wynik("checking 1,000 invoices, one thread (median)", bench::mediana(jeden));
    // The thread count is worked out here and not reported by the batch, so it has to follow the
    // batch's own default: 1 to 4, e.g. 4 on a machine with 16 threads.
    std::printf("%-55s %10.1f ms   (%d threads)\n", "checking 1,000 invoices, default threads (median)",
                bench::mediana(wszystkie), qBound(1, QThread::idealThreadCount(), 4));
    bench::cel("checking 1,000 invoices on 2 threads, schemas compiled once", bench::mediana(dwa), "ms", 1000);

    // The window with 2,000 handed-over invoices.
    test::ProgramFolder folder(QStringLiteral("bench kontrola"));
    folder.utworzFoldery();
    sesja().nip = sesja().nipPolecenia = kNip;
    sesja().trybWidoku = 2;
    QByteArray kseffv;
    const QList<QByteArray> dwaTysiace = faktury(2000);
    // Names are numbered from 1 with eight digits, and the same name goes into the folder and into
    // the <fv> list, so that files and list agree.
    for (int i = 0; i < dwaTysiace.size(); ++i) {
        const QString nazwa = QStringLiteral("FksefFA1800001001%1.xml").arg(i + 1, 8, 10, QLatin1Char('0'));
        folder.zapisz(QStringLiteral("FA_VAT/przekazane/") + nazwa, dwaTysiace[i]);
        kseffv += "<fv>" + nazwa.toLatin1() + "</fv>";
    }
    folder.zapisz(QStringLiteral("Kovrel.ini"),
                  "<ksefModul>18</ksefModul><prksef>18</prksef><ksefUs>1</ksefUs><kseffv>" + kseffv + "</kseffv>");
    std::vector<double> pokazane, sprawdzone, przestoje;
    for (int i = 0; i < przebiegi; ++i) {
        {
            // Each run takes the files over anew, as a start of the program does.
            db::Database b;
            if (b.open(folder.plik(QStringLiteral("holmodb"))))
                (void)b.exec(QStringLiteral("delete from fakturywysyl"));
        }
        // Runs on to the end of the pass: pokazane is read after the first round of events,
        // sprawdzone when the checks are over, so the second figure includes the first.
        QElapsedTimer t;
        t.start();
        DataModule dm;
        MainWindow okno(dm);
        okno.show();
        QCoreApplication::processEvents();
        pokazane.push_back(t.nsecsElapsed() / 1e6);
        auto* karta = okno.findChild<ToSendTab*>(QStringLiteral("kartaDoWyslania"));
        // Guards the start-up figure: a list that is still incomplete must not count as shown.
        if (karta->findChild<DataGrid*>(QStringLiteral("dbgDoWysylu"))->wiersze().rowCount() != 2000)
            qFatal("the list does not show 2,000 invoices");
        // A timer of 5 ms stands for the user: the longest gap between its ticks is how long the window did not
        // answer.
        QElapsedTimer odTiku;
        odTiku.start();
        double najdluzszy = 0;
        QTimer tik;
        // Ticks at 5, 10 and 72 ms give gaps of 5, 5 and 62, so the stall is 62. The nominal 5 ms
        // are part of the figure.
        QObject::connect(&tik, &QTimer::timeout, [&] {
            najdluzszy = std::max(najdluzszy, odTiku.nsecsElapsed() / 1e6);
            odTiku.restart();
        });
        tik.start(5);
        // Waits for events up to 5 ms at a time and does not spin, which leaves the processor to
        // the checks. If they are already over, the loop is skipped and the stall stays 0.
        while (karta->kontrolaTrwa())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        sprawdzone.push_back(t.nsecsElapsed() / 1e6);
        przestoje.push_back(najdluzszy);
    }
    bench::wynik("2,000 handed-over invoices: every check in (median)", bench::mediana(sprawdzone));
    bench::cel("start-up to \"Do wysłania\" shown, 2,000 handed-over invoices", bench::mediana(pokazane), "ms", 1000);
    bench::cel("longest stall of the window while the checks run", bench::mediana(przestoje), "ms", 100);
    // Takes the clock out of use before zegar goes out of scope.
    ustawZegar(nullptr);
    return 0;
}
