// Start-up to the shown, usable main window with 100,000 purchase invoices and 10,000 register rows; the time until
// the purchase list, read off the window's thread, is in; fitting the columns of that list; and the resident memory
// with the window up. Run offscreen: QT_QPA_PLATFORM=offscreen. Usage: startup_bench [runs]   (default 5)
#include "BenchData.h"
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/DataGrid.h"
#include "controls/RowFilterModel.h"
#include "data/DataModule.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PurchaseTab.h"

#include <QApplication>
#include <QTimer>

using namespace kovrel;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int przebiegi = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    test::ProgramFolder folder(QStringLiteral("bench start"));
    folder.utworzFoldery();
    folder.zapisz(QStringLiteral("Kovrel.ini"), "<ksefModul>18</ksefModul><prksef>18</prksef><ksefUs>1</ksefUs>");
    sesja().nip = sesja().nipPolecenia = bench::kNipFirmy;
    sesja().trybWidoku = 0;
    {
        DataModule dm;
        (void)dm.otworzBaze();
        (void)dm.otworzBazeHolmo(sesja().nip);
        db::Database b;
        (void)b.open(folder.plik(QStringLiteral("holmodb")));
        bench::wstawZakupy(b, 100000);
        bench::wstawRejestr(b, folder, 10000);
    }
    const double przed = bench::rssMB();

    std::vector<double> starty, listy, dopasowania;
    double pierwszeDopasowanie = 0, pamiec = 0;
    int wiersze = 0;
    for (int i = 0; i < przebiegi; ++i) {
        QElapsedTimer t;
        t.start();
        DataModule dm;
        MainWindow okno(dm);
        okno.show();
        // The automatic download would ask the host, which is not there.
        okno.findChild<QTimer*>(QStringLiteral("zegarOdczytu"))->stop();
        QCoreApplication::processEvents();
        starty.push_back(t.nsecsElapsed() / 1e6);
        auto* zakupy = okno.findChild<PurchaseTab*>(QStringLiteral("kartaZakupowe"));
        while (zakupy->listaWczytywana())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        listy.push_back(t.nsecsElapsed() / 1e6);
        wiersze = okno.findChild<DataGrid*>(QStringLiteral("dbgZakup"))->wiersze().rowCount();
        if (i == 0) {
            // The first run stands for the program as the host starts it: a fresh process. The memory is taken once
            // the window has been idle long enough to make the purchase list's filter index, as it is while used.
            auto* grid = okno.findChild<DataGrid*>(QStringLiteral("dbgZakup"));
            while (!grid->filtrWierszy()->indeksGotowy())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            pamiec = bench::rssMB();
            pierwszeDopasowanie = bench::czas([&] { zakupy->dopasujKolumny(); });
            for (int k = 0; k < 5; ++k)
                dopasowania.push_back(bench::czas([&] { zakupy->dopasujKolumny(); }));
        }
    }
    if (wiersze != 100000)
        qFatal("the purchase list shows %d rows, not 100,000", wiersze);
    std::printf("resident memory before the window %.0f MB\n", przed);
    bench::wynik("purchase list in and shown (median)", bench::mediana(listy));
    bench::wynik("column fitting, 100,000 rows, first call", pierwszeDopasowanie);
    bench::cel("start-up to the shown, usable window, 100,000 + 10,000 rows", bench::mediana(starty), "ms", 1000);
    bench::cel("column fitting of the purchase list, 100,000 rows", bench::mediana(dopasowania), "ms", 300);
    bench::cel("resident memory with the window at 100,000 rows", pamiec, "MB", 250);
    return 0;
}
