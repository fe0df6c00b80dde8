// Kovrel killed while it encrypts its own database at start: whatever the moment, the file must open afterwards,
// plain or encrypted, with every row it had.
#include "OwnDatabaseCheck.h"
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "data/Sqlite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

using namespace kovrel;
using kovrel::test::S;

namespace {

constexpr int kWiersze = 3000;

// The file's state: encrypted (true) or plain (false), or neither when no key opens it.
std::optional<bool> stanPliku(const QString& sciezka, const QByteArray& haslo)
{
    for (bool zKluczem : {true, false}) {
        db::Database b;
        db::OpenOptions o;
        o.create = false;
        if (zKluczem)
            o.key = haslo;
        if (b.open(sciezka, o))
            return zKluczem;
    }
    return std::nullopt;
}

class OwnDatabaseKill : public ::testing::Test
{
protected:
    test::ProgramFolder folder{S("szyfr 'ą' \"baza\"")};
    QString exe;
    QString baza;
    QString wzor;
    const QByteArray haslo = Settings().hasloBazy.toUtf8();

    void SetUp() override
    {
        exe = folder.zainstalujKovrel();
        ASSERT_FALSE(exe.isEmpty()) << "kovrel not built";
        folder.utworzFoldery();
        folder.zapisz(S("Kovrel.ini"), "<ksefModul>5</ksefModul><prksef>18</prksef>");
        baza = folder.plik(S("dane/norvankf.sdb"));
        // A plain own database from before encryption was switched on, large enough that its conversion takes a
        // noticeable time.
        wzor = folder.plik(S("wzor.sdb"));
        db::Database b;
        ASSERT_TRUE(b.open(wzor));
        ASSERT_TRUE(b.execScript(S("create table wiersze (n INTEGER PRIMARY KEY, t BLOB);"
                                   "with recursive k(n) as (select 1 union all select n + 1 from k where n < 3000) "
                                   "insert into wiersze select n, randomblob(4000) from k;")));
    }

    void przywrocZwykla()
    {
        QFile::remove(baza);
        QFile::remove(baza + S("-journal"));
        ASSERT_TRUE(QFile::copy(wzor, baza));
    }

    void uruchom(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(S("DISPLAY"));
        env.remove(S("WAYLAND_DISPLAY"));
        env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.sciezka());
        p.start(exe, {S("pQr5310"), S("0"), S("5265877635"), S("0"), S("2")});
        ASSERT_TRUE(p.waitForStarted());
    }

    // Every row there, with the content it had.
    void sprawdzWiersze(bool zKluczem)
    {
        db::Database b;
        db::OpenOptions o;
        o.create = false;
        if (zKluczem)
            o.key = haslo;
        ASSERT_TRUE(b.open(baza, o));
        auto r = b.query(S("select count(*), sum(length(t)), sum(n) from wiersze"));
        ASSERT_TRUE(r) << r.error().toStdString();
        EXPECT_EQ(r->value(0, 0).toLongLong(), kWiersze);
        EXPECT_EQ(r->value(0, 1).toLongLong(), qint64(kWiersze) * 4000);
        EXPECT_EQ(r->value(0, 2).toLongLong(), qint64(kWiersze) * (kWiersze + 1) / 2);
    }
};

TEST_F(OwnDatabaseKill, PlikOtwieraSiePoZabiciuWDowolnejChwili)
{
    // The pages are rewritten once the file's journal is there: most kills fall in that span, at varied moments
    // after its start, one before it.
    const int opoznienia[] = {-1, 0, 20, 60, 150};
    int goraceDzienniki = 0;
    int zaszyfrowane = 0;
    for (int opoznienie : opoznienia) {
        SCOPED_TRACE(opoznienie);
        przywrocZwykla();
        QProcess p;
        QElapsedTimer zegar;
        zegar.start();
        uruchom(p);
        if (opoznienie < 0) {
            QThread::msleep(300);
        } else {
            while (!QFile::exists(baza + S("-journal")) && zegar.elapsed() < 30000)
                QThread::usleep(200);
            ASSERT_TRUE(QFile::exists(baza + S("-journal"))) << "no conversion seen";
            QThread::msleep(static_cast<unsigned long>(opoznienie));
        }
        p.kill();
        p.waitForFinished();
        goraceDzienniki += QFile::exists(baza + S("-journal"));
        // The next start finds the file as the kill left it: it opens in one state or the other, whole.
        const auto stan = stanPliku(baza, haslo);
        ASSERT_TRUE(stan.has_value());
        zaszyfrowane += *stan;
        sprawdzWiersze(*stan);
        EXPECT_EQ(test::bladBazyWlasnej(baza, *stan ? haslo : QByteArray(), {}), QString());
        // And the next start takes it from there.
        DataModule dm;
        ASSERT_TRUE(dm.otworzBaze());
        dm.zamknijBaze();
        sprawdzWiersze(true);
    }
    // The kills did fall inside the rewrite.
    EXPECT_GE(goraceDzienniki, 2);
    std::cout << "journal left by " << goraceDzienniki << " kills, encrypted after " << zaszyfrowane << " of "
              << std::size(opoznienia) << "\n";
}

} // namespace
