// The host's operations 5 and 6: reading the handed-over certificate and key of `c` / `cw`.
#include "HolmoDb.h"
#include "Simulator.h"
#include "TestCertificate.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

using namespace kovrel;
using namespace kovrel::hostsim;

namespace {

const QString kNip = QStringLiteral("1234567890-00001");
constexpr int kEnv = 1, kModule = 7, kUser = 3;
// Has a blank, which the Windows split turns into two arguments, and a letter outside ASCII.
const char* const kPassword = "tajne hasło";

using Credentials = test::TestCertificate;

// Runs the simulator in this process against a database in a temporary folder. A test hands rows
// over, calls run() and reads the table back with row(), so the outcome shows only in the database
// and the exit code.
class CertificateOperation : public testing::Test
{
protected:
    void SetUp() override
    {
        // The simulator runs in this process and shares its environment, so a value left there
        // from outside is removed.
        qunsetenv(kFaultVariable);
        ASSERT_TRUE(m_dir.isValid());
        // run() gives the simulator only the folder, so the database has to lie there under the
        // name kHolmoDb.
        ASSERT_TRUE(holmodb::open(m_db, m_dir.filePath(QLatin1String(kHolmoDb))));
    }

    // The hand-over row as Kovrel writes it, and a second row of another company that must stay untouched.
    void handOver(const QString& table, const QByteArray& cr, const QByteArray& pk)
    {
        // Both tables are emptied, so a case in a loop does not meet the rows of the case before.
        for (const QString& t : {QStringLiteral("c"), QStringLiteral("cw")})
            ASSERT_TRUE(m_db.exec(QStringLiteral("DELETE FROM ") + t));
        // A table name cannot be bound as a parameter, so it is joined into the text; the values
        // are bound.
        const QString insert = QStringLiteral("INSERT INTO ") + table +
                               QStringLiteral(" (mod, us, nip, prg, cr, pk) VALUES (:m, :u, :n, :p, :cr, :pk)");
        ASSERT_TRUE(m_db.exec(insert, {{QStringLiteral("m"), kEnv},
                                       {QStringLiteral("u"), kUser},
                                       {QStringLiteral("n"), kNip},
                                       {QStringLiteral("p"), kModule},
                                       {QStringLiteral("cr"), cr},
                                       {QStringLiteral("pk"), pk}}));
        // Same certificate, key, user and module as the first row: only nip differs, so nip alone
        // must pick the row.
        ASSERT_TRUE(m_db.exec(insert, {{QStringLiteral("m"), kEnv},
                                       {QStringLiteral("u"), kUser},
                                       {QStringLiteral("n"), QStringLiteral("5555555555")},
                                       {QStringLiteral("p"), kModule},
                                       {QStringLiteral("cr"), cr},
                                       {QStringLiteral("pk"), pk}}));
    }

    // Kovrel's command line after the Windows split: an empty password vanishes, blanks split a password.
    int run(int operation, const QStringList& passwords)
    {
        // The passwords follow the operation as separate arguments: run(5, {"tajne", "hasło"})
        // passes eight in all.
        QStringList args{QStringLiteral("pQr5310"), QString::number(kEnv),  kNip,
                         QString::number(kModule),  QString::number(kUser), QString::number(operation)};
        args += passwords;
        return Simulator(m_dir.path()).run(args);
    }

    db::Rows row(const QString& table, const QString& nip = kNip)
    {
        auto r = m_db.query(QStringLiteral("SELECT crnr, crod, crdo, arch FROM ") + table +
                                QStringLiteral(" WHERE nip = :n"),
                            {{QStringLiteral("n"), nip}});
        return r ? r.value() : db::Rows();
    }

