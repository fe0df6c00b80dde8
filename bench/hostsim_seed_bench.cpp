// How long the host simulator takes to seed its store and to run the purchase download (operation 1) over it.
// Usage: hostsim_seed_bench [count]   (default 100000; build the hostsim target first)
#include "TestSupport.h"
#include "data/Sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace kovrel;

namespace {

// Runs exe to its end and returns the wall time in ms, process start included. The exit code is
// only printed: a run that fails still yields a time, so read the figure together with its exit
// code.
qint64 timed(const QString& exe, const QStringList& args, const QString& what)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A HOLMO_FAULT set in the caller's shell must not reach the timed child; the rest of the
    // environment is passed on.
    env.remove(QStringLiteral("HOLMO_FAULT"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(exe, args);
    // -1 lifts QProcess's default limit of 30 s, which a large count could exceed.
    p.waitForFinished(-1);
    const qint64 ms = t.elapsed();
    std::printf("%-52s %8lld ms  (exit %d)\n", what.toUtf8().constData(), static_cast<long long>(ms), p.exitCode());
    return ms;
}

// A plain insert: op_u stays NULL, and a second call with the same key adds a row instead of
// replacing the first.
bool setOption(db::Database& db, const char* key, const char* value)
{
    return db
        .exec(QStringLiteral("INSERT INTO opcje (op_opcja, op_wartosc) VALUES (:k, :v)"),
              {{QStringLiteral("k"), QString::fromLatin1(key)}, {QStringLiteral("v"), QString::fromLatin1(value)}})
        .ok();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 here, not the default.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    // The program runs from a copy in the temporary folder, where the databases opened below also
    // lie, so each bench starts from an empty folder.
    const QString exe = dir.filePath(QStringLiteral("holmo.exe"));
    if (!QFile::copy(test::builtProgram(QStringLiteral("hostsim")), exe)) {
        std::fprintf(stderr, "hostsim not found in %s: build it first\n", test::binDir().toUtf8().constData());
        return 1;
    }
    const QString nip = QStringLiteral("1234567890");
    timed(exe,
          {QStringLiteral("--seed"), QStringLiteral("--nip"), nip, QStringLiteral("--count"), QString::number(count),
           QStringLiteral("--from"), QStringLiteral("01/01/2026"), QStringLiteral("--to"), QStringLiteral("31/12/2026"),
           QStringLiteral("--ksef-dir"), test::ksefDir()},
          QStringLiteral("seed %1 invoices").arg(count));

    // SQLite creates a missing database file but not its folder.
    QDir(dir.path()).mkpath(QStringLiteral("dane"));
    {
        db::Database own;
        db::OpenOptions o;
        o.key = "rc4x512_907Kmop]+LtDbx";
        // ksefOd and ksefDo repeat the date range given to the seeding above; change both
        // together.
        if (!own.open(dir.filePath(QStringLiteral("dane/norvankf.sdb")), o) ||
            !own.exec(QStringLiteral("CREATE TABLE opcje (op_u INTEGER, op_opcja TEXT, op_wartosc TEXT)")) ||
            !setOption(own, "ksefOd", "01/01/2026") || !setOption(own, "ksefDo", "31/12/2026"))
            return 1;
    }
    const QStringList op1{QStringLiteral("pQr5310"), QStringLiteral("0"), nip,
                          QStringLiteral("7"),       QStringLiteral("3"), QStringLiteral("1"),
                          QStringLiteral("haslo")};
    timed(exe, op1, QStringLiteral("operation 1, %1 new rows").arg(count));
    // Same arguments over the same store, so the difference from the run before is the cost of
    // taking in the new rows.
    timed(exe, op1, QStringLiteral("operation 1 again, nothing new"));

    db::Database holmo;
    if (!holmo.open(dir.filePath(QStringLiteral("holmodb"))))
        return 1;
    // Without GROUP BY this gives one row even for an empty table (count 0, min NULL). The
    // smallest KsefNumber serves as the one invoice for operation 4.
    auto rows = holmo.query(QStringLiteral("SELECT count(*), min(KsefNumber) FROM faktury"));
    if (!rows || rows->isEmpty())
        return 1;
    std::printf("rows in faktury: %lld\n", static_cast<long long>(rows->value(0, 0).toLongLong()));
    (void)holmo.exec(QStringLiteral("DELETE FROM opcje"));
    // With the old options deleted, opcje holds just these three rows: the task, the invoice's
    // number and the output path.
    for (const auto& [k, v] :
         {std::pair{"zrob", QStringLiteral("pobierzfvxml")}, std::pair{"pobierzfvxml", rows->value(0, 1).toString()},
          std::pair{"fnpobierzfvxml", dir.filePath(QStringLiteral("one.xml"))}})
        (void)holmo.exec(QStringLiteral("INSERT INTO opcje (op_opcja, op_wartosc) VALUES (:k, :v)"),
                         {{QStringLiteral("k"), QString::fromLatin1(k)}, {QStringLiteral("v"), v}});
    QStringList op4 = op1;
    // Index 5 is the operation number, "1" in op1; the other arguments stay the same.
    op4[5] = QStringLiteral("4");
    timed(exe, op4, QStringLiteral("operation 4 pobierzfvxml, one invoice"));
    return 0;
}
