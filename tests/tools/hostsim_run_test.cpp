// The simulator's executable run as Kovrel runs it: installed as "holmo.exe" in a program folder.
#include "HolmoDb.h"
#include "HostsimTestSupport.h"
#include "InvoiceXml.h"
#include "KsefNumber.h"
#include "Simulator.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace kovrel;
using namespace kovrel::hostsim;

namespace {

// First argument of an operation call. The test of wrong launch codes shows that another value in
// this place ends the run with exit code 1 and sends nothing.
const QString kLaunch = QStringLiteral("pQr5310");
// Key makeOwnDatabase() gives the company's own database when it is to be keyed. run() does not
// hand it to the program, so the simulator must open such a file without being told the key.
const QByteArray kOwnKey = "rc4x512_907Kmop]+LtDbx";

// The link form of a digest: '-' and '_' take the places of '+' and '/', and the trailing '=' is
// dropped. A 32-byte SHA-256 digest gives 43 characters here against 44 in plain Base64; the
// receipt's "X+wQ...bSA=" is the link's "X-wQ...bSA".
QString base64Url(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Text of the element `name` in an invoice file, found without the simulator's reader.
QString element(const QByteArray& xml, const QByteArray& name, const QByteArray& inside = {})
{
    // With `inside` given, the search starts at that parent's opening tag, so that the NIP of
    // Podmiot2 is not mistaken for the seller's, which comes earlier. A parent that is not there
    // gives -1, caught below together with the other two positions. Only tags without attributes
    // or prefix match.
    qsizetype from = inside.isEmpty() ? 0 : xml.indexOf(QByteArray('<' + inside + '>'));
    const qsizetype o = xml.indexOf(QByteArray('<' + name + '>'), from);
    const qsizetype c = xml.indexOf(QByteArray("</" + name + '>'), o);
    if (from < 0 || o < 0 || c < 0)
        return {};
    // The 2 counts '<' and '>' of the opening tag. In "<P_1>2026-02-03</P_1>" o is 0 and c is 15,
    // so the text starts at 5 and is 15 - 0 - 3 - 2 = 10 bytes long. XML entities stay undecoded.
    return QString::fromUtf8(xml.mid(o + name.size() + 2, c - o - name.size() - 2));
}

struct Outcome
{
    // Kept at -1 when the program did not finish in time or did not start, so a test that expects
    // 0 or 1 fails then. The status stays NormalExit in that case and does not show it.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString stderrText;
    QByteArray stdoutText;
};

// Gives each test a fresh temporary folder with its own copy of the program. The test and the
// program talk through files below that folder and through the database "holmodb": the test writes
// options and register rows, runs the program to its end, then reads the answers from the same
// tables. The test's connection stays open during the runs.
class HostRun : public testing::Test
{
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests can take the
    // program, the folders and the open database for granted.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_exe = m_dir.filePath(QStringLiteral("holmo.exe"));
        ASSERT_TRUE(QFile::copy(test::builtProgram(QStringLiteral("hostsim")), m_exe));
        // These are the folders the helpers and tests write to or name as targets: handed-over
        // invoices, receipts and fetched invoices. mkpath() also creates the parent FA_VAT.
        QDir(m_dir.path()).mkpath(QStringLiteral("FA_VAT/przekazane"));
        QDir(m_dir.path()).mkpath(QStringLiteral("FA_VAT/upo"));
        QDir(m_dir.path()).mkpath(QStringLiteral("FA_VAT/odebrane"));
        ASSERT_TRUE(holmodb::open(m_holmo, path(QStringLiteral("holmodb"))));
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Runs the program to its end before returning, so the caller may read files and tables
    // straight away. Entries of `env` have the form NAME=value and are added to the inherited
    // environment.
    Outcome run(const QStringList& args, const QStringList& env = {})
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // A fault variable set in the shell that started the tests would disturb the runs. It is
        // removed before `env` is applied, so a test can still set it on purpose.
        e.remove(QLatin1String(kFaultVariable));
        for (const QString& kv : env)
            e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(m_dir.path());
        p.start(m_exe, args);
        Outcome o;
        // Also false when the program could not be started. The second wait lets the killed
        // process end before its folder is used or removed, and the caller gets the untouched
        // defaults of Outcome.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return o;
        }
        o.exitCode = p.exitCode();
        o.status = p.exitStatus();
        o.stderrText = QString::fromLocal8Bit(p.readAllStandardError());
        // Left as raw bytes; the caller that needs text decodes it and deals with the line ends.
        o.stdoutText = p.readAllStandardOutput();
        return o;
    }

    // Kovrel's command line after the Windows split (empty passwords vanish).
    Outcome operation(int op, const QString& nipKey, int environment = 0, const QStringList& env = {})
    {
        // The order of the arguments is fixed: launch code, environment, NIP key, two numbers that
        // do not vary here, the operation as the sixth, then the password. Operation 1 fetches
        // purchases for the date range, and operation 4 does what the option `zrob` names.
        return run({kLaunch, QString::number(environment), nipKey, QStringLiteral("7"), QStringLiteral("3"),
                    QString::number(op), QStringLiteral("haslo")},
                   env);
    }

    // Writes the request into the option table first, because operation 4 takes its orders from
    // there and not from the command line. Options stay in the table between runs, so a test
    // passes each one its request depends on. The environment is 0 here.
    Outcome action(const std::vector<std::pair<QString, QString>>& options, const QString& nipKey,
                   const QStringList& env = {})
    {
        for (const auto& [k, v] : options)
            EXPECT_TRUE(holmodb::setOption(m_holmo, k, v));
        return operation(4, nipKey, 0, env);
    }

