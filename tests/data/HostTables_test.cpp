/*
 * Tests the lists and registers that DataModule keeps over the host's database: the purchase list
 * with its derived columns and background reading, the marks for taken-over and rejected invoices,
 * the intake of handed-over XML files, and the moving of files after a send. Tests put rows in
 * through their own connections or files in through the program folder, call the module, and read
 * the tables or folders back. HostTablesTest opens everything; the fixtures for list reading and
 * for intake build on it. Tables exist only once the module has connected, so its set-up comes
 * first.
 */
#include "ProgramFolder.h"
#include "PurchaseListStatement.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace kovrel;
using kovrel::test::S;

namespace {

class HostTablesTest : public ::testing::Test
{
protected:
    test::ProgramFolder folder;
    std::unique_ptr<DataModule> dm;
    // The test's own connections to both files, beside the data module's.
    db::Database holmo;
    db::Database wlasna;

    void SetUp() override
    {
        folder.utworzFoldery();
        // Keeps the program's own file plain, so the test's connection below can open it without a
        // key.
        ustawienia().szyfrowanie = false;
        sesja().nip = S("1111111111");
        dm = std::make_unique<DataModule>();
        ASSERT_TRUE(dm->otworzBaze());
        ASSERT_TRUE(dm->otworzBazeHolmo(sesja().nip));
        // Opened after the module, which has created both files and their tables. create = false
        // makes a wrong path fail here rather than yield an empty database.
        ASSERT_TRUE(holmo.open(folder.plik(S("holmodb")), {.create = false}));
        ASSERT_TRUE(wlasna.open(folder.plik(S("dane/norvankf.sdb")), {.create = false}));
    }

    // Adds one invoice from seller 2222222222. The one date goes into the three date columns, as
    // :d is bound once and used three times. mod 1 is a purchase and 0 a sale; pobor and odrzut
    // are NULL unless given. A failed ASSERT leaves this helper but not the calling test.
    void faktura(const QString& nr, const QVariant& data, const QString& kupujacy = S("1111111111"),
                 const QVariant& pobor = {}, const QVariant& odrzut = {}, int mod = 1)
    {
        ASSERT_TRUE(holmo.exec(
            S("insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, SellerName, "
              "SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, SchemaVersion, SystemCode, "
              "InvoiceHash, InvoiceNumber, InvoiceType, InvoicingMode, FakturaMod, pobor, odrzut) values (:nr, 'r', "
              ":d, :d, :d, 'S', '2222222222', 'Nip', :kup, 'B', 'PLN', '1-0E', 'FA (3)', 'h', 'F/1', 'VAT', "
              "'Online', :mod, :pobor, :odrzut)"),
            {{S(":nr"), nr},
             {S(":d"), data},
             {S(":kup"), kupujacy},
             {S(":mod"), mod},
             {S(":pobor"), pobor},
             {S(":odrzut"), odrzut}}));
    }
};

TEST_F(HostTablesTest, ListaZakupowZPochodnymiKolumnami)
{
    faktura(S("2222222222-20230805-AAAAAAAAAAAA-01"), S("5-08-2023"));
    faktura(S("2222222222-20240101-BBBBBBBBBBBB-02"), S("15-01-2024 10:00"), S("1111111111"), 1, 1);
    faktura(S("2222222222-20220101-CCCCCCCCCCCC-03"), S(""), S("1111111111"), 0, 1);
    faktura(S("2222222222-20210101-DDDDDDDDDDDD-04"), QVariant());
    faktura(S("2222222222-20250101-EEEEEEEEEEEE-05"), S("01-01-2025"), S("9999999999"));            // another company
    faktura(S("2222222222-20250101-FFFFFFFFFFFF-06"), S("01-01-2025"), S("1111111111"), {}, {}, 0); // a sale
    ASSERT_TRUE(dm->zakupy().odswiez());
    const db::Rows& w = dm->zakupy().lista().wiersze();
    // Six invoices went in; the one for another buyer and the sale drop out.
    ASSERT_EQ(w.rowCount(), 4);
    EXPECT_EQ(w.columns().mid(0, 6), (QStringList{S("datawydania"), S("datawystawienia"), S("datanabycia"), S("datwyd"),
                                                  S("datwyst"), S("datnab")}));
    EXPECT_EQ(w.columns().last(), S("status"));
    // Expected order and derived values. "5-08-2023" gives "2023.08.05" for sorting and
    // "05-08-2023" for display, and a time after the date is cut off. An empty text turns into
    // zeros, while NULL stays NULL. Status is 1 when pobor is set, even with odrzut set too, 2
    // when odrzut alone is set, and 0 otherwise. Rows run from the highest date in the KSeF
    // number, 20240101, down to 20210101.
    const struct
    {
        const char* nr;
        QVariant datawydania;
        QVariant datwyd;
        int status;
    } oczekiwane[] = {
        {"2222222222-20240101-BBBBBBBBBBBB-02", S("2024.01.15"), S("15-01-2024"), 1}, // taken over wins
        {"2222222222-20230805-AAAAAAAAAAAA-01", S("2023.08.05"), S("05-08-2023"), 0},
        {"2222222222-20220101-CCCCCCCCCCCC-03", S("0000.00.00"), S("0000000000"), 2},
        {"2222222222-20210101-DDDDDDDDDDDD-04", QVariant(), QVariant(), 0},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.text(i, S("KsefNumber")), S(oczekiwane[i].nr));
        EXPECT_EQ(w.value(i, S("datawydania")), oczekiwane[i].datawydania) << i;
        EXPECT_EQ(w.value(i, S("datwyd")), oczekiwane[i].datwyd) << i;
        EXPECT_EQ(w.value(i, S("status")).toInt(), oczekiwane[i].status) << i;
    }
    ASSERT_TRUE(dm->sprzedaz().odswiez());
    EXPECT_EQ(dm->sprzedaz().lista().liczbaWierszy(), 0); // the sale's seller is not the company
}

