// Opening the own database (key derivation), the intake of 2,000 handed-over files, and the re-read of a purchase
// list of 100,000 rows against the sqlite3 command-line tool reading the same rows, measured side by side.
// Usage: database_bench [runs]   (default 7; each figure is the median of the runs)
#include "BenchData.h"
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "PurchaseListStatement.h"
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
           "<Nazwa>Nabywca " +
           QByteArray::number(i) +
           " Sp. z o.o.</Nazwa></DaneIdentyfikacyjne><Adres>"
           "<AdresL1>ul. Żytnia 1</AdresL1><AdresL2>00-001 Warszawa</AdresL2></Adres></Podmiot2><Fa><P_1>2026-02-15"
           "</P_1><P_2>FV/" +
           QByteArray::number(i) +
           "/2026</P_2><P_13_1>100.00</P_13_1><P_14_1>23.00</P_14_1>"
           "<P_15>123.00</P_15></Fa></Faktura>";
}

// The sqlite3 command-line tool running a statement on the file, its output thrown away.
static double sqlite3Tool(const QString& plik, const QString& sql)
{
    return bench::czas([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("sqlite3"), {plik, sql});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            qFatal("the sqlite3 command-line tool failed");
    });
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int przebiegi = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    test::ProgramFolder folder(QStringLiteral("bench"));
    folder.utworzFoldery();
    sesja().nip = bench::kNipFirmy;

    // Own database: open an existing encrypted file (the key derivation is the cost) and a plain one.
    {
        DataModule dm;
        (void)dm.otworzBaze();
    }
    for (bool szyfr : {true, false}) {
        ustawienia().szyfrowanie = szyfr;
        {
            DataModule dm;
            (void)dm.otworzBaze();
        } // converts once
        std::vector<double> czasy;
        for (int i = 0; i < 5; ++i) {
            DataModule dm;
            czasy.push_back(bench::czas([&] { (void)dm.otworzBaze(); }));
        }
        bench::wynik(szyfr ? "open own database, encrypted (median of 5)" : "open own database, plain (median of 5)",
                     bench::mediana(czasy));
    }

    ustawienia().szyfrowanie = false;
    DataModule dm;
    (void)dm.otworzBaze();
    (void)dm.otworzBazeHolmo(sesja().nip);

    // Intake of 2,000 handed-over files, into an empty register each time.
    QString lista;
    for (int i = 0; i < 2000; ++i) {
        const QString nazwa = QStringLiteral("FksefFA1800001001%1.xml").arg(i, 8, 10, QLatin1Char('0'));
        folder.zapisz(QStringLiteral("FA_VAT/przekazane/") + nazwa, xml(i));
        lista += QStringLiteral("<fv>") + nazwa + QStringLiteral("</fv>");
    }
    db::Database holmo;
    (void)holmo.open(folder.plik(QStringLiteral("holmodb")));
    std::vector<double> przyjecia;
    for (int i = 0; i < przebiegi; ++i) {
        (void)holmo.exec(QStringLiteral("delete from fakturywysyl"));
        przyjecia.push_back(bench::czas([&] {
            (void)dm.rejestr().usunBrakujace(sesja().folderPrzekazane);
            (void)dm.rejestr().przyjmijFaktury(lista, sesja().folderPrzekazane, 0);
        }));
    }
    if (auto n = holmo.query(QStringLiteral("select count(*) from fakturywysyl")); !n || n->value(0, 0).toInt() != 2000)
        qFatal("the intake did not register 2,000 files");
    bench::cel("intake of 2,000 handed-over files", bench::mediana(przyjecia), "ms", 300);

    // The purchase list of 100,000 rows, read again as after every action, against the tool's plain read of the
    // same rows and its run of the list's single statement; interleaved, so that the machine's load weighs on all.
    bench::wstawZakupy(holmo, 100000);
    const QString plik = folder.plik(QStringLiteral("holmodb"));
    QString statement = test::kSqlListyZakupow;
    statement.replace(QStringLiteral(":nip"), QStringLiteral("'") + bench::kNipFirmy + QStringLiteral("'"));
    const QString zwykly = QStringLiteral("select * from faktury");
    std::vector<double> nasze, jednoPolecenie, cliZwykly, cliPolecenie;
    int wiersze = 0;
    for (int i = 0; i < przebiegi; ++i) {
        nasze.push_back(bench::czas([&] {
            auto r = PurchaseList::czytaj(holmo, bench::kNipFirmy);
            wiersze = r ? r->rowCount() : -1;
        }));
        cliZwykly.push_back(sqlite3Tool(plik, zwykly));
        cliPolecenie.push_back(sqlite3Tool(plik, statement));
        jednoPolecenie.push_back(bench::czas([&] {
            (void)holmo.query(test::kSqlListyZakupow, {{QStringLiteral(":nip"), bench::kNipFirmy}});
        }));
    }
    if (wiersze != 100000)
        qFatal("the purchase list has %d rows, not 100,000", wiersze);
    const double podloga = bench::mediana(cliZwykly);
    bench::wynik("sqlite3 tool, plain select * of the 100,000 rows", podloga);
    bench::wynik("sqlite3 tool, the list's single statement", bench::mediana(cliPolecenie));
    bench::wynik("Kovrel, the list's single statement read as it is", bench::mediana(jednoPolecenie));
    bench::wynik("Kovrel, purchase list re-read (rows ready for the grid)", bench::mediana(nasze));
    std::printf("ratio to the tool's run of the list statement: %.2f\n",
                bench::mediana(nasze) / bench::mediana(cliPolecenie));
    bench::cel("purchase list re-read, 100,000 rows", bench::mediana(nasze), "ms", 1.0, true, "sqlite3 select *",
               podloga);
    return 0;
}