    // Reads an answer the last run left in the option table, such as the path of a fetched file.
    // The tests expect empty text when there was nothing to answer.
    QString option(const QString& key) { return holmodb::option(m_holmo, key); }

    // Builds the company's own database, from which operation 1 takes its date range. The dates
    // are text in the form dd/MM/yyyy, and both ends belong to the range: 03/02/2026 to 06/02/2026
    // yields the purchases of four days.
    void makeOwnDatabase(const QString& from, const QString& to, bool keyed = true)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("dane"));
        const QString file = path(QStringLiteral("dane/norvankf.sdb"));
        // A test may call this several times with another range or key. Without the removal,
        // CREATE TABLE would fail on the table of the earlier call, and a plain file could not
        // follow a keyed one.
        QFile::remove(file);
        db::Database own;
        db::OpenOptions o;
        // An empty key makes the plain variant of the file.
        o.key = keyed ? kOwnKey : QByteArray();
        ASSERT_TRUE(own.open(file, o));
        ASSERT_TRUE(own.exec(QStringLiteral("CREATE TABLE opcje (op_u INTEGER, op_opcja TEXT, op_wartosc TEXT)")));
        ASSERT_TRUE(holmodb::setOption(own, QStringLiteral("ksefOd"), from));
        ASSERT_TRUE(holmodb::setOption(own, QStringLiteral("ksefDo"), to));
    }

    // Fills the simulator's stock of purchases with `count` invoices whose buyer is `nip`. Ten
    // invoices from 01/02/2026 to 10/02/2026 fall one on each day, which the range test counts on.
    // A failed ASSERT ends this helper only, not the calling test.
    void seed(const QString& nip, int count, const QString& from, const QString& to)
    {
        const Outcome o = run({QStringLiteral("--seed"), QStringLiteral("--nip"), nip, QStringLiteral("--count"),
                               QString::number(count), QStringLiteral("--from"), from, QStringLiteral("--to"), to,
                               QStringLiteral("--ksef-dir"), test::ksefDir()});
        ASSERT_EQ(o.exitCode, 0) << o.stderrText.toStdString();
    }

    // The example with its invoice number made unique, so that the service does not take it for a duplicate.
    static QByteArray numbered(QByteArray example, const QString& suffix)
    {
        // The suffix follows the example's own number: "inny" gives FV2026/02/150-inny. `example`
        // is a copy, so the caller's bytes stay as they were. Bytes without that exact P_2 element
        // come back unchanged.
        const QByteArray number = "<P_2>FV2026/02/150-" + suffix.toUtf8() + "</P_2>";
        return example.replace("<P_2>FV2026/02/150</P_2>", number);
    }

    // One invoice handed over and registered as the intake does it.
    void handOver(const QString& name, const QByteArray& bytes)
    {
        // The folder must match the one send() puts into its option; the register below holds the
        // bare file name.
        QFile f(path(QStringLiteral("FA_VAT/przekazane/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes out what is still buffered. The program, being another process, must find
        // the whole file.
        f.close();
        // Empty text in the three number columns stands for "not sent yet". The column `opis` is
        // not set and so stays NULL, which the tests later tell apart from a refusal text.
        ASSERT_TRUE(m_holmo.exec(QStringLiteral("INSERT INTO fakturywysyl (ReferenceNumber, SessionReferenceNumber,"
                                                " KsefNumber, InvoiceFN, ksefmode) VALUES ('', '', '', :fn, 0)"),
                                 {{QStringLiteral("fn"), name}}));
    }

    // Asks for one file to be sent, named by its full path. The verdict is in the register row and
    // not in the exit code, which is 0 for a refused invoice too; read it with registerRow().
    Outcome send(const QString& name, const QString& nipKey, const QStringList& env = {})
    {
        return action({{protocol::klucz::zrob, protocol::zrob::wyslijfvdoksef},
                       {protocol::klucz::fnwyslijfvxml, path(QStringLiteral("FA_VAT/przekazane/") + name)}},
                      nipKey, env);
    }

    // A failed statement is recorded as a test failure and gives empty rows, so the caller goes on
    // to its own checks instead of reading a missing result.
    db::Rows query(const QString& sql, const db::Params& params = {})
    {
        auto r = m_holmo.query(sql, params);
        EXPECT_TRUE(r) << r.error().toStdString();
        return r ? r.value() : db::Rows();
    }

    // Finds the row by file name, so a test needs a different name for each invoice it hands over;
    // reading row 0 would otherwise be ambiguous.
    db::Rows registerRow(const QString& name)
    {
        return query(QStringLiteral("SELECT * FROM fakturywysyl WHERE InvoiceFN = :fn"),
                     {{QStringLiteral("fn"), name}});
    }

    // Declared before m_holmo on purpose of order: members are destroyed in reverse, so the
    // database object is gone before the folder is deleted. Windows does not delete files that are
    // still open.
    QTemporaryDir m_dir;
    QString m_exe;
    db::Database m_holmo;
};

// Two companies get purchases, one of them is fetched, first for a narrow range and then for the
// full one. Each stored row is checked against the date it must have and against the invoice file
// fetched by its number.
TEST_F(HostRun, OperationOneStoresTheCompanysPurchasesOfTheRange)
{
    seed(QStringLiteral("1234567890"), 10, QStringLiteral("01/02/2026"), QStringLiteral("10/02/2026"));
    seed(QStringLiteral("2222222222"), 5, QStringLiteral("01/02/2026"), QStringLiteral("10/02/2026"));
    makeOwnDatabase(QStringLiteral("03/02/2026"), QStringLiteral("06/02/2026"));
    // A key may be a NIP with a suffix. The rows keep the whole key as buyer identifier, still
    // with type "Nip", while the invoices themselves carry just the ten digits, as the check of
    // Podmiot2 shows.
    const QString key = QStringLiteral("1234567890-00001");

    ASSERT_EQ(operation(1, key).exitCode, 0);
    // IssueDate is text in the form dd-MM-yyyy, so this order is the order of days only within one
    // month, which holds for 3 to 6 February.
    db::Rows rows = query(QStringLiteral("SELECT * FROM faktury ORDER BY IssueDate"));
    ASSERT_EQ(rows.rowCount(), 4);
    static const QStringList notNullTexts{QStringLiteral("KsefNumber"),          QStringLiteral("NrRefSesji"),
                                          QStringLiteral("SellerName"),          QStringLiteral("SellerNIP"),
                                          QStringLiteral("BuyerIdentifierType"), QStringLiteral("BuyerIdentifierValue"),
                                          QStringLiteral("BuyerName"),           QStringLiteral("Currency"),
                                          QStringLiteral("SchemaVersion"),       QStringLiteral("SystemCode"),
                                          QStringLiteral("InvoiceHash"),         QStringLiteral("InvoiceNumber"),
                                          QStringLiteral("InvoiceType"),         QStringLiteral("InvoicingMode")};
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto t = [&](const char* c) { return rows.text(r, QLatin1String(c)); };
        SCOPED_TRACE(t("KsefNumber").toStdString());
        for (const QString& c : notNullTexts)
            EXPECT_FALSE(rows.text(r, c).isEmpty()) << c.toStdString();
        // Row 0 is 3 February and row 3 is 6 February: one purchase a day, from the first day of
        // the range.
        const QDate day(2026, 2, 3 + r);
        EXPECT_EQ(t("IssueDate"), day.toString(QStringLiteral("dd-MM-yyyy")));
        EXPECT_EQ(t("InvoicingDate"), t("IssueDate"));
        EXPECT_EQ(t("AcquisitionDate"), t("IssueDate"));
        EXPECT_EQ(t("BuyerIdentifierValue"), key);
        EXPECT_EQ(t("BuyerIdentifierType"), QStringLiteral("Nip"));
        EXPECT_EQ(t("SystemCode"), QStringLiteral("FA (3)"));
        EXPECT_EQ(t("InvoicingMode"), QStringLiteral("Online"));
        EXPECT_EQ(rows.value(r, QStringLiteral("FakturaMod")).toInt(), 1);
        EXPECT_EQ(rows.value(r, QStringLiteral("ksefmode")).toInt(), 0);
        EXPECT_TRUE(isValidKsefNumber(t("KsefNumber")));
        // A KSeF number begins with the seller's NIP and the date as yyyyMMdd, for row 0
        // "<SellerNIP>-20260203".
        EXPECT_TRUE(
            t("KsefNumber").startsWith(t("SellerNIP") + QLatin1Char('-') + day.toString(QStringLiteral("yyyyMMdd"))));

        // The invoice itself, fetched as Kovrel fetches it, agrees with its row.
        const QString target = path(QStringLiteral("FA_VAT/odebrane/") + t("KsefNumber") + QStringLiteral(".xml"));
        ASSERT_EQ(action({{protocol::klucz::zrob, protocol::zrob::pobierzfvxml},
                          {protocol::klucz::pobierzfvxml, t("KsefNumber")},
                          {protocol::klucz::fnpobierzfvxml, target}},
                         key)
                      .exitCode,
                  0);
        EXPECT_EQ(option(protocol::klucz::pobranafvxml), target);
        const QByteArray bytes = test::readFile(target);
        ASSERT_FALSE(bytes.isEmpty());
        // Taken over the exact bytes of the fetched file. The same digest must appear twice in the
        // row: in plain Base64 as InvoiceHash and in the URL form at the end of the link.
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        EXPECT_EQ(t("InvoiceHash"), QString::fromLatin1(digest.toBase64()));
        const QString link = QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/") + t("SellerNIP") +
                             QLatin1Char('/') + t("IssueDate") + QLatin1Char('/') + base64Url(digest);
        EXPECT_EQ(t("linkwer"), link);
        EXPECT_EQ(option(protocol::klucz::pobranafvlinlwer), link);
        EXPECT_EQ(element(bytes, "NIP", "Podmiot2"), QStringLiteral("1234567890"));
        EXPECT_EQ(element(bytes, "P_1"), day.toString(Qt::ISODate));
        EXPECT_EQ(element(bytes, "P_2"), t("InvoiceNumber"));
        if (r == 0) {
            EXPECT_EQ(test::schemaErrors(target, QStringLiteral("schemas/FA/schemat_FA(3)_v1-0E.xsd")), QString());
        }
    }

    // A second fetch adds nothing twice and keeps Kovrel's marks; a wider range adds the rest.
    const QString marked = rows.text(0, QStringLiteral("KsefNumber"));
    ASSERT_TRUE(m_holmo.exec(QStringLiteral("UPDATE faktury SET pobor = 1, modulpob = 18 WHERE KsefNumber = :k"),
                             {{QStringLiteral("k"), marked}}));
    // The program reads the range from this file at its next run, so a wider range needs a new
    // file and no change to the call.
    makeOwnDatabase(QStringLiteral("01/02/2026"), QStringLiteral("10/02/2026"));
    ASSERT_EQ(operation(1, key).exitCode, 0);
    // The 4 rows already there plus 6 new ones. The 5 purchases of the other company must not
    // appear, which the next check confirms by buyer.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM faktury")).value(0, 0).toInt(), 10);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM faktury WHERE BuyerIdentifierValue = :k"),
                    {{QStringLiteral("k"), key}})
                  .value(0, 0)
                  .toInt(),
              10);
    const db::Rows kept = query(QStringLiteral("SELECT pobor, modulpob FROM faktury WHERE KsefNumber = :k"),
                                {{QStringLiteral("k"), marked}});
    // Row 0 was marked before the second fetch; a fetch that replaced known rows would lose both
    // values.
    EXPECT_EQ(kept.value(0, 0).toInt(), 1);
    EXPECT_EQ(kept.value(0, 1).toInt(), 18);
}