TEST_F(HostTablesTest, NipZApostrofemNicNiePsuje)
{
    // The buyer's NIP is both stored and searched with the apostrophe. Pasted into the list's
    // statement, it would end the string early and the list would fail to open.
    faktura(S("2222222222-20230805-AAAAAAAAAAAA-01"), S("5-08-2023"), S("111'1"));
    ASSERT_TRUE(dm->zakupy().otworz(S("111'1")));
    EXPECT_EQ(dm->zakupy().lista().liczbaWierszy(), 1);
}

// The list is read in parts and put together outside the engine; it must give exactly what its single statement
// gives: the same columns with their declared types, the same values of the same types, in the same order (equal
// sort keys too). Two sets: keys of plain characters, and keys with Polish letters and characters outside the
// basic plane; both with NULLs, odd date texts, numbers where dates belong, amounts and every status.
class PurchaseListReadingTest : public HostTablesTest, public ::testing::WithParamInterface<bool>
{
protected:
    void wypelnij(bool nietypoweKlucze)
    {
        // Dates in odd shapes: missing, padded, too short, a number, a blob, a text with a zero
        // character inside. The emoji is one character to SQLite but two units in a QString, so
        // code that cuts texts by position outside the engine must count as SQLite does.
        const QVariant daty[] = {QVariant(),
                                 S(""),
                                 S("5-08-2023"),
                                 S("15-08-2023"),
                                 S("15-08-2023 10:00:00"),
                                 S("   "),
                                 S(" 5-08-2023"),
                                 S("5-08-2023 "),
                                 S("2023"),
                                 1.5,
                                 S("ąę-łó-źżćń"),
                                 S("1😀-08-2023"),
                                 QVariant(QString(S("1-0") + QChar(0) + S("8-2023"))),
                                 QByteArray("05-08-2023"),
                                 S("31-12-1999")};
        const QVariant znaczniki[] = {QVariant(), 0, 1, 2, S("1"), 1.0};
        // "12,50" is not a number to SQLite because of the comma, so it stays a text among the
        // amounts and its type must survive the reading.
        const QVariant kwoty[] = {QVariant(), 0, 1234.5, -0.01, 1e9, S("12,50")};
        // "-20230805" appears twice, so about half of the ordinary rows share one sort key and
        // their order among themselves is tested as well.
        const QString srodki[] = {S("-20230805"), S("-20240102"), S("-20230805"), S("-20231215")};
        const QString dziwne[] = {S("-2023ąę05"), S("-202😀0805"), S("-20"), S("-ŁÓDŹ1234"), S("")};
        // A small generator with a fixed seed instead of a random one, so a failure comes back on
        // the next run with the same rows.
        quint32 los = 12345;
        auto nastepny = [&los](quint32 n) {
            // Unsigned arithmetic wraps at 32 bits, which is well defined and part of the method.
            // The low bits of such a generator repeat quickly, so the lowest eight are dropped.
            // From 12345 the first step gives 3554416254; shifted it is 13884438, and modulo 4 the
            // result is 2.
            los = los * 1103515245u + 12345u;
            return (los >> 8) % n;
        };
        // One transaction for the whole set; otherwise SQLite would commit each of the 2400
        // inserts separately, which is far slower.
        ASSERT_TRUE(holmo.begin());
        for (int i = 0; i < 2400; ++i) {
            QString srodek = srodki[nastepny(4)];
            // About a quarter of the rows get an unusual key. For the plain set the condition ends
            // before nastepny() is called, so the two sets also differ in the values drawn
            // afterwards.
            if (nietypoweKlucze && nastepny(4) == 0)
                srodek = dziwne[nastepny(5)];
            // The running number keeps each KsefNumber distinct even where the sort keys are
            // equal. Row 0 of the plain set draws index 2 and becomes
            // 2222222222-20230805-000000-AB.
            const QString nr = S("2222222222") + srodek + S("-%1-AB").arg(i, 6, 10, QLatin1Char('0'));
            // Roughly one row in ten belongs to another buyer and one in twelve is a sale. Both
            // kinds must be left out, which leaves about 2400 * 0.9 * 11/12 = 1980 rows.
            const bool cudza = nastepny(10) == 0;
            const int mod = nastepny(12) == 0 ? 0 : 1;
            // Entries in braces are evaluated from left to right, so the draws below happen in the
            // written order with any compiler and the rows stay the same. Changing the order of
            // the entries changes the data.
            ASSERT_TRUE(holmo.exec(
                S("insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, "
                  "SellerName, SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, "
                  "SchemaVersion, SystemCode, NetAmount, VatAmount, GrossAmount, InvoiceHash, InvoiceNumber, "
                  "InvoiceType, InvoicingMode, FakturaMod, pobor, odrzut, modulpob, linkwer) values (:nr, 'r', :d1, "
                  ":d2, :d3, :s, '2222222222', 'Nip', :kup, 'Żółć Sp. z o.o.', 'PLN', '1-0E', 'FA (3)', :n, :v, :b, "
                  "'h', :f, 'VAT', 'Online', :mod, :pobor, :odrzut, :modul, :link)"),
                {{S(":nr"), nr},
                 {S(":d1"), daty[nastepny(15)]},
                 {S(":d2"), daty[nastepny(15)]},
                 {S(":d3"), daty[nastepny(15)]},
                 {S(":s"), nastepny(3) ? S("Hurtownia Łódź %1").arg(i % 7) : S("Zakład Ślęża")},
                 {S(":kup"), cudza ? S("9999999999") : S("1111111111")},
                 {S(":n"), kwoty[nastepny(6)]},
                 {S(":v"), kwoty[nastepny(6)]},
                 {S(":b"), kwoty[nastepny(6)]},
                 {S(":f"), S("FV/%1/2026").arg(i)},
                 {S(":mod"), mod},
                 {S(":pobor"), znaczniki[nastepny(6)]},
                 {S(":odrzut"), znaczniki[nastepny(6)]},
                 {S(":modul"), nastepny(2) ? QVariant(18) : QVariant()},
                 {S(":link"), nastepny(2) ? QVariant(S("https://qr/%1").arg(i)) : QVariant()}}));
        }
        ASSERT_TRUE(holmo.commit());
    }
};

