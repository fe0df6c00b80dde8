// The program as a black box: the checks that come before any window.
#include "ProgramFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// What one run left behind. The exit code means something only when zakonczony is true, so each
// test asserts that before it looks at kod.
struct Launch
{
    bool zakonczony;
    int kod;
    QString stderrTekst;
};

class Start : public ::testing::Test
{
protected:
    test::ProgramFolder folder{S("start kovrel")};
    QString exe;

    void SetUp() override
    {
        exe = folder.zainstalujKovrel();
        // A fatal failure here makes GoogleTest skip the test body, so uruchom never gets an empty
        // program path.
        ASSERT_FALSE(exe.isEmpty()) << "kovrel not built";
    }

    Launch uruchom(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without a display a window could not open at all: the checks must end the process before that.
        env.remove(S("DISPLAY"));
        env.remove(S("WAYLAND_DISPLAY"));
        env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
        p.setProcessEnvironment(env);
        p.start(exe, args);
        const bool zakonczony = p.waitForFinished(20000);
        // The flag keeps the result of the first wait: a process that hangs past 20 seconds counts
        // as not finished even though it is then killed. The second wait lets it end before p is
        // destroyed.
        if (!zakonczony)
            p.kill(), p.waitForFinished();
        return {zakonczony, p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
};

TEST_F(Start, BezArgumentowFolderyPowstajaIProcesKonczySie)
{
    const auto u = uruchom({});
    ASSERT_TRUE(u.zakonczony);
    EXPECT_EQ(u.kod, 0);
    EXPECT_TRUE(u.stderrTekst.isEmpty()) << u.stderrTekst.toStdString();
    for (const char* f : {"dane", "wiz_pdf", "FA_VAT", "FA_VAT/odebrane", "FA_VAT/podpisane"})
        EXPECT_TRUE(QDir(folder.plik(S(f))).exists()) << f;
    for (const char* f : {"FA_VAT/przekazane", "FA_VAT/wyslane", "FA_VAT/upo"})
        EXPECT_FALSE(QDir(folder.plik(S(f))).exists()) << f;
    EXPECT_FALSE(QFile::exists(folder.plik(S("dane/norvankf.sdb")))); // no database is opened
}

TEST_F(Start, ZlyKodIBledneArgumenty)
{
    // The start code is judged first: a wrong one, even by letter case, ends silently with 0. With
    // the right code a bad or absent argument gives 2, and the message names the first one at
    // fault: the code alone is reported as position 2, four good arguments as position 5.
    const struct
    {
        QStringList args;
        int kod;
        const char* komunikat; // part of the one line on standard error; empty: silent
    } przypadki[] = {
        {{S("PQR5310"), S("0"), S("1"), S("0"), S("0")}, 0, ""},
        {{S("pQr5310x"), S("0"), S("1"), S("0"), S("0")}, 0, ""},
        {{S("pQr5310"), S("0"), S("1"), S("0")}, 2, "5 (tryb widoku)"},
        {{S("pQr5310"), S("x"), S("1"), S("0"), S("0")}, 2, "2 (środowisko KSeF)"},
        {{S("pQr5310"), S("0"), S("1"), S("1.5"), S("0")}, 2, "4 (sposób uwierzytelnienia)"},
        {{S("pQr5310")}, 2, "2 (środowisko KSeF)"},
    };
    for (const auto& p : przypadki) {
        const auto u = uruchom(p.args);
        ASSERT_TRUE(u.zakonczony) << p.args.join(S(" ")).toStdString();
        EXPECT_EQ(u.kod, p.kod) << p.args.join(S(" ")).toStdString();
        if (*p.komunikat) {
            EXPECT_TRUE(u.stderrTekst.contains(S(p.komunikat))) << u.stderrTekst.toStdString();
            // Trimming drops the closing line break, so one line counts 0 breaks and a second line
            // would make it 1.
            EXPECT_EQ(u.stderrTekst.trimmed().count(QLatin1Char('\n')), 0) << u.stderrTekst.toStdString();
        } else {
            EXPECT_TRUE(u.stderrTekst.isEmpty()) << u.stderrTekst.toStdString();
        }
    }
}

TEST_F(Start, KodUruchomieniaZUstawien)
{
    // Written before the launch, since the program reads it at start. The same four arguments end
    // with 2 under the default code, as the table above shows, so a 0 here proves that the code
    // itself was refused.
    folder.zapisz(S("kovrel-ustawienia.ini"), "kodUruchomienia=inny kod\n");
    const auto u = uruchom({S("pQr5310"), S("0"), S("1"), S("0")});
    ASSERT_TRUE(u.zakonczony);
    EXPECT_EQ(u.kod, 0); // the default code no longer opens the door
    EXPECT_TRUE(u.stderrTekst.isEmpty());
}

} // namespace