// Neither the dates nor the folder of examples is given to the seeding run here: the folder comes
// from KOVREL_KSEF_DIR, and the dates are left to the program.
TEST_F(HostRun, OperationOneOpensAPlainOrKeyedOwnDatabaseAndSeedsFromTheEnvironment)
{
    const Outcome seeded = run({QStringLiteral("--seed"), QStringLiteral("--nip"), QStringLiteral("1234567890"),
                                QStringLiteral("--count"), QStringLiteral("3")},
                               {QStringLiteral("KOVREL_KSEF_DIR=") + test::ksefDir()});
    ASSERT_EQ(seeded.exitCode, 0) << seeded.stderrText.toStdString();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Forty days back to today must cover the dates the seeding chose by itself, since the test
    // expects to find all 3 invoices.
    const QString monthAgo = QDate::currentDate().addDays(-40).toString(QStringLiteral("dd/MM/yyyy"));
    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed" : "plain");
        // A fetch does not add known rows again, so the rows of the plain pass would make the
        // keyed pass count 3 even if it fetched nothing.
        ASSERT_TRUE(m_holmo.exec(QStringLiteral("DELETE FROM faktury")));
        makeOwnDatabase(monthAgo, today, keyed);
        ASSERT_EQ(operation(1, QStringLiteral("1234567890")).exitCode, 0);
        EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM faktury")).value(0, 0).toInt(), 3);
    }
}

