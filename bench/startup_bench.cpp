// Start-up to the shown main window with 100,000 purchase invoices and 10,000 register rows, and the resident
// memory afterwards. Run offscreen: QT_QPA_PLATFORM=offscreen.
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QTimer>

using namespace kovrel;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::ProgramFolder folder(QStringLiteral("bench start"));
    folder.utworzFoldery();
    folder.zapisz(QStringLiteral("Kovrel.ini"), "<ksefModul>18</ksefModul><prksef>18</prksef><ksefUs>1</ksefUs>");
    sesja().nip = sesja().nipPolecenia = QStringLiteral("1111111111");
    sesja().trybWidoku = 0;
    {
        DataModule dm;
        (void)dm.otworzBaze();
        (void)dm.otworzBazeHolmo(sesja().nip);
        db::Database b;
        (void)b.open(folder.plik(QStringLiteral("holmodb")));
        (void)b.begin();
        for (int i = 0; i < 100000; ++i)
            (void)b.exec(QStringLiteral(
                       "insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, "
                       "SellerName, SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, "
                       "SchemaVersion, SystemCode, NetAmount, VatAmount, GrossAmount, InvoiceHash, InvoiceNumber, "
                       "InvoiceType, InvoicingMode, FakturaMod, linkwer) values (:nr, '20260101-SE-1234567890-1234567890-AB',"
                       " :d, :d, :d, :s, '2222222222', 'Nip', '1111111111', 'Nabywca Sp. z o.o.', 'PLN', '1-0E', "
                       "'FA (3)', :n, :v, :b, 'X+wQflQVyRs1fImlI+xDPnWk1V37hys4O1lkx9iJbSA=', :f, 'VAT', 'Online', 1, "
                       "'https://qr-test.ksef.mf.gov.pl/invoice/2222222222/01-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA')"),
                   {{QStringLiteral(":nr"), QStringLiteral("2222222222-2026%1-%2-AB").arg(1000 + i % 1200, 4, 10, QLatin1Char('0')).arg(i, 12, 16, QLatin1Char('0')).toUpper()},
                    {QStringLiteral(":d"), QStringLiteral("%1-%2-2026").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0'))},
                    {QStringLiteral(":s"), QStringLiteral("Sprzedawca %1 Spółka Akcyjna").arg(i % 500)},
                    {QStringLiteral(":n"), 1000.0 + i},
                    {QStringLiteral(":v"), 230.0 + i * 0.23},
                    {QStringLiteral(":b"), 1230.0 + i * 1.23},
                    {QStringLiteral(":f"), QStringLiteral("FV/%1/2026").arg(i)}});
        for (int i = 0; i < 10000; ++i) {
            const QString plik = QStringLiteral("FksefFA1800001001%1.xml").arg(i, 8, 10, QLatin1Char('0'));
            folder.zapisz(QStringLiteral("FA_VAT/przekazane/") + plik, "<Faktura/>");
            (void)b.exec(QStringLiteral("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, "
                                  "InvoiceFN, ModulFaktury, KsiegaFaktury, ZbiorFaktury, RekordFaktury, nazwa, nip, "
                                  "adres, datawyst, nrfakt, brutto, vat, netto, ksefmode) values (:r, '', '', :f, 18, "
                                  "1, 1, :i, 'Kontrahent Sp. z o.o.', '3333333333', 'ul. Długa 1 00-001 Warszawa', "
                                  "'2026-02-15', :f, '123.00', '23.00', '100.00', 0)"),
                   {{QStringLiteral(":r"), i % 2 ? QStringLiteral("20260101-EE-1234567890-1234567890-AB") : QString()},
                    {QStringLiteral(":f"), plik},
                    {QStringLiteral(":i"), i}});
        }
        (void)b.commit();
    }
    const double przed = bench::rssMB();
    if (qEnvironmentVariableIsSet("KOVREL_BENCH_FAZY")) {
        // Phases one by one, to see where the time goes.
        DataModule d;
        QElapsedTimer f;
        f.start();
        (void)d.otworzBaze();
        bench::wynik("  own database", f.nsecsElapsed() / 1e6);
        f.start();
        (void)d.otworzBazeHolmo(sesja().nip);
        bench::wynik("  host database with its four lists", f.nsecsElapsed() / 1e6);
        f.start();
        (void)d.zakupy().odswiez();
        bench::wynik("  purchase list again", f.nsecsElapsed() / 1e6);
        f.start();
        (void)d.rejestr().usunBrakujace(sesja().folderPrzekazane);
        bench::wynik("  intake: missing files", f.nsecsElapsed() / 1e6);
        f.start();
        (void)d.rejestr().otworzListy();
        bench::wynik("  to-send and sent lists", f.nsecsElapsed() / 1e6);
        std::printf("  memory %.0f MB\n", bench::rssMB());
    }

    QElapsedTimer t;
    t.start();
    DataModule dm;
    double gotowe = 0;
    {
        MainWindow okno(dm);
        QObject::connect(&okno, &MainWindow::ustawionoOkno, [&] { gotowe = t.nsecsElapsed() / 1e6; });
        okno.show();
        okno.findChild<QTimer*>(QStringLiteral("zegarOdczytu"))->stop();
        QCoreApplication::processEvents();
        const double pokazane = t.nsecsElapsed() / 1e6;
        bench::wynik("window set up (configuration, databases, intake, lists)", gotowe);
        bench::wynik("start-up to the shown window, 100,000 + 10,000 rows", pokazane, 1500);
        std::printf("purchase rows %d, register rows to send %d, sent %d\n", dm.zakupy().lista().liczbaWierszy(),
                    dm.rejestr().listaDoWysylania().liczbaWierszy(), dm.rejestr().listaWyslanych().liczbaWierszy());
        const double rss = bench::rssMB();
        std::printf("resident memory %.0f MB (%.0f MB before the window; goal < 300 MB: %s)\n", rss, przed,
                    rss < 300 ? "met" : "NOT met");
    }
    return 0;
}