TEST_P(PurchaseListReadingTest, JakJednoPolecenie)
{
    wypelnij(GetParam());
    // The reference result: the whole list from a single statement run by SQLite itself.
    auto wzor = holmo.query(test::kSqlListyZakupow, {{S(":nip"), S("1111111111")}});
    ASSERT_TRUE(wzor) << wzor.error().toStdString();
    const db::Rows& a = wzor.value();
    // Well below the 1980 rows to be expected, but enough to prove that the comparison is not made
    // on an almost empty list.
    ASSERT_GT(a.rowCount(), 1600);
    // In one part, and in two parts read at once on two connections.
    db::Database druga;
    ASSERT_TRUE(druga.open(folder.plik(S("holmodb")), {.create = false}));
    // A null pointer asks for one part, a second connection for two. The cast is needed because
    // the braces must hold a single type, and a bare nullptr has its own.
    for (db::Database* d : {static_cast<db::Database*>(nullptr), &druga}) {
        auto lista = PurchaseList::czytaj(holmo, S("1111111111"), d);
        ASSERT_TRUE(lista) << lista.error().toStdString();
        const db::Rows& b = lista.value();
        ASSERT_EQ(b.columns(), a.columns());
        EXPECT_EQ(b.declaredTypes(), a.declaredTypes());
        // Checked with ASSERT before the loops, which walk both results by the row and column
        // numbers of the first.
        ASSERT_EQ(b.rowCount(), a.rowCount());
        for (int r = 0; r < a.rowCount(); ++r)
            for (int k = 0; k < a.columnCount(); ++k) {
                const QVariant& x = a.value(r, k);
                const QVariant& y = b.value(r, k);
                // The type is compared too, because QVariant's == converts between number types:
                // an integer 1 and a real 1.0 would pass as equal although the reading had changed
                // the type.
                ASSERT_TRUE(x.typeId() == y.typeId() && x == y)
                    << (d ? "two parts, " : "one part, ") << "row " << r << ", " << a.columns().at(k).toStdString()
                    << ": " << x.toString().toStdString() << " / " << y.toString().toStdString();
            }
    }
    // The same through the data module, read off this thread on a connection of its own.
    dm->zakupy().otworzWTle(S("1111111111"));
    EXPECT_TRUE(dm->zakupy().wczytywana());
    // Waiting on the reading ends the work on the other thread; zaczekaj() then reports whether it
    // succeeded, and the list is looked at after that.
    dm->zakupy().wczytanie().waitForFinished();
    ASSERT_TRUE(dm->zakupy().zaczekaj());
    const db::Rows& c = dm->zakupy().lista().wiersze();
    ASSERT_EQ(c.rowCount(), a.rowCount());
    // Numbers in order are enough here, as the cells were compared one by one above.
    for (int r = 0; r < a.rowCount(); ++r)
        ASSERT_EQ(c.text(r, S("KsefNumber")), a.text(r, S("KsefNumber")));
}