TEST_F(HostRun, DemoDataNamesTheCompanyAsBuyerAndAsSellerAndStaysValid)
{
    // A company name that needs escaping in XML; the seeded purchases name it as buyer, their sellers vary.
    const QString nip = QStringLiteral("5261040828");
    // The quotes and the '&' must be escaped in the file and come back as they were when the file
    // is read; a raw '&' would make the XML malformed.
    const QString name = QStringLiteral("Biuro \"Rachunkowe\" Kowalski & Syn Sp. z o.o.");
    const Outcome seeded = run({QStringLiteral("--seed"), QStringLiteral("--nip"), nip, QStringLiteral("--count"),
                                QStringLiteral("12"), QStringLiteral("--buyer-name"), name,
                                QStringLiteral("--vary-sellers"), QStringLiteral("--ksef-dir"), test::ksefDir()});
    ASSERT_EQ(seeded.exitCode, 0) << seeded.stderrText.toStdString();
    db::Database index;
    // The simulator's own index of seeded purchases. The column `plik` holds a path relative to
    // the folder holmo-ksef.
    ASSERT_TRUE(index.open(path(QStringLiteral("holmo-ksef/index.sqlite"))));
    const auto rows = index.query(QStringLiteral("SELECT plik, sellerNip, buyerNip, buyerName FROM zakupy"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows.value().rowCount(), 12);
    QSet<QString> sellers;
    for (int r = 0; r < rows.value().rowCount(); ++r) {
        const QString file = path(QStringLiteral("holmo-ksef/") + rows.value().text(r, QStringLiteral("plik")));
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(rows.value().text(r, QStringLiteral("buyerNip")), nip);
        EXPECT_EQ(rows.value().text(r, QStringLiteral("buyerName")), name);
        EXPECT_NE(rows.value().text(r, QStringLiteral("sellerNip")), nip);
        sellers.insert(rows.value().text(r, QStringLiteral("sellerNip")));
        const InvoiceFacts facts = readInvoice(test::readFile(file));
        EXPECT_EQ(facts.buyerName, name);
        EXPECT_EQ(facts.sellerNip, rows.value().text(r, QStringLiteral("sellerNip")));
        EXPECT_EQ(test::schemaErrors(file, QStringLiteral("schemas/FA/schemat_FA(3)_v1-0E.xsd")), QString());
    }
    // Twelve invoices must name at least six different sellers, which shows that --vary-sellers
    // had an effect. The loop has also checked that the company does not sell to itself.
    EXPECT_GT(sellers.size(), 5);

    // Handed-over sales invoices: the company as seller, the host's file names, accepted when sent.
    const Outcome handed =
        run({QStringLiteral("--hand-over"), QStringLiteral("--nip"), nip, QStringLiteral("--name"), name,
             QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--module"), QStringLiteral("18"),
             QStringLiteral("--ledger"), QStringLiteral("2"), QStringLiteral("--ksef-dir"), test::ksefDir()});
    ASSERT_EQ(handed.exitCode, 0) << handed.stderrText.toStdString();
    // One name a line, in the system's text form (on Windows a line ends with CR LF).
    const QStringList names = QString::fromLocal8Bit(handed.stdoutText)
                                  .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // The whole list is compared, so the names must come in ascending order and anything else
    // printed to standard output would fail the test.
    ASSERT_EQ(names, (QStringList{QStringLiteral("FksefFA180000200100000001.xml"),
                                  QStringLiteral("FksefFA180000200100000002.xml"),
                                  QStringLiteral("FksefFA180000200100000003.xml")}));
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        const QString file = path(QStringLiteral("FA_VAT/przekazane/") + n);
        const InvoiceFacts facts = readInvoice(test::readFile(file));
        EXPECT_EQ(facts.sellerNip, nip);
        EXPECT_EQ(facts.sellerName, name);
        EXPECT_EQ(test::schemaErrors(file, QStringLiteral("schemas/FA/schemat_FA(3)_v1-0E.xsd")), QString());
        // The test registers the files itself, in the same form as handOver(), because send()
        // reports its result in the register row.
        ASSERT_TRUE(m_holmo.exec(QStringLiteral("INSERT INTO fakturywysyl (ReferenceNumber, SessionReferenceNumber,"
                                                " KsefNumber, InvoiceFN, ksefmode) VALUES ('', '', '', :fn, 0)"),
                                 {{QStringLiteral("fn"), n}}));
        // Sent under the NIP that the invoice names as seller; another NIP would be refused with
        // code 410, as the send test shows.
        ASSERT_EQ(send(n, nip).exitCode, 0);
        EXPECT_FALSE(registerRow(n).text(0, QStringLiteral("ReferenceNumber")).isEmpty());
    }
}