    // Declared before m_db, so the database object is destroyed before its folder is removed.
    QTemporaryDir m_dir;
    db::Database m_db;
};

struct Case
{
    const char* name;
    int operation;
    bool derCertificate;
    Credentials::KeyForm keyForm;
    bool keyEncrypted;
    QStringList passwords; // as they reach the host
    // False means that crnr, crod, crdo and arch must all be null after the run.
    bool filled;
};

TEST_F(CertificateOperation, FillsSerialAndDatesOnlyForTheRightPasswordAndKey)
{
    const Credentials creds(0x01F20A5D352AE590, -10, 365);
    // Gives {"tajne", "hasło"}; the key is encrypted under the whole text, so the host must join
    // the parts with a blank again.
    const QStringList split = QString::fromUtf8(kPassword).split(QLatin1Char(' '));
    const QString joined = QString::fromUtf8(kPassword);
    const Case cases[] = {
        {"PEM PKCS#8, password split by its blank", 5, false, Credentials::Pkcs8Pem, true, split, true},
        {"DER certificate, DER PKCS#8 key", 6, true, Credentials::Pkcs8Der, true, split, true},
        {"traditional PEM key", 5, false, Credentials::TraditionalPem, true, {joined}, true},
        {"unencrypted DER key, no password", 6, true, Credentials::PlainDer, false, {}, true},
        {"both passwords given: op 5 takes the first",
         5,
         false,
         Credentials::Pkcs8Pem,
         true,
         {QStringLiteral("haslo"), QStringLiteral("inne")},
         true},
        {"both passwords given: op 6 takes the last",
         6,
         false,
         Credentials::Pkcs8Pem,
         true,
         {QStringLiteral("inne"), QStringLiteral("haslo")},
         true},
        {"wrong password", 5, false, Credentials::Pkcs8Pem, true, {QStringLiteral("zle")}, false},
        {"wrong password, DER", 6, true, Credentials::Pkcs8Der, true, {QStringLiteral("zle")}, false},
        {"no password for an encrypted key", 5, false, Credentials::TraditionalPem, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.operation == 5 ? QStringLiteral("c") : QStringLiteral("cw");
        // A case that passes "haslo" gets a key encrypted under it; the other encrypted ones use
        // kPassword. So {"inne", "haslo"} succeeds in operation 6 only if the last one is taken,
        // and "zle" does not open its key.
        const bool usesKnownPassword = c.passwords.contains(QStringLiteral("haslo"));
        const char* password = c.keyEncrypted ? (usesKnownPassword ? "haslo" : kPassword) : nullptr;
        handOver(table, c.derCertificate ? creds.certDer() : creds.certPem(), creds.keyBytes(c.keyForm, password));
        // The exit code is 0 even where the password is wrong; only the row tells the outcome.
        EXPECT_EQ(run(c.operation, c.passwords), 0);
        const db::Rows r = row(table);
        ASSERT_EQ(r.rowCount(), 1);
        if (c.filled) {
            // Two digits for each byte, so the leading zero of 01 stays.
            EXPECT_EQ(r.text(0, QStringLiteral("crnr")), QStringLiteral("01F20A5D352AE590"));
            EXPECT_EQ(r.text(0, QStringLiteral("crod")),
                      QDateTime::currentDateTimeUtc().date().addDays(-10).toString(Qt::ISODate));
            EXPECT_EQ(r.text(0, QStringLiteral("crdo")),
                      QDateTime::currentDateTimeUtc().date().addDays(365).toString(Qt::ISODate));
            EXPECT_EQ(r.value(0, QStringLiteral("arch")).toInt(), 0);
        } else {
            for (const char* col : {"crnr", "crod", "crdo", "arch"})
                EXPECT_FALSE(r.value(0, QLatin1String(col)).isValid()) << col;
        }
        // Another company's row is never read.
        EXPECT_FALSE(row(table, QStringLiteral("5555555555")).value(0, QStringLiteral("crnr")).isValid());
    }
}

TEST_F(CertificateOperation, KeyOfAnotherCertificateLeavesTheFieldsEmpty)
{
    // Both keys are P-256 and the handed-over one opens with the password, so only its not
    // belonging to the certificate can leave the fields empty.
    const Credentials creds(42, -1, 30), other(43, -1, 30);
    handOver(QStringLiteral("c"), creds.certPem(), other.keyBytes(Credentials::Pkcs8Pem, "haslo"));
    // Old values put in first show that the host clears the fields rather than leaving them alone.
    ASSERT_TRUE(m_db.exec(QStringLiteral("UPDATE c SET crnr = 'stare', arch = 0")));
    EXPECT_EQ(run(5, {QStringLiteral("haslo")}), 0);
    const db::Rows r = row(QStringLiteral("c"));
    EXPECT_FALSE(r.value(0, QStringLiteral("crnr")).isValid());
    EXPECT_FALSE(r.value(0, QStringLiteral("arch")).isValid());
}

TEST_F(CertificateOperation, ExpiredCertificateIsArchived)
{
    // Ended five days ago: the fields are still filled, but arch becomes 1.
    const Credentials creds(0x0A, -400, -5);
    handOver(QStringLiteral("cw"), creds.certDer(), creds.keyBytes(Credentials::Pkcs8Der, "haslo"));
    EXPECT_EQ(run(6, {QStringLiteral("haslo")}), 0);
    const db::Rows r = row(QStringLiteral("cw"));
    EXPECT_EQ(r.text(0, QStringLiteral("crnr")), QStringLiteral("0A"));
    EXPECT_EQ(r.text(0, QStringLiteral("crdo")),
              QDateTime::currentDateTimeUtc().date().addDays(-5).toString(Qt::ISODate));
    EXPECT_EQ(r.value(0, QStringLiteral("arch")).toInt(), 1);
}

TEST_F(CertificateOperation, OperationFiveReadsOnlyTableC)
{
    const Credentials creds(7, -1, 30);
    // Table c is empty after this, so operation 5 has nothing to read and must still return 0
    // without turning to cw.
    handOver(QStringLiteral("cw"), creds.certPem(), creds.keyBytes(Credentials::Pkcs8Pem, "haslo"));
    EXPECT_EQ(run(5, {QStringLiteral("haslo")}), 0);
    EXPECT_FALSE(row(QStringLiteral("cw")).value(0, QStringLiteral("crnr")).isValid());
}

} // namespace