// Bool() supplies false and true, so the test runs once with plain keys and once with the unusual
// ones mixed in.
INSTANTIATE_TEST_SUITE_P(Klucze, PurchaseListReadingTest, ::testing::Bool());

// A reading off the thread that is stopped leaves the list empty and the module usable; the next refresh reads.
TEST_F(HostTablesTest, PrzerwanyOdczytWTle)
{
    faktura(S("2222222222-20230805-AAAAAAAAAAAA-01"), S("5-08-2023"));
    // Atomic because one thread sets it while the reading's thread polls it.
    std::atomic<bool> wpuszczono = false;
    // Holds the reading at its start until the gate opens, so that przerwij() meets one that is
    // still under way and not one already finished.
    dm->zakupy().ustawPrzedWczytaniem([&wpuszczono] {
        while (!wpuszczono)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    dm->zakupy().otworzWTle(S("1111111111"));
    // The gate is opened from another thread after 50 ms, because the test's own thread is inside
    // przerwij() by then. If that call waits for the held reading, nobody else could let it go.
    std::thread wpuszczenie([&wpuszczono] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        wpuszczono = true;
    });
    dm->zakupy().przerwij();
    // A std::thread destroyed without a join ends the whole program, and this one still refers to
    // the local flag.
    wpuszczenie.join();
    EXPECT_FALSE(dm->zakupy().wczytywana());
    EXPECT_EQ(dm->zakupy().lista().liczbaWierszy(), 0);
    // The hook refers to a local variable, while the data module lives in the fixture and outlasts
    // it. It is removed before the next reading.
    dm->zakupy().ustawPrzedWczytaniem({});
    ASSERT_TRUE(dm->zakupy().odswiez());
    EXPECT_EQ(dm->zakupy().lista().liczbaWierszy(), 1);
}

TEST_F(HostTablesTest, OznaczeniaPobraniaIOdrzucenia)
{
    faktura(S("K1"), S("01-01-2025"));
    PurchaseList& zakupy = dm->zakupy();
    // Writes to two databases: the marks pobor and modulpob on the invoice in the host's file, and
    // a log row in pobfvks in the program's own.
    ASSERT_TRUE(zakupy.oznaczPobrana(S("2222222222"), S("K1"), S("/tmp/a.xml"), S("https://l/1"), 29));
    // A second take-over replaces the log row.
    ASSERT_TRUE(zakupy.oznaczPobrana(S("2222222222"), S("K1"), S(""), S("https://l/2"), 29));
    // Rejecting leaves pobor as it was, so the row ends up with both marks; the list shows such an
    // invoice as taken over.
    EXPECT_TRUE(zakupy.oznaczOdrzucona(S("K1")));
    auto f = holmo.query(S("select pobor, modulpob, odrzut from faktury where KsefNumber='K1'"));
    EXPECT_EQ(f->value(0, 0).toInt(), 1);
    EXPECT_EQ(f->value(0, 1).toInt(), 29);
    EXPECT_EQ(f->value(0, 2).toInt(), 1);
    auto p = wlasna.query(S("select pb_nip, pb_modulpob, pb_xmlfv, pb_linkwer from pobfvks"));
    // One row after two take-overs, with the second link and the now empty file path: the values
    // of the first are not kept.
    ASSERT_EQ(p->rowCount(), 1);
    EXPECT_EQ(p->text(0, S("pb_nip")), S("2222222222"));
    EXPECT_EQ(p->text(0, S("pb_xmlfv")), S(""));
    EXPECT_EQ(p->text(0, S("pb_linkwer")), S("https://l/2"));
    EXPECT_EQ(p->value(0, S("pb_modulpob")).toInt(), 29);
}

// Intake of handed-over files.
class IntakeTest : public HostTablesTest
{
protected:
    // Puts a file where the host hands invoices over, the folder that przyjmij() passes on as
    // folderPrzekazane.
    void plik(const QString& nazwa, const QByteArray& xml) { folder.zapisz(S("FA_VAT/przekazane/") + nazwa, xml); }
    // kseffv is the host's list, one fv element for each file name. The result holds the names
    // that were refused, not those whose file is missing.
    Result<QStringList> przyjmij(const QString& kseffv, int srodowisko = 0)
    {
        return dm->rejestr().przyjmijFaktury(kseffv, sesja().folderPrzekazane, srodowisko);
    }
    // The least an invoice needs for the intake. The arguments are pasted in as they are, so an
    // empty one gives an empty element and not a missing one. There is a single address line and
    // no byte-order mark.
    static QByteArray xml(const QByteArray& p13_1, const QByteArray& p13_2, const QByteArray& p14_2,
                          const QByteArray& p15, const QByteArray& nabywca = "Nabywca Łódź")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Faktura><Podmiot1><DaneIdentyfikacyjne><NIP>1111111111"
               "</NIP><Nazwa>Sprzedawca</Nazwa></DaneIdentyfikacyjne></Podmiot1><Podmiot2><DaneIdentyfikacyjne>"
               "<NIP>2222222222</NIP><Nazwa>" +
               nabywca +
               "</Nazwa></DaneIdentyfikacyjne><Adres><AdresL1>ul. Żytnia 1</AdresL1></Adres></Podmiot2>"
               "<Fa><P_1>2026-02-15</P_1><P_2>FV/1/2026</P_2><P_13_1>" +
               p13_1 + "</P_13_1><P_13_2>" + p13_2 + "</P_13_2><P_14_2>" + p14_2 + "</P_14_2><P_15>" + p15 +
               "</P_15></Fa></Faktura>";
    }
    // Sorted by file name, so tests can rely on row numbers. A failed query gives no rows, which
    // the row count in each test then catches.
    db::Rows rejestr()
    {
        auto r = holmo.query(S("select * from fakturywysyl order by InvoiceFN"));
        return r ? r.value() : db::Rows();
    }
};

