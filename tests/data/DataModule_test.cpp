/*
 * Runs DataModule against real database files and checks the outcome from outside, through
 * separate connections or the raw bytes. The tests follow a file's life: created when missing,
 * encrypted or decrypted to match the settings, its tables completed, its options read and
 * written, and left intact when a step fails. Settings and session are shared by the whole
 * program, so a test changes them before it opens the module's databases. Helper connections
 * refuse to create files, so a wrong path fails instead of passing on a new, empty database.
 */
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// Must equal the password the settings hold by default, because the tests open with it files that
// DataModule encrypted under unchanged settings.
const QByteArray kHaslo = QByteArray("rc4x512_907Kmop]+LtDbx");

class DatabaseTest : public ::testing::Test
{
protected:
    // The folder name has spaces and a Polish letter, so each test of this fixture also exercises
    // such a path.
    test::ProgramFolder folder{QStringLiteral("prog ram ł")};
    void SetUp() override { folder.utworzFoldery(); }

    QString bazaWlasna() const { return folder.plik(QStringLiteral("dane/norvankf.sdb")); }
    QString bazaHolmo() const { return folder.plik(QStringLiteral("holmodb")); }

    // A connection of its own, beside the data module's.
    static db::Database polaczenie(const QString& sciezka, const QByteArray& klucz = {})
    {
        db::Database b;
        db::OpenOptions o;
        // Without this a missing file would be created empty and the connection would look fine.
        o.create = false;
        o.key = klucz;
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and cannot be used
        // in a function that returns one. On failure the caller gets an unopened connection and
        // goes on.
        EXPECT_TRUE(b.open(sciezka, o));
        return b;
    }

    // Opens a file from outside the data module: with the key, or plain.
    static bool daSieOtworzyc(const QString& sciezka, const QByteArray& klucz)
    {
        db::Database b;
        db::OpenOptions o;
        o.create = false;
        o.key = klucz;
        // The tests count on open() itself failing for a wrong or absent key, not on the first
        // query after it.
        return b.open(sciezka, o).ok();
    }
    // Sorted by name so that a test can compare the whole list at once. A failed query gives an
    // empty list, which then fails that comparison.
    static QStringList tabele(db::Database& b)
    {
        QStringList t;
        auto r = b.query(QStringLiteral("select name from sqlite_master where type='table' order by name"));
        for (int i = 0; r && i < r->rowCount(); ++i)
            t << r->value(i, 0).toString();
        return t;
    }
    static QStringList kolumny(db::Database& b, const QString& tabela)
    {
        QStringList k;
        auto r =
            b.query(QStringLiteral("select name, type from pragma_table_info(:t)"), {{QStringLiteral(":t"), tabela}});
        for (int i = 0; r && i < r->rowCount(); ++i)
            k << r->value(i, 0).toString() + QLatin1Char(' ') + r->value(i, 1).toString().toUpper();
        return k;
    }
    // A failed query gives -1, which matches no version the tests expect.
    static qint64 wersja(db::Database& b)
    {
        auto r = b.query(QStringLiteral("PRAGMA user_version"));
        return r ? r->value(0, 0).toLongLong() : -1;
    }
};

