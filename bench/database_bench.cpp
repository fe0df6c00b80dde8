// Opening the own database (key derivation), the intake of 2,000 handed-over files, and the purchase list of
// 100,000 rows against the sqlite3 command-line tool running the same statement.
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

using namespace kovrel;

static QByteArray xml(int i)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Faktura><Podmiot2><DaneIdentyfikacyjne><NIP>2222222222</NIP>"
           "<Nazwa>Nabywca " + QByteArray::number(i) + " Sp. z o.o.</Nazwa></DaneIdentyfikacyjne><Adres>"
           "<AdresL1>ul. Żytnia 1</AdresL1><AdresL2>00-001 Warszawa</AdresL2></Adres></Podmiot2><Fa><P_1>2026-02-15"
           "</P_1><P_2>FV/" + QByteArray::number(i) + "/2026</P_2><P_13_1>100.00</P_13_1><P_14_1>23.00</P_14_1>"
           "<P_15>123.00</P_15></Fa></Faktura>";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    test::ProgramFolder folder(QStringLiteral("bench"));
    folder.utworzFoldery();
    sesja().nip = QStringLiteral("1111111111");

    // Own database: open an existing encrypted file (the key derivation is the cost) and a plain one.
    {
        DataModule dm;
        (void)dm.otworzBaze();
    }
    for (bool szyfr : {true, false}) {
        ustawienia().szyfrowanie = szyfr;
        { DataModule dm; (void)dm.otworzBaze(); } // converts once
        QElapsedTimer t;
        double najlepszy = 1e9;
        for (int i = 0; i < 5; ++i) {
            DataModule dm;
            t.start();
            (void)dm.otworzBaze();
            najlepszy = std::min(najlepszy, t.nsecsElapsed() / 1e6);
        }
        bench::wynik(szyfr ? "open own database, encrypted (best of 5)" : "open own database, plain (best of 5)",
                     najlepszy);
    }

    ustawienia().szyfrowanie = false;
    DataModule dm;
    (void)dm.otworzBaze();
    (void)dm.otworzBazeHolmo(sesja().nip);

    // Intake of 2,000 handed-over files.
    QString lista;
    for (int i = 0; i < 2000; ++i) {
        const QString nazwa = QStringLiteral("FksefFA1800001001%1.xml").arg(i, 8, 10, QLatin1Char('0'));
        folder.zapisz(QStringLiteral("FA_VAT/przekazane/") + nazwa, xml(i));
        lista += QStringLiteral("<fv>") + nazwa + QStringLiteral("</fv>");
    }
    QElapsedTimer t;
    t.start();
    (void)dm.rejestr().usunBrakujace(sesja().folderPrzekazane);
    (void)dm.rejestr().przyjmijFaktury(lista, sesja().folderPrzekazane, 0);
    bench::wynik("intake of 2,000 handed-over files", t.nsecsElapsed() / 1e6, 1000);

    // Purchase list of 100,000 rows.
    db::Database holmo;
    (void)holmo.open(folder.plik(QStringLiteral("holmodb")));
    (void)holmo.begin();
    for (int i = 0; i < 100000; ++i) {
        const QString nr = QStringLiteral("2222222222-2026%1-%2-AB").arg(1000 + i % 1200, 4, 10, QLatin1Char('0')).arg(i, 12, 16, QLatin1Char('0')).toUpper();
        (void)holmo.exec(
            QStringLiteral("insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, "
                           "SellerName, SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, "
                           "SchemaVersion, SystemCode, NetAmount, VatAmount, GrossAmount, InvoiceHash, InvoiceNumber, "
                           "InvoiceType, InvoicingMode, FakturaMod, linkwer) values (:nr, '20260101-SE-1234567890-"
                           "1234567890-AB', :d, :d, :d, :s, '2222222222', 'Nip', '1111111111', 'Nabywca Sp. z o.o.', "
                           "'PLN', '1-0E', 'FA (3)', :n, :v, :b, 'X+wQflQVyRs1fImlI+xDPnWk1V37hys4O1lkx9iJbSA=', :f, "
                           "'VAT', 'Online', 1, :l)"),
            {{QStringLiteral(":nr"), nr},
             {QStringLiteral(":d"), QStringLiteral("%1-%2-2026").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0'))},
             {QStringLiteral(":s"), QStringLiteral("Sprzedawca %1 Spółka Akcyjna").arg(i % 500)},
             {QStringLiteral(":n"), 1000.0 + i},
             {QStringLiteral(":v"), 230.0 + i * 0.23},
             {QStringLiteral(":b"), 1230.0 + i * 1.23},
             {QStringLiteral(":f"), QStringLiteral("FV/%1/2026").arg(i)},
             {QStringLiteral(":l"), QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/2222222222/01-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA")}});
    }
    (void)holmo.commit();

    double nasz = 1e9;
    for (int i = 0; i < 3; ++i) {
        t.start();
        (void)dm.rejestr().otworzListy();
        (void)dm.zakupy().otworz(sesja().nip);
        (void)dm.sprzedaz().otworz(sesja().nip);
        nasz = std::min(nasz, t.nsecsElapsed() / 1e6);
    }
    std::printf("purchase list rows: %d\n", dm.zakupy().lista().liczbaWierszy());
    bench::wynik("open the four lists, 100,000 purchase rows (best of 3)", nasz);

    QString sql = PurchaseList::kSqlZakupy;
    sql.replace(QStringLiteral(":nip"), QStringLiteral("'1111111111'"));
    double cli = 1e9;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        t.start();
        p.start(QStringLiteral("sqlite3"), {folder.plik(QStringLiteral("holmodb")), sql});
        p.waitForFinished(-1);
        cli = std::min(cli, t.nsecsElapsed() / 1e6);
    }
    bench::wynik("sqlite3 command-line tool, same statement (best of 3)", cli);
    std::printf("ratio: %.2f (goal <= 2.0)\n", nasz / cli);
    std::printf("resident memory: %.0f MB\n", bench::rssMB());
    return 0;
}