TEST_F(IntakeTest, WierszRejestruZDanymiFaktury)
{
    plik(S("FksefFA180000100100000421.xml"), xml("100.50", "20", "4.6", "125.1"));
    const auto pominiete = przyjmij(S("<fv>FksefFA180000100100000421.xml</fv>"), 2);
    ASSERT_TRUE(pominiete);
    EXPECT_TRUE(pominiete->isEmpty());
    const db::Rows r = rejestr();
    ASSERT_EQ(r.rowCount(), 1);
    // Net is the sum of P_13_1 and P_13_2, 100.50 + 20, written with two decimals, and VAT is
    // formatted likewise, 4.6 as 4.60. Gross is not recalculated: the text of P_15 goes in
    // unchanged, hence 125.1.
    EXPECT_EQ(r.text(0, S("netto")), S("120.50"));
    EXPECT_EQ(r.text(0, S("vat")), S("4.60"));
    EXPECT_EQ(r.text(0, S("brutto")), S("125.1"));
    EXPECT_EQ(r.text(0, S("nazwa")), S("Nabywca Łódź")); // UTF-8 without a byte-order mark keeps its letters
    EXPECT_EQ(r.text(0, S("nip")), S("2222222222"));
    // The space after the first address line is stored even though no second line follows.
    EXPECT_EQ(r.text(0, S("adres")), S("ul. Żytnia 1 "));
    EXPECT_EQ(r.text(0, S("datawyst")), S("2026-02-15"));
    EXPECT_EQ(r.text(0, S("nrfakt")), S("FV/1/2026"));
    // These four numbers come from the file name. The digits after FksefFA are cut by position, 18
    // | 00001 | 001 | 00000421, giving module 18, book 1, set 1 and record 421.
    EXPECT_EQ(r.value(0, S("ModulFaktury")).toInt(), 18);
    EXPECT_EQ(r.value(0, S("KsiegaFaktury")).toInt(), 1);
    EXPECT_EQ(r.value(0, S("ZbiorFaktury")).toInt(), 1);
    EXPECT_EQ(r.value(0, S("RekordFaktury")).toInt(), 421);
    EXPECT_EQ(r.value(0, S("ksefmode")).toInt(), 2);
    EXPECT_EQ(r.text(0, S("ReferenceNumber")), S(""));
    EXPECT_TRUE(r.value(0, S("ReferenceNumber")).isValid()); // empty text, not NULL
    ASSERT_TRUE(dm->rejestr().otworzListy());
    // An empty ReferenceNumber marks a row that was not sent yet, so it belongs to the first list
    // and not to the second.
    EXPECT_EQ(dm->rejestr().listaDoWysylania().liczbaWierszy(), 1);
    EXPECT_EQ(dm->rejestr().listaWyslanych().liczbaWierszy(), 0);
}