TEST_F(DatabaseTest, NowaBazaWlasnaZostajeUtworzonaIZaszyfrowana)
{
    DataModule dm;
    ASSERT_TRUE(dm.otworzBaze());
    ASSERT_TRUE(dm.opcjeWlasne().ustawOpcje(S("tajne"), S("Zażółć gęślą jaźń")));
    {
        // The block closes this connection before the module closes and the file's bytes are
        // examined.
        db::Database b = polaczenie(bazaWlasna(), kHaslo);
        // sqlite_sequence is SQLite's own table, added as soon as some table uses AUTOINCREMENT.
        EXPECT_EQ(tabele(b), (QStringList{S("cer"), S("fa"), S("kolumnylist"), S("odrzuconefaktury"), S("opcje"),
                                          S("pobfvks"), S("sqlite_sequence"), S("zakupywidziane")}));
        EXPECT_EQ(wersja(b), 1);
        EXPECT_EQ(kolumny(b, S("pobfvks")),
                  (QStringList{S("pb_KsefNumber TEXT"), S("pb_modulpob SMALLINT"), S("pb_xmlfv TEXT"), S("pb_nip TEXT"),
                               S("pb_pobrano SMALLINT"), S("pb_linkwer TEXT")}));
        EXPECT_EQ(kolumny(b, S("cer")).size(), 23);
    }
    // Closed before the file is opened with other keys and read as bytes, so that no connection is
    // still at work on it.
    dm.zamknijBaze();

    // Proven from outside: the key opens it, nothing else does, and the bytes hold no table text.
    EXPECT_TRUE(daSieOtworzyc(bazaWlasna(), kHaslo));
    EXPECT_FALSE(daSieOtworzyc(bazaWlasna(), {}));
    EXPECT_FALSE(daSieOtworzyc(bazaWlasna(), QByteArray("zle haslo")));
    const QByteArray bajty = folder.czytaj(QStringLiteral("dane/norvankf.sdb"));
    // Guards the search below, which would find nothing in an empty or cut-off file and so prove
    // nothing.
    ASSERT_GT(bajty.size(), 4096);
    // The header text of a plain SQLite file, schema words, and the option name written above;
    // finding one would mean that some page was stored in clear.
    for (const char* jawny : {"SQLite format 3", "CREATE TABLE", "pobfvks", "op_opcja", "tajne"})
        EXPECT_EQ(bajty.indexOf(jawny), -1) << jawny;
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {bazaWlasna(), QStringLiteral("select count(*) from sqlite_master;")});
    // On a machine without the sqlite3 shell the process does not start and this check is passed
    // over. Where it runs, it must exit with an error, because it cannot read the file.
    if (sqlite.waitForStarted()) {
        sqlite.waitForFinished();
        EXPECT_NE(sqlite.exitCode(), 0) << sqlite.readAllStandardOutput().constData();
    }

    // Reopening finds everything again.
    DataModule dm2;
    ASSERT_TRUE(dm2.otworzBaze());
    EXPECT_EQ(dm2.opcjeWlasne().czytajOpcje(S("tajne")), S("Zażółć gęślą jaźń"));
}

TEST_F(DatabaseTest, JawnaBazaZostajeZaszyfrowanaAZaszyfrowanaOdszyfrowanaWedlugPrzelacznika)
{
    {
        db::Database b;
        // A plain database with one option and user_version 7, made without the module. Opening it
        // must encrypt the file, keep the option and set the version to 1.
        ASSERT_TRUE(b.open(bazaWlasna()));
        ASSERT_TRUE(b.exec(S("create table opcje (op_u INTEGER, op_opcja TEXT, op_wartosc TEXT)")));
        ASSERT_TRUE(b.exec(S("insert into opcje values (null, 'k', 'wartość')")));
        ASSERT_TRUE(b.exec(S("PRAGMA user_version=7")));
    }
    {
        DataModule dm; // switch on by default
        ASSERT_TRUE(dm.otworzBaze());
        EXPECT_EQ(dm.opcjeWlasne().czytajOpcje(S("k")), S("wartość"));
        db::Database b = polaczenie(bazaWlasna(), kHaslo);
        EXPECT_EQ(wersja(b), 1);
    }
    EXPECT_TRUE(daSieOtworzyc(bazaWlasna(), kHaslo));
    EXPECT_FALSE(daSieOtworzyc(bazaWlasna(), {}));

    // With the switch off, the next open must turn the encrypted file back into a plain one. Each
    // module lives in its own block, so it is gone before the file is probed from outside.
    ustawienia().szyfrowanie = false;
    {
        DataModule dm;
        ASSERT_TRUE(dm.otworzBaze());
        EXPECT_EQ(dm.opcjeWlasne().czytajOpcje(S("k")), S("wartość"));
    }
    EXPECT_TRUE(daSieOtworzyc(bazaWlasna(), {}));
}

TEST_F(DatabaseTest, ZleHasloToBladIPlikZostajeNietkniety)
{
    {
        DataModule dm;
        ASSERT_TRUE(dm.otworzBaze());
        ASSERT_TRUE(dm.opcjeWlasne().ustawOpcje(S("k"), S("v")));
    }
    const QByteArray przed = folder.czytaj(QStringLiteral("dane/norvankf.sdb"));
    // The file was encrypted under the default password. Changing it now makes the second module
    // arrive with the wrong key.
    ustawienia().hasloBazy = S("inne haslo");
    DataModule dm;
    const auto s = dm.otworzBaze();
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.error().isEmpty());
    EXPECT_FALSE(dm.opcjeWlasne().ustawOpcje(S("k"), S("w"))); // no connection left open
    // Compared byte by byte: a failed open must neither re-encrypt the file nor replace it with a
    // new one.
    EXPECT_EQ(folder.czytaj(QStringLiteral("dane/norvankf.sdb")), przed);
}

