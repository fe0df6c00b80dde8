// The set-up tool that saves a certificate record through Kovrel's own store, run as the demo script runs it.
#include "ProgramFolder.h"
#include "TestCertificate.h"
#include "TestSupport.h"
#include "app/Settings.h"
#include "data/Sqlite.h"

#include <QDateTime>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// The blanks, the quotes and the non-ASCII letter show whether the password passes unchanged
// through the environment, the tool and the database.
const char* const kHaslo = "demo hasło 'klucza'";

// Each test gets a new folder, key and certificate. SetUp puts the simulator and both files into
// the folder, uruchom runs the tool on them, and rekordy reads the database afterwards.
class CertImport : public ::testing::Test
{
protected:
    test::ProgramFolder folder{S("demo ł")};
    // Declared before crt and key, whose initialisers read it; members are built in this order.
    const test::TestCertificate certyfikat{0x2F1C, -1, 730};
    QByteArray crt = certyfikat.certPem();
    QByteArray key = certyfikat.keyBytes(test::TestCertificate::Pkcs8Pem, kHaslo);

    void SetUp() override
    {
        ASSERT_TRUE(folder.zainstalujSymulator()) << "host simulator not built";
        folder.utworzFoldery();
        folder.zapisz(S("klucze/demo.crt"), crt);
        folder.zapisz(S("klucze/demo.key"), key);
    }

    struct RunResult
    {
        // Stays -1 when the program did not start or finish in time; uruchom also gives -1 for a
        // crash.
        int kod = -1;
        QByteArray wyjscie;
    };
    RunResult uruchom(const QStringList& dodatkowe, const QString& haslo = QString::fromUtf8(kHaslo))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed first, so a password set in the surrounding environment cannot stand in for one
        // the test leaves out. A null haslo leaves the variable unset.
        env.remove(S("KOVREL_KEY_PASSWORD"));
        if (!haslo.isNull())
            env.insert(S("KOVREL_KEY_PASSWORD"), haslo);
        p.setProcessEnvironment(env);
        // Joins the error output to wyjscie, so the check that the password is not echoed covers
        // both streams.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(test::builtProgram(S("certimport")),
                QStringList{S("--program"), folder.sciezka(), S("--nip"), S("5261040828-00001"), S("--module"), S("18"),
                            S("--user"), S("1"), S("--name"), S("Demo 'firma'"), S("--cert"),
                            folder.plik(S("klucze/demo.crt")), S("--key"), folder.plik(S("klucze/demo.key"))} +
                    dodatkowe);
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
    }
    db::Rows rekordy()
    {
        db::Database b;
        // With create off, a missing database is not made here; the result is then empty and the
        // row count checks fail.
        if (!b.open(folder.plik(S("dane/norvankf.sdb")), {.create = false, .key = ustawienia().hasloBazy.toUtf8()}))
            return {};
        auto r = b.query(S("select * from cer order by ce_idx"));
        return r ? r.value() : db::Rows();
    }
};

TEST_F(CertImport, ZapisujeRekordPrzezMagazynIGospodarzCzytaCertyfikat)
{
    const RunResult w = uruchom({S("--skip-if-present")});
    ASSERT_EQ(w.kod, 0) << w.wyjscie.constData();
    const db::Rows r = rekordy();
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, S("ce_nip")), S("5261040828-00001"));
    EXPECT_EQ(r.value(0, S("ce_ksefmod")).toInt(), 0);
    EXPECT_EQ(r.value(0, S("ce_rodzaj")).toInt(), 0);
    EXPECT_EQ(r.value(0, S("ce_modul")).toInt(), 18);
    EXPECT_EQ(r.value(0, S("ce_usmodul")).toInt(), 1);
    EXPECT_EQ(r.text(0, S("ce_nazwa")), S("Demo 'firma'"));
    EXPECT_EQ(r.text(0, S("ce_haslo")), QString::fromUtf8(kHaslo));
    EXPECT_EQ(r.text(0, S("ce_crtfn")), S("demo.crt"));
    EXPECT_EQ(r.text(0, S("ce_pkeyfn")), S("demo.key"));
    EXPECT_EQ(r.value(0, S("ce_crt")).toByteArray(), crt);
    EXPECT_EQ(r.value(0, S("ce_pkey")).toByteArray(), key);
    // The serial 0x2F1C as hexadecimal text without a prefix.
    EXPECT_EQ(r.text(0, S("ce_nrsercrt")), S("2F1C"));
    EXPECT_EQ(r.text(0, S("ce_do")), QDateTime::currentDateTimeUtc().date().addDays(730).toString(Qt::ISODate));
    // The password is never echoed.
    EXPECT_FALSE(w.wyjscie.contains("hasło")) << w.wyjscie.constData();

    // Run again, as a repeated set-up does: the record is already there.
    EXPECT_EQ(uruchom({S("--skip-if-present")}).kod, 0);
    EXPECT_EQ(rekordy().rowCount(), 1);
}

TEST_F(CertImport, HasloZPlikuBrakHaslaIZleHaslo)
{
    // The line end belongs to the file, not to the password: ce_haslo must come out without it.
    folder.zapisz(S("haslo.txt"), QByteArray(kHaslo) + "\r\n");
    ASSERT_EQ(uruchom({S("--password-file"), folder.plik(S("haslo.txt"))}, QString()).kod, 0);
    EXPECT_EQ(rekordy().text(0, S("ce_haslo")), QString::fromUtf8(kHaslo));

    // Neither the variable nor a file gives a password: the tool must exit with 1, name the
    // variable and add no record.
    const RunResult bez = uruchom({}, QString());
    EXPECT_EQ(bez.kod, 1);
    EXPECT_TRUE(bez.wyjscie.contains("KOVREL_KEY_PASSWORD"));
    EXPECT_EQ(rekordy().rowCount(), 1);

    // A password the key does not open: saved, but the caller learns that the host could not read it.
    const RunResult zle = uruchom({}, S("inne"));
    EXPECT_EQ(zle.kod, 3) << zle.wyjscie.constData();
    // Without --skip-if-present a second record is saved beside the first; ordered by ce_idx it is
    // row 1.
    ASSERT_EQ(rekordy().rowCount(), 2);
    EXPECT_TRUE(rekordy().text(1, S("ce_nrsercrt")).isEmpty());
}

} // namespace