TEST_F(IntakeTest, ListaZBrakujacymPustymIZlaNazwa)
{
    plik(S("FksefFA180000100100000001.xml"), xml("1", "", "", "1"));
    plik(S("FksefFA180000100100000003.xml"), xml("3", "", "", "3"));
    plik(S("FksefFA18000x10010000004.xml"), xml("4", "", "", "4"));
    plik(S("FksefFA180000100100000005.xml"), xml("5", "", "", "5"));
    // Six entries, and each way of handling one: 1 and 3 are taken, 2 has no file, the third has a
    // letter among its digits, the fifth is empty, and 5 stands behind the empty one.
    const auto pominiete = przyjmij(S("<fv>FksefFA180000100100000001.xml</fv><fv>FksefFA180000100100000002.xml</fv>"
                                      "<fv>FksefFA18000x10010000004.xml</fv><fv>FksefFA180000100100000003.xml</fv>"
                                      "<fv></fv><fv>FksefFA180000100100000005.xml</fv>"));
    ASSERT_TRUE(pominiete);
    // Just the malformed name is reported back. The missing file and the entry after the end of
    // the list are passed over without a word.
    EXPECT_EQ(pominiete.value(), QStringList{S("FksefFA18000x10010000004.xml")});
    const db::Rows r = rejestr();
    ASSERT_EQ(r.rowCount(), 2); // the missing file is skipped, the empty entry ends the list
    EXPECT_EQ(r.text(0, S("InvoiceFN")), S("FksefFA180000100100000001.xml"));
    EXPECT_EQ(r.text(1, S("InvoiceFN")), S("FksefFA180000100100000003.xml"));
}

TEST_F(IntakeTest, NowaWersjaDokumentuZastepujeWyslanaIPowtorzenie)
{
    // A row already sent, whose file name carries the KSeF number as an ending. It stands for the
    // same document as the _v2 file below, so names are matched on the document's digits, not as
    // whole texts.
    ASSERT_TRUE(
        holmo.exec(S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, InvoiceFN) values "
                     "('REF', 'S', 'K', 'FksefFA180000100100000007.xml.K')")));
    plik(S("FksefFA180000100100000007_v2.xml"), xml("7", "", "", "7"));
    // The file is listed twice in one call. The second entry must replace the row made by the
    // first, so one unsent row remains.
    ASSERT_TRUE(przyjmij(S("<fv>FksefFA180000100100000007_v2.xml</fv><fv>FksefFA180000100100000007_v2.xml</fv>")));
    const db::Rows r = rejestr();
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, S("InvoiceFN")), S("FksefFA180000100100000007_v2.xml"));
    EXPECT_EQ(r.text(0, S("ReferenceNumber")), S(""));
}