TEST_F(DatabaseTest, NieudanaZmianaSzyfrowaniaZostawiaPlikBezZmian)
{
    {
        db::Database b;
        ASSERT_TRUE(b.open(bazaWlasna()));
        ASSERT_TRUE(b.exec(S("create table opcje (op_u INTEGER, op_opcja TEXT, op_wartosc TEXT)")));
        ASSERT_TRUE(b.exec(S("insert into opcje values (null, 'k', 'v')")));
    }
    // Another program holds a write lock: the conversion cannot take place and must not half-happen.
    db::Database blokada;
    // A second connection holding BEGIN EXCLUSIVE shuts other connections out until the rollback
    // below. It must stay open while zaszyfrujBaze() runs.
    ASSERT_TRUE(blokada.open(bazaWlasna()));
    ASSERT_TRUE(blokada.exec(S("BEGIN EXCLUSIVE")));
    ustawienia().hasloBazy = S("x"); // keeps the key derivation cheap enough; the flow is the same
    {
        DataModule dm;
        EXPECT_FALSE(dm.zaszyfrujBaze());
    }
    // The lock has to go before the file is read again, or the check itself would be shut out.
    blokada.rollback();
    blokada.close();
    db::Database b;
    // Opened without a key, so success shows that the file is still plain, and the row read next
    // that its content survived.
    ASSERT_TRUE(b.open(bazaWlasna(), {.create = false}));
    auto r = b.query(S("select op_wartosc from opcje where op_opcja='k'"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text(0, S("op_wartosc")), S("v"));
}

TEST_F(DatabaseTest, OdszyfrowanieZOtwartymPolaczeniemDzialaDalej)
{
    DataModule dm;
    ASSERT_TRUE(dm.otworzBaze());
    ASSERT_TRUE(dm.opcjeWlasne().ustawOpcje(S("k"), S("v")));
    // otworzBaze() has just created the file encrypted, since the switch is on. The conversion
    // happens under the module's open connection, and the same module must read the option
    // afterwards without another otworzBaze().
    ASSERT_TRUE(dm.odszyfrujBaze());
    EXPECT_EQ(dm.opcjeWlasne().czytajOpcje(S("k")), S("v"));
    EXPECT_TRUE(daSieOtworzyc(bazaWlasna(), {}));
}

TEST_F(DatabaseTest, BrakujacaBazaHolmoPowstajeZeSchematem)
{
    sesja().nip = S("5265877635");
    DataModule dm;
    ASSERT_TRUE(dm.otworzBazeHolmo(sesja().nip));
    db::Database b = polaczenie(bazaHolmo());
    // No sqlite_sequence here, unlike in the program's own file: none of the host's tables uses
    // AUTOINCREMENT.
    EXPECT_EQ(tabele(b), (QStringList{S("c"), S("cw"), S("fa"), S("faktury"), S("fakturywysyl"), S("opcje")}));
    EXPECT_EQ(wersja(b), 1);
    EXPECT_EQ(kolumny(b, S("c")),
              (QStringList{S("mod INTEGER"), S("us INTEGER"), S("nip TEXT"), S("cr BLOB"), S("pk BLOB"), S("blc BLOB"),
                           S("prg INTEGER"), S("crnr TEXT"), S("crod DATE"), S("crdo DATE"), S("arch INTEGER")}));
    const QStringList fw = kolumny(b, S("fakturywysyl"));
    EXPECT_EQ(fw.size(), 22);
    EXPECT_TRUE(fw.contains(S("nazwa TEXT")));
    EXPECT_TRUE(fw.contains(S("jestupo INT")));
    EXPECT_EQ(kolumny(b, S("faktury")).size(), 26);
    // Connecting to the host's file also opens the lists built on it; nothing else in this test
    // asks for them.
    EXPECT_TRUE(dm.rejestr().listaDoWysylania().otwarty());
    EXPECT_TRUE(dm.rejestr().listaWyslanych().otwarty());
    EXPECT_TRUE(dm.zakupy().lista().otwarty());
    EXPECT_TRUE(dm.sprzedaz().lista().otwarty());
    // A second connect changes nothing.
    const QStringList przed = kolumny(b, S("fakturywysyl"));
    // The schema check runs again on complete tables and must not add a column twice.
    ASSERT_TRUE(dm.otworzBazeHolmo(sesja().nip));
    EXPECT_EQ(kolumny(b, S("fakturywysyl")), przed);
}

TEST(BazaHolmo, FolderZeZnakamiSpozaStronyKodowej)
{
    // The path to the host's database is opened as it is: letters the ANSI code page lacks must not be lost.
    test::ProgramFolder folder(QStringLiteral("Ωmega 漢字"));
    ustawienia().szyfrowanie = false;
    DataModule dm;
    ASSERT_TRUE(dm.otworzBazeHolmo(sesja().nip));
    EXPECT_TRUE(QFile::exists(folder.plik(QStringLiteral("holmodb"))));
    EXPECT_EQ(dm.sciezkaBazyHolmo(), folder.plik(QStringLiteral("holmodb")));
}

TEST_F(DatabaseTest, StareTabeleDostajaTylkoSwojeBrakujaceKolumny)
{
    {
        db::Database b;
        ASSERT_TRUE(b.open(folder.plik(S("holmodb"))));
        // Older forms of the tables, each short of some columns, with user_version 7. The check
        // must add what is missing to the existing tables instead of creating them anew.
        ASSERT_TRUE(b.execScript(
            S("create table faktury (KsefNumber TEXT NOT NULL, NrRefSesji TEXT NOT NULL, IssueDate DATE, "
              "InvoicingDate DATE, AcquisitionDate DATE, SellerName TEXT NOT NULL, SellerNIP TEXT NOT NULL, "
              "BuyerIdentifierType TEXT NOT NULL, BuyerIdentifierValue TEXT NOT NULL, BuyerName TEXT NOT NULL, "
              "Currency TEXT NOT NULL, SchemaVersion TEXT NOT NULL, SystemCode TEXT NOT NULL, NetAmount REAL, "
              "VatAmount REAL, GrossAmount REAL, InvoiceHash TEXT NOT NULL, InvoiceNumber TEXT NOT NULL, "
              "InvoiceType TEXT NOT NULL, FakturaMod SMALLINT, pobor SMALLINT);"
              "create table fakturywysyl (ReferenceNumber TEXT NOT NULL, SessionReferenceNumber TEXT NOT NULL, "
              "KsefNumber TEXT NOT NULL, InvoiceFN TEXT NOT NULL, ModulFaktury INT, KsiegaFaktury BIGINT, "
              "ZbiorFaktury INT, RekordFaktury BIGINT, opis TEXT);"
              "create table c (mod INTEGER, nip TEXT);"
              "PRAGMA user_version=7;")));
    }
    {
        db::Database b;
        ASSERT_TRUE(b.open(bazaWlasna()));
        ASSERT_TRUE(b.execScript(S("create table cer (ce_idx INTEGER PRIMARY KEY AUTOINCREMENT, ce_nip TEXT);"
                                   "create table pobfvks (pb_KsefNumber TEXT NOT NULL, pb_xmlfv TEXT);")));
    }
    // With encryption on, the program's own file would be converted, and the connection opened
    // below without a key would fail.
    ustawienia().szyfrowanie = false;
    DataModule dm;
    ASSERT_TRUE(dm.otworzBaze());
    ASSERT_TRUE(dm.otworzBazeHolmo(sesja().nip));
    db::Database wlasna = polaczenie(bazaWlasna());
    db::Database holmo = polaczenie(bazaHolmo());
    const QStringList cer = kolumny(wlasna, S("cer"));
    EXPECT_TRUE(cer.contains(S("ce_arch INTEGER")));
    EXPECT_TRUE(cer.contains(S("ce_od DATE")));
    EXPECT_FALSE(cer.contains(S("ce_pfx BLOB")));
    EXPECT_FALSE(cer.contains(S("ce_status TEXT")));
    EXPECT_TRUE(kolumny(wlasna, S("pobfvks")).contains(S("pb_linkwer TEXT")));
    const QStringList fak = kolumny(holmo, S("faktury"));
    // A new faktury table does have modulpob, yet it is not added to an existing one. The same
    // holds here for the two cer columns above: the check adds a chosen set, not everything a
    // table may lack.
    EXPECT_FALSE(fak.contains(S("modulpob SMALLINT")));
    EXPECT_TRUE(fak.contains(S("InvoicingMode TEXT")));
    EXPECT_TRUE(fak.contains(S("linkwer TEXT")));
    EXPECT_TRUE(fak.contains(S("odrzut SMALLINT")));
    EXPECT_TRUE(fak.contains(S("ksefmode SMALLINT")));
    const QStringList fw = kolumny(holmo, S("fakturywysyl"));
    // An added jestupo is declared INTEGER, while a newly created table declares it INT. kolumny()
    // compares the type as well, so the two tests expect different strings.
    for (const char* k : {"nazwa TEXT", "nip TEXT", "adres TEXT", "datawyst TEXT", "nrfakt TEXT", "brutto TEXT",
                          "vat TEXT", "netto TEXT", "jestupo INTEGER", "InvoiceLinkWer TEXT", "ksefmode INTEGER"})
        EXPECT_TRUE(fw.contains(S(k))) << k;
    EXPECT_TRUE(kolumny(holmo, S("c")).contains(S("arch INTEGER")));
    EXPECT_EQ(wersja(holmo), 1);
}

TEST_F(DatabaseTest, TabelaKtorejNieDaSieUzupelnicToBladPolaczenia)
{
    // A view where the register should be: the check cannot add the columns the program needs, and says so.
    {
        db::Database b;
        ASSERT_TRUE(b.open(folder.plik(S("holmodb"))));
        // SQLite cannot add a column to a view, so completing this "table" has to fail. The error
        // must name both the table and the missing column.
        ASSERT_TRUE(b.execScript(S("create table t (a TEXT);"
                                   "create view fakturywysyl as select a as ReferenceNumber from t;")));
    }
    DataModule dm;
    const auto s = dm.otworzBazeHolmo(sesja().nip);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.error().contains(S("fakturywysyl"))) << s.error().toStdString();
    EXPECT_TRUE(s.error().contains(S("nazwa"))) << s.error().toStdString();
    EXPECT_FALSE(dm.opcjeHolmo().ustawOpcje(S("k"), S("v"))); // the connection was closed again
}