// Follows one accepted invoice through its stages, each needing the one before: sending gives the
// reference numbers, the next action gives the KSeF number, and number and session together give
// the receipt. Three refused files go in beside it and must not get a number.
TEST_F(HostRun, SalesInvoiceGoesThroughSendNumberUpoAndFetch)
{
    const QByteArray example = test::readFile(test::ksefExample(QStringLiteral("examples/FA3/FA_3_Przyklad_01.xml")));
    QByteArray otherSeller = example;
    otherSeller.replace("<NIP>9999999999</NIP>", "<NIP>1111111112</NIP>");
    struct Case
    {
        const char* file;
        QByteArray bytes;
        const char* opis; // empty: accepted
    };
    // The second file is cut in the middle and so not well-formed, the third is well-formed but no
    // invoice: both give 450. The fourth is a whole invoice whose seller is not the company that
    // sends it, which gives 410.
    const Case cases[] = {
        {"FA0100001000000000001.xml", example, ""},
        {"FA0100001000000000002.xml", example.left(example.size() / 2), "(kod 450)"},
        {"FA0100001000000000003.xml", QByteArray("<?xml version=\"1.0\"?><Paragon/>"), "(kod 450)"},
        {"FA0100001000000000004.xml", otherSeller, "(kod 410)"},
    };
    const QString nip = QStringLiteral("9999999999");
    // Eight digits, two letters or digits, two groups of ten hexadecimal digits and a final group
    // of two, as in 20260101-SO-0000000000-0000000000-00.
    static const QRegularExpression reference(
        QStringLiteral("^[0-9]{8}-[0-9A-Z]{2}-[0-9A-F]{10}-[0-9A-F]{10}-[0-9A-F]{2}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        handOver(name, c.bytes);
        ASSERT_EQ(send(name, nip).exitCode, 0);
        const db::Rows row = registerRow(name);
        ASSERT_EQ(row.rowCount(), 1);
        if (*c.opis == 0) {
            EXPECT_TRUE(reference.match(row.text(0, QStringLiteral("ReferenceNumber"))).hasMatch());
            EXPECT_TRUE(reference.match(row.text(0, QStringLiteral("SessionReferenceNumber"))).hasMatch());
            EXPECT_EQ(row.text(0, QStringLiteral("datawysl")), QDate::currentDate().toString(Qt::ISODate));
            EXPECT_EQ(row.text(0, QStringLiteral("InvoicingMode")), QStringLiteral("Online"));
            // isValid() is false for NULL: an accepted invoice has no text here at all, not even
            // an empty one.
            EXPECT_FALSE(row.value(0, QStringLiteral("opis")).isValid());
        } else {
            EXPECT_EQ(row.text(0, QStringLiteral("ReferenceNumber")), QString());
            EXPECT_TRUE(row.text(0, QStringLiteral("opis")).contains(QLatin1String(c.opis)))
                << row.text(0, QStringLiteral("opis")).toStdString();
        }
    }

    // KSeF numbers: only the accepted invoice gets one, with the link of the exact bytes sent.
    ASSERT_EQ(action({{protocol::klucz::zrob, protocol::zrob::pobierznryksefwysl}}, nip).exitCode, 0);
    const QString good = QString::fromLatin1(cases[0].file);
    db::Rows row = registerRow(good);
    const QString number = row.text(0, QStringLiteral("KsefNumber"));
    EXPECT_TRUE(isValidKsefNumber(number)) << number.toStdString();
    EXPECT_TRUE(
        number.startsWith(QStringLiteral("9999999999-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    // The date in the link is the invoice's own issue date, 15 February 2026, whereas the KSeF
    // number above carries the day of sending. The last part is the digest of the bytes in
    // `example`, so any change to that file changes the expected text here and in the receipt.
    EXPECT_EQ(row.text(0, QStringLiteral("InvoiceLinkWer")),
              QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/"
                             "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA"));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM fakturywysyl WHERE KsefNumber <> ''")).value(0, 0).toInt(), 1);
    ASSERT_EQ(action({{protocol::klucz::zrob, protocol::zrob::pobierznryksefwysl}}, nip).exitCode, 0);
    EXPECT_EQ(registerRow(good).text(0, QStringLiteral("KsefNumber")), number) << "a number is given once";

    // UPO: the right session gets a receipt that validates; a wrong session gets nothing.
    const QString session = row.text(0, QStringLiteral("SessionReferenceNumber"));
    const QString wrongUpo = path(QStringLiteral("FA_VAT/upo/wrong.upo"));
    // The number is right and the session is not. The run still ends with 0, and the refusal shows
    // in three places: no file, no answer in the options, no mark in the register.
    ASSERT_EQ(action({{protocol::klucz::zrob, protocol::zrob::pobierzupoxml},
                      {protocol::klucz::pobierzupoxml, number},
                      {protocol::klucz::pobierzupoxmlsesja, QStringLiteral("20260101-SO-0000000000-0000000000-00")},
                      {protocol::klucz::fnpobierzupofvxml, wrongUpo}},
                     nip)
                  .exitCode,
              0);
    EXPECT_FALSE(QFile::exists(wrongUpo));
    EXPECT_EQ(option(protocol::klucz::pobraneupofvxml), QString());
    EXPECT_NE(registerRow(good).value(0, QStringLiteral("jestupo")).toInt(), 1);

    // The receipt's name joins the invoice's file name, its KSeF number and ".upo" with dots.
    const QString upo = path(QStringLiteral("FA_VAT/upo/") + good + QLatin1Char('.') + number + QStringLiteral(".upo"));
    ASSERT_EQ(action({{protocol::klucz::zrob, protocol::zrob::pobierzupoxml},
                      {protocol::klucz::pobierzupoxml, number},
                      {protocol::klucz::pobierzupoxmlsesja, session},
                      {protocol::klucz::fnpobierzupofvxml, upo}},
                     nip)
                  .exitCode,
              0);
    EXPECT_EQ(option(protocol::klucz::pobraneupofvxml), upo);
    EXPECT_EQ(registerRow(good).value(0, QStringLiteral("jestupo")).toInt(), 1);
    EXPECT_EQ(test::schemaErrors(upo, QStringLiteral("schemas/UPO/upo-v4-3.xsd")), QString());
    const QByteArray receipt = test::readFile(upo);
    EXPECT_EQ(element(receipt, "NumerKSeFDokumentu"), number);
    EXPECT_EQ(element(receipt, "NumerReferencyjnySesji"), session);
    // The same digest as in the link, here in plain Base64 with '+' and '='.
    EXPECT_EQ(element(receipt, "SkrotDokumentu"), QStringLiteral("X+wQflQVyRs1fImlI+xDPnWk1V37hys4O1lkx9iJbSA="));
    EXPECT_EQ(element(receipt, "NumerFaktury"), QStringLiteral("FV2026/02/150"));

    // The sent invoice comes back byte for byte; an unknown number writes nothing and answers empty text.
    const QString back = path(QStringLiteral("FA_VAT/odebrane/back.xml"));
    ASSERT_EQ(action({{protocol::klucz::zrob, protocol::zrob::pobierzfvxml},
                      {protocol::klucz::pobierzfvxml, number},
                      {protocol::klucz::fnpobierzfvxml, back}},
                     nip)
                  .exitCode,
              0);
    EXPECT_EQ(test::readFile(back), example);
    EXPECT_EQ(option(protocol::klucz::pobranafvxml), back);
    const QString missing = path(QStringLiteral("FA_VAT/odebrane/missing.xml"));
    // The option pobranafvxml still holds the path of the fetch before. Finding it empty
    // afterwards shows that the run cleared it and did not merely leave it alone.
    ASSERT_EQ(action({{protocol::klucz::zrob, protocol::zrob::pobierzfvxml},
                      {protocol::klucz::pobierzfvxml, QStringLiteral("5265877635-20250826-0100001AF629-AF")},
                      {protocol::klucz::fnpobierzfvxml, missing}},
                     nip)
                  .exitCode,
              0);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(option(protocol::klucz::pobranafvxml), QString());
    EXPECT_EQ(option(protocol::klucz::pobranafvlinlwer), QString());
}

// The service keeps seller NIP, kind and number of what it took: the same invoice again is a duplicate (440), in
// that environment only, and another number of the same seller is not.
TEST_F(HostRun, RefusesADuplicateWith440)
{
    const QByteArray example = test::readFile(test::ksefExample(QStringLiteral("examples/FA3/FA_3_Przyklad_01.xml")));
    const QString nip = QStringLiteral("9999999999");
    // D1 and D2 have the same bytes under different file names, so the refusal must rest on the
    // content. D3 differs in the invoice number alone and must pass.
    handOver(QStringLiteral("D1.xml"), example);
    handOver(QStringLiteral("D2.xml"), example);
    handOver(QStringLiteral("D3.xml"), numbered(example, QStringLiteral("inny")));
    // The order matters: D1 has to be taken first for D2 to be the duplicate. All three runs end
    // with 0, and the difference shows in the register.
    for (const char* name : {"D1.xml", "D2.xml", "D3.xml"})
        ASSERT_EQ(send(QLatin1String(name), nip).exitCode, 0);
    EXPECT_FALSE(registerRow(QStringLiteral("D1.xml")).text(0, QStringLiteral("ReferenceNumber")).isEmpty());
    const db::Rows second = registerRow(QStringLiteral("D2.xml"));
    EXPECT_TRUE(second.text(0, QStringLiteral("ReferenceNumber")).isEmpty());
    EXPECT_TRUE(second.text(0, QStringLiteral("opis")).startsWith(QStringLiteral("Duplikat faktury. (kod 440)")))
        << second.text(0, QStringLiteral("opis")).toStdString();
    EXPECT_FALSE(registerRow(QStringLiteral("D3.xml")).text(0, QStringLiteral("ReferenceNumber")).isEmpty());
}

TEST_F(HostRun, LogsEveryCallExactlyAndRefusesAWrongLaunchCode)
{
    handOver(QStringLiteral("FA1.xml"),
             test::readFile(test::ksefExample(QStringLiteral("examples/FA3/FA_3_Przyklad_01.xml"))));
    // Set directly, since action() would also start a run with the right launch code and send the
    // invoice. With a valid request waiting, the empty ReferenceNumber at the end shows that the
    // refused calls did nothing.
    ASSERT_TRUE(holmodb::setOption(m_holmo, protocol::klucz::zrob, protocol::zrob::wyslijfvdoksef));
    ASSERT_TRUE(
        holmodb::setOption(m_holmo, protocol::klucz::fnwyslijfvxml, path(QStringLiteral("FA_VAT/przekazane/FA1.xml"))));
    // The first call has a wrong code and the second too few arguments. The Polish letters, the
    // space and the quotes test that the log keeps the arguments exactly.
    const QStringList calls[] = {
        {QStringLiteral("zły-kod"), QStringLiteral("0"), QStringLiteral("9999999999"), QStringLiteral("7"),
         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("hasło"), QStringLiteral("z \"cudzysłowem\"")},
        {kLaunch, QStringLiteral("0"), QStringLiteral("9999999999")},
    };
    for (const QStringList& args : calls) {
        const Outcome o = run(args);
        EXPECT_EQ(o.exitCode, 1);
        const QList<QByteArray> lines = test::readFile(path(QStringLiteral("holmo-log.txt"))).trimmed().split('\n');
        // Calls are appended, so the last line belongs to the run just made: a time in ISO form
        // with milliseconds, a tab, then the arguments as a JSON array. Refused calls are logged
        // too.
        const QByteArray last = lines.last();
        const qsizetype tab = last.indexOf('\t');
        ASSERT_GT(tab, 0);
        EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(last.left(tab)), Qt::ISODateWithMs).isValid());
        EXPECT_EQ(QJsonDocument::fromJson(last.mid(tab + 1)).array().toVariantList(), QVariant(args).toList());
    }
    EXPECT_EQ(registerRow(QStringLiteral("FA1.xml")).text(0, QStringLiteral("ReferenceNumber")), QString());
}

TEST_F(HostRun, FaultModes)
{
    const QByteArray example = test::readFile(test::ksefExample(QStringLiteral("examples/FA3/FA_3_Przyklad_01.xml")));
    struct Case
    {
        const char* mode;
        // Tells how the fault reaches the program: through the file in its folder or through the
        // environment variable.
        bool viaFile;
        bool crashes;
        bool accepted;
        const char* opis;
    };
    // "exit" ends with code 0 and yet sends nothing, so the exit code alone does not prove
    // success. "sleep" and "lock" let the invoice through, and an unknown mode has no effect.
    // "refuse-send" is tried both ways and must give the same result.
    const Case cases[] = {
        {"exit", false, false, false, nullptr},
        {"crash", true, true, false, nullptr},
        {"refuse-send", false, false, false, "(kod 405)"},
        {"refuse-send", true, false, false, "(kod 405)"},
        {"sleep 1", false, false, true, nullptr},
        {"lock 300", true, false, true, nullptr},
        {"no-such-mode", false, false, true, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.viaFile ? " (file)" : " (environment)"));
        const QString name = QStringLiteral("FA%1.xml").arg(++n);
        // The file name goes into the invoice number. Without it, an invoice accepted in an
        // earlier case would make the later ones duplicates.
        handOver(name, numbered(example, name));
        QStringList env;
        const QString faultFile = path(QString::fromLatin1(kFaultFile));
        // A file left by the case before would still be read and would disturb a case that uses
        // the environment.
        QFile::remove(faultFile);
        if (c.viaFile) {
            QFile f(faultFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The mode is the first line; what follows must be ignored.
            f.write(QByteArray(c.mode) + "\nignored second line\n");
        } else {
            env << QString::fromLatin1(kFaultVariable) + QLatin1Char('=') + QString::fromLatin1(c.mode);
        }
        const Outcome o = send(name, QStringLiteral("9999999999"), env);
        EXPECT_EQ(o.status == QProcess::CrashExit, c.crashes);
        if (!c.crashes) {
            EXPECT_EQ(o.exitCode, 0);
        }
        const db::Rows row = registerRow(name);
        EXPECT_EQ(!row.text(0, QStringLiteral("ReferenceNumber")).isEmpty(), c.accepted);
        if (c.opis) {
            EXPECT_TRUE(row.text(0, QStringLiteral("opis")).contains(QLatin1String(c.opis)));
        } else {
            EXPECT_FALSE(row.value(0, QStringLiteral("opis")).isValid());
        }
    }
    QFile::remove(path(QString::fromLatin1(kFaultFile)));
}

// A fault for one run only: the runs before and after it work, and a seeding run is not counted.
TEST_F(HostRun, FaultAtOneRun)
{
    const QByteArray example = test::readFile(test::ksefExample(QStringLiteral("examples/FA3/FA_3_Przyklad_01.xml")));
    seed(QStringLiteral("1111111111"), 1, QStringLiteral("01/01/2026"), QStringLiteral("01/01/2026"));
    for (const char* mode : {"crash-at 2", "exit-at 2"}) {
        SCOPED_TRACE(mode);
        // The runs are counted from the log. Removing it starts the count again, so that "at 2"
        // means the second sending in the second pass too, and not a run that has long gone by.
        QFile::remove(path(QString::fromLatin1(kLogFile)));
        QStringList accepted;
        QList<bool> crashed;
        for (int i = 1; i <= 3; ++i) {
            // The first four letters of the mode keep the names apart between the passes:
            // cras-1.xml and exit-1.xml. Their last five characters, "1.xml", are the same for
            // both, and the check below compares those.
            const QString name = QStringLiteral("%1-%2.xml").arg(QLatin1String(mode).left(4)).arg(i);
            handOver(name, numbered(example, name));
            const Outcome o =
                send(name, QStringLiteral("9999999999"), {QStringLiteral("HOLMO_FAULT=") + QLatin1String(mode)});
            crashed << (o.status == QProcess::CrashExit);
            if (!registerRow(name).text(0, QStringLiteral("ReferenceNumber")).isEmpty())
                accepted << name.right(5);
        }
        // Only "crash-at" ends the second run as a crash; "exit-at" ends it normally. In both
        // passes the second invoice is the one not accepted.
        EXPECT_EQ(crashed, (QList<bool>{false, QLatin1String(mode).startsWith(QLatin1String("crash")), false}));
        EXPECT_EQ(accepted, (QStringList{QStringLiteral("1.xml"), QStringLiteral("3.xml")}));
    }
    // Runs are counted from 1, so run 0 makes no fault.
    EXPECT_EQ(Fault::parse(QStringLiteral("crash-at 0")).kind, Fault::None);
}

TEST_F(HostRun, FaultOnOneRunOfABatchAndARefusedFetch)
{
    // Seeding is logged but is not a run: the fault counts the runs of operations only.
    seed(QStringLiteral("1234567890"), 3, QStringLiteral("01/02/2026"), QStringLiteral("10/02/2026"));
    makeOwnDatabase(QStringLiteral("01/02/2026"), QStringLiteral("10/02/2026"));
    const QString key = QStringLiteral("1234567890");
    ASSERT_EQ(operation(1, key).exitCode, 0); // run 1
    // The fixed order gives each index passed to fetch() the same invoice throughout the test.
    const db::Rows rows = query(QStringLiteral("SELECT KsefNumber FROM faktury ORDER BY KsefNumber"));
    ASSERT_EQ(rows.rowCount(), 3);
    // Fetches invoice `i` into its own file and returns the outcome together with whether that
    // file exists, since a run can end normally without writing one.
    auto fetch = [&](int i, const QStringList& env = {}) {
        const QString target = path(QStringLiteral("FA_VAT/odebrane/%1.xml").arg(i));
        const Outcome o = action({{protocol::klucz::zrob, protocol::zrob::pobierzfvxml},
                                  {protocol::klucz::pobierzfvxml, rows.text(i, QStringLiteral("KsefNumber"))},
                                  {protocol::klucz::fnpobierzfvxml, target}},
                                 key, env);
        return std::make_pair(o, QFile::exists(target));
    };
    {
        QFile f(path(QString::fromLatin1(kFaultFile)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file stays in place for the next three fetches, and the count alone picks the one
        // that crashes. The operation above was run 1, so fetch(0) is run 2 and fetch(1) is run 3;
        // another run put in between would shift the crash.
        f.write("crash at 3\n");
    }
    auto [first, firstFile] = fetch(0); // run 2
    EXPECT_EQ(first.status, QProcess::NormalExit);
    EXPECT_TRUE(firstFile);
    auto [second, secondFile] = fetch(1); // run 3
    EXPECT_EQ(second.status, QProcess::CrashExit);
    EXPECT_FALSE(secondFile);
    auto [third, thirdFile] = fetch(2); // run 4
    EXPECT_EQ(third.status, QProcess::NormalExit);
    EXPECT_TRUE(thirdFile);
    QFile::remove(path(QString::fromLatin1(kFaultFile)));

    // A refused fetch writes nothing and leaves no answer of an earlier fetch behind.
    EXPECT_FALSE(option(protocol::klucz::pobranafvxml).isEmpty());
    // Left by the first fetch. It has to go, or its presence would be taken for a file written by
    // the refused one.
    QFile::remove(path(QStringLiteral("FA_VAT/odebrane/0.xml")));
    // The option still names the file of the third fetch at this point, so the empty answers
    // checked below must come from this run.
    auto [refused, refusedFile] = fetch(0, {QString::fromLatin1(kFaultVariable) + QStringLiteral("=refuse-fetch")});
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_FALSE(refusedFile);
    EXPECT_EQ(option(protocol::klucz::pobranafvxml), QString());
    EXPECT_EQ(option(protocol::klucz::pobranafvlinlwer), QString());

    // "at N" may follow any of these modes after a space. In "sleep 3 at 4" the 3 is the amount
    // and the 4 the run; without "at" the run is 0, which stands for no particular run.
    EXPECT_EQ(Fault::parse(QStringLiteral("exit at 2")).atRun, 2);
    EXPECT_EQ(Fault::parse(QStringLiteral("exit at 2")).kind, Fault::Exit);
    EXPECT_EQ(Fault::parse(QStringLiteral("sleep 3 at 4")).amount, 3);
    EXPECT_EQ(Fault::parse(QStringLiteral("crash")).atRun, 0);
}

} // namespace