// The host lists a refused file again at the next start: its row is rewritten as always, and keeps the host's reason
// only while the file is the very one refused (its fingerprint) and the environment is the same. Otherwise the row
// is new, as the intake has always made it.
TEST_F(IntakeTest, OdrzuconaNiezmienionaZachowujePowod)
{
    const QString nazwa = S("FksefFA180000100100000421.xml");
    const QString lista = S("<fv>") + nazwa + S("</fv>");
    const QByteArray tresc = xml("100", "", "", "123");
    const QString powod = S("Błąd weryfikacji semantyki dokumentu faktury. (kod 450) Nieprawidłowy NIP.");
    const struct
    {
        const char* nazwa;
        bool zapamietana;     // the send kept the file's fingerprint
        QByteArray plikTeraz; // the file as listed again
        int srodowisko;
        bool zachowany;
    } przypadki[] = {
        {"ten sam plik", true, tresc, 0, true},
        {"plik zmieniony", true, xml("100", "", "", "124"), 0, false},
        {"inne środowisko", true, tresc, 2, false},
        {"bez odcisku", false, tresc, 0, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Each case starts from an empty register, or the row of the case before it would take
        // part.
        ASSERT_TRUE(holmo.exec(S("delete from fakturywysyl")));
        plik(nazwa, tresc);
        ASSERT_TRUE(przyjmij(lista));
        // Stands in for a refused send, which would leave the reason in opis. The first intake
        // above ran with environment 0.
        ASSERT_TRUE(holmo.exec(S("update fakturywysyl set opis=:o"), {{S(":o"), powod}}));
        QHash<QString, QByteArray> odrzucone;
        // Without a stored fingerprint the map stays empty, and then not even an unchanged file
        // keeps the reason.
        if (p.zapamietana)
            odrzucone.insert(nazwa, RefusedInvoices::skrot(tresc));
        // Replaces the file before it is listed again. In the second case the gross amount is 124
        // instead of 123, so its fingerprint no longer matches.
        plik(nazwa, p.plikTeraz);
        ASSERT_TRUE(dm->rejestr().przyjmijFaktury(lista, sesja().folderPrzekazane, p.srodowisko, odrzucone));
        const db::Rows r = rejestr();
        ASSERT_EQ(r.rowCount(), 1);
        EXPECT_EQ(r.text(0, S("opis")), p.zachowany ? powod : QString());
        // The rest of the row is the intake's, read from the file as it is now.
        EXPECT_EQ(r.text(0, S("brutto")), p.plikTeraz == tresc ? S("123") : S("124"));
        EXPECT_EQ(r.value(0, S("ksefmode")).toInt(), p.srodowisko);
        EXPECT_EQ(r.text(0, S("ReferenceNumber")), QString());
        // Lists the files whose row still carries a reason, so it must agree with the opis column
        // checked above.
        const auto zPowodem = dm->rejestr().odrzuconeWRejestrze();
        ASSERT_TRUE(zPowodem);
        EXPECT_EQ(zPowodem->contains(nazwa), p.zachowany);
    }
}

// The fingerprints of refused files: kept by a send, forgotten once accepted or no longer refused in the register.
TEST_F(IntakeTest, OdciskiOdrzuconychPlikow)
{
    RefusedInvoices& o = dm->odrzucone();
    EXPECT_TRUE(o.czytaj().isEmpty());
    // The first argument holds fingerprints to add or replace, the second names to forget.
    ASSERT_TRUE(o.zapisz({{S("a.xml"), RefusedInvoices::skrot("A")}, {S("b.xml"), RefusedInvoices::skrot("B")}}, {}));
    // One call does both: a.xml gets the fingerprint of its new content and b.xml goes.
    ASSERT_TRUE(o.zapisz({{S("a.xml"), RefusedInvoices::skrot("A2")}}, {S("b.xml")}));
    EXPECT_EQ(o.czytaj(), (QHash<QString, QByteArray>{{S("a.xml"), RefusedInvoices::skrot("A2")}}));
    ASSERT_TRUE(o.zapisz({{S("c.xml"), RefusedInvoices::skrot("C")}}, {}));
    // Works the other way round: the names given are kept and the rest, here a.xml, is dropped.
    ASSERT_TRUE(o.zostaw({S("c.xml")}));
    EXPECT_EQ(o.czytaj().keys(), QStringList{S("c.xml")});
    EXPECT_EQ(RefusedInvoices::skrot("C").size(), 32);
}

TEST_F(IntakeTest, UsunBrakujaceTylkoNiewyslane)
{
    plik(S("jest.xml"), "x");
    // Three rows with one file between them. brak.xml is unsent and without a file, so its row
    // goes; wyslany.xml has no file either, but its reference number shows that it was sent, and
    // the row must stay.
    ASSERT_TRUE(holmo.execScript(
        S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, InvoiceFN) values "
          "('', '', '', 'jest.xml'), ('', '', '', 'brak.xml'), ('REF', '', '', 'wyslany.xml');")));
    ASSERT_TRUE(dm->rejestr().usunBrakujace(sesja().folderPrzekazane));
    const db::Rows r = rejestr();
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.text(0, S("InvoiceFN")), S("jest.xml"));
    EXPECT_EQ(r.text(1, S("InvoiceFN")), S("wyslany.xml"));
}