TEST_F(DatabaseTest, OpcjeWObuBazach)
{
    ustawienia().szyfrowanie = false;
    DataModule dm;
    ASSERT_TRUE(dm.otworzBaze());
    ASSERT_TRUE(dm.otworzBazeHolmo(sesja().nip));
    // The same checks run on both files, since the two option stores must behave alike.
    for (const QString& plik : {bazaWlasna(), bazaHolmo()}) {
        OptionStore& opcje = plik == bazaHolmo() ? dm.opcjeHolmo() : dm.opcjeWlasne();
        EXPECT_EQ(opcje.czytajOpcje(S("nigdy")), QString());
        ASSERT_TRUE(opcje.ustawOpcje(S("k'ey"), S("it's")));
        // Set twice under one key, the option must be replaced and not added; the count below
        // proves that one row is left. The apostrophes would end a quoted string if the texts were
        // pasted into the statement.
        ASSERT_TRUE(opcje.ustawOpcje(S("k'ey"), S("O'Brien; drop table opcje;--")));
        EXPECT_EQ(opcje.czytajOpcje(S("k'ey")), S("O'Brien; drop table opcje;--"));
        EXPECT_EQ(opcje.czytajOpcje(S("K'EY")), QString()); // keys are case-sensitive
        db::Database b = polaczenie(plik);
        // Inside an SQL string a doubled apostrophe stands for one, so this looks for the key
        // k'ey.
        auto r = b.query(S("select count(*) from opcje where op_opcja='k''ey'"));
        EXPECT_EQ(r->value(0, 0).toInt(), 1);
        ASSERT_TRUE(opcje.usunOpcje(S("k'ey")));
        EXPECT_EQ(opcje.czytajOpcje(S("k'ey")), QString());
    }
}

} // namespace