// File moves after a send: every accepted invoice whose file still waits moves, none is overwritten or lost.
TEST_F(IntakeTest, PrzeniesienieWyslanychNicNieGubi)
{
    const struct
    {
        const char* plik;
        const char* ref;
        const char* ksef;
        const char* cel;      // name in the sent folder afterwards (nullptr: none there)
        bool zostaje;         // the handed-over file is still there
        const char* celPrzed; // content already at the target
    } przypadki[] = {
        {"a.xml", "REF", "K-1", "a.xml.K-1", false, nullptr},
        {"b.xml", "REF", "", "b.xml", false, nullptr},       // no KSeF number yet: the plain name
        {"c.xml", "", "", nullptr, true, nullptr},           // not accepted
        {"d.xml", "REF", "K-4", "d.xml.K-4", true, "stara"}, // target taken: nothing overwritten
        {"e.xml", "REF", "../../e", nullptr, true, nullptr}, // a name that leads out of the folder
    };
    // For each case the file waits in the handed-over folder under its plain name, with its own
    // name in its content, so a mix-up between files would show.
    for (const auto& p : przypadki) {
        plik(S(p.plik), QByteArray("tresc ") + p.plik);
        if (p.celPrzed)
            folder.zapisz(S("FA_VAT/wyslane/") + S(p.cel), p.celPrzed);
        ASSERT_TRUE(holmo.exec(S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, "
                                 "InvoiceFN) values (:r, '', :k, :f)"),
                               {{S(":r"), S(p.ref)}, {S(":k"), S(p.ksef)}, {S(":f"), S(p.plik)}}));
    }
    // A row whose file moved in an earlier batch is passed over.
    ASSERT_TRUE(holmo.exec(S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, "
                             "InvoiceFN) values ('REF', '', 'K-0', 'dawno.xml')")));
    const auto ile = dm->rejestr().przeniesWyslane(sesja().folderPrzekazane, sesja().folderWyslane);
    ASSERT_TRUE(ile);
    // a.xml and b.xml. A taken target, a file already gone, an unaccepted invoice and a refused
    // name do not count as moved, and none of them makes the call fail.
    EXPECT_EQ(ile.value(), 2);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        EXPECT_EQ(QFile::exists(sesja().folderPrzekazane + S(p.plik)), p.zostaje);
        if (p.cel) {
            // For d.xml the sent folder must still hold "stara", the earlier content, while the
            // new file goes on waiting at its old place.
            EXPECT_EQ(folder.czytaj(S("FA_VAT/wyslane/") + S(p.cel)),
                      p.celPrzed ? QByteArray(p.celPrzed) : QByteArray("tresc ") + p.plik);
        }
    }
    // a.xml.K-1, b.xml and d.xml.K-4; a further file would mean that c.xml or e.xml had got in
    // after all.
    EXPECT_EQ(QDir(sesja().folderWyslane).entryList(QDir::Files).size(), 3);
    EXPECT_FALSE(QFile::exists(folder.plik(S("e"))));

    // Without the sent folder every file stays where it is.
    plik(S("f.xml"), "f");
    ASSERT_TRUE(holmo.exec(S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, "
                             "InvoiceFN) values ('REF', '', 'K-6', 'f.xml')")));
    ASSERT_TRUE(QDir(sesja().folderWyslane).removeRecursively());
    // A missing target folder is a result of 0 and not an error. d.xml, accepted and still waiting
    // from the first call, stays put as well.
    EXPECT_EQ(dm->rejestr().przeniesWyslane(sesja().folderPrzekazane, sesja().folderWyslane).value(), 0);
    EXPECT_EQ(folder.czytaj(S("FA_VAT/przekazane/f.xml")), "f");
}

// Needs no fixture, as the names are made from the two texts alone. A sent file without a number
// gets no extra dot. The UPO name keeps its dot before the empty number, so "a.xml" + "." + "" +
// ".upo" gives two in a row.
TEST(NazwyPlikowWyslanych, JakWindows)
{
    EXPECT_EQ(OutgoingRegister::nazwaPlikuWyslanego(S("a.xml"), S("K")), S("a.xml.K"));
    EXPECT_EQ(OutgoingRegister::nazwaPlikuWyslanego(S("a.xml"), S("")), S("a.xml"));
    EXPECT_EQ(OutgoingRegister::nazwaPlikuUpo(S("a.xml"), S("")), S("a.xml..upo"));
    EXPECT_EQ(OutgoingRegister::nazwaPlikuUpo(S("a.xml"), S("K")), S("a.xml.K.upo"));
}

} // namespace
