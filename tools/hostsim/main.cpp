// The host simulator: installed as "holmo.exe" in a program folder, it performs every KSeF operation Kovrel asks of
// the host against a simulated service kept in that folder. "--seed" fills the service with purchase invoices.
#include "HolmoDb.h"
#include "HostCall.h"
#include "Seeder.h"
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

using namespace kovrel;
using namespace kovrel::hostsim;

// Runs the --seed mode: reads the options, opens the host database and then the store, and lets
// seedStore fill the store. Returns 1 when the arguments are unusable, 2 when a database, the
// store or the seeding fails, and 0 on success. The arguments must still hold the program name at
// index 0, because QCommandLineParser skips that entry.
static int seed(const QString& folder, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zasila symulowany KSeF fakturami zakupowymi."));
    // The mode switch is still in the argument list, so it has to be declared, or parse would
    // reject it as an unknown option.
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Zasilenie magazynu.")});
    parser.addOption({QStringLiteral("nip"), QStringLiteral("NIP nabywcy."), QStringLiteral("nip")});
    parser.addOption({QStringLiteral("count"), QStringLiteral("Liczba faktur."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("from"), QStringLiteral("Pierwszy dzień (dd/mm/rrrr)."), QStringLiteral("data")});
    parser.addOption({QStringLiteral("to"), QStringLiteral("Ostatni dzień (dd/mm/rrrr)."), QStringLiteral("data")});
    parser.addOption({QStringLiteral("seller-nip"), QStringLiteral("NIP sprzedawcy."), QStringLiteral("nip")});
    parser.addOption({QStringLiteral("buyer-name"), QStringLiteral("Nazwa nabywcy."), QStringLiteral("nazwa")});
    parser.addOption({QStringLiteral("vary-sellers"), QStringLiteral("Różni sprzedawcy z listy przykładowych firm.")});
    parser.addOption({QStringLiteral("ksef-dir"), QStringLiteral("Folder z przykładami KSeF (examples/FA3)."),
                      QStringLiteral("folder")});
    // Unlike process(), parse() reports a bad option by returning false instead of ending the
    // program, so the message and the exit code stay under control here.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "holmo: %s\n", parser.errorText().toLocal8Bit().constData());
        return 1;
    }
    SeedOptions o;
    o.buyerNip = parser.value(QStringLiteral("nip"));
    bool countOk = false;
    // A missing --count gives an empty string, which fails to convert just as non-numeric text
    // does, so countOk covers both cases.
    o.count = parser.value(QStringLiteral("count")).toLongLong(&countOk);
    const QString format = QStringLiteral("dd/MM/yyyy");
    const QDate today = QDate::currentDate();
    o.to = parser.isSet(QStringLiteral("to")) ? QDate::fromString(parser.value(QStringLiteral("to")), format) : today;
    // Needs o.to to be set first. The default span is 30 days with both ends counted: a last day
    // of 30/06 gives a first day of 01/06.
    o.from = parser.isSet(QStringLiteral("from")) ? QDate::fromString(parser.value(QStringLiteral("from")), format)
                                                  : o.to.addDays(-29);
    o.sellerNip = parser.value(QStringLiteral("seller-nip"));
    o.buyerName = parser.value(QStringLiteral("buyer-name"));
    o.varySellers = parser.isSet(QStringLiteral("vary-sellers"));
    // The option wins over the environment variable even when its value is empty; an empty result
    // from either one ends in the usage message below.
    o.ksefDir = parser.isSet(QStringLiteral("ksef-dir")) ? parser.value(QStringLiteral("ksef-dir"))
                                                         : qEnvironmentVariable("KOVREL_KSEF_DIR");
    if (o.buyerNip.isEmpty() || !countOk || o.ksefDir.isEmpty()) {
        std::fprintf(stderr, "holmo: --seed --nip NIP --count N [--from dd/mm/rrrr --to dd/mm/rrrr] [--seller-nip NIP]"
                             " [--buyer-name NAZWA] [--vary-sellers] --ksef-dir FOLDER (lub KOVREL_KSEF_DIR)\n");
        return 1;
    }
    // The host database gets its tables too, so a store seeded before Kovrel's first start is ready for it.
    {
        // The handle lives only in this block, so it is destroyed before the store is opened.
        db::Database holmo;
        if (auto s = holmodb::open(holmo, QDir(folder).filePath(QLatin1String(kHolmoDb))); !s) {
            std::fprintf(stderr, "holmo: %s\n", s.error().toLocal8Bit().constData());
            return 2;
        }
    }
    Store store(folder);
    if (auto s = store.open(); !s) {
        std::fprintf(stderr, "holmo: %s\n", s.error().toLocal8Bit().constData());
        return 2;
    }
    // Started after both opens, so the time printed covers the seeding alone.
    QElapsedTimer timer;
    timer.start();
    auto n = seedStore(store, o);
    if (!n) {
        std::fprintf(stderr, "holmo: %s\n", n.error().toLocal8Bit().constData());
        return 2;
    }
    std::printf("holmo: zapisano %lld faktur w %lld ms\n", static_cast<long long>(n.value()),
                static_cast<long long>(timer.elapsed()));
    return 0;
}

// Writes sales invoices into the handed-over folder as the host does before it starts Kovrel; prints their names.
static int handOver(const QString& folder, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Przekazuje faktury sprzedażowe do wysłania."));
    // Declared for the same reason as --seed above: the switch is still among the arguments being
    // parsed.
    parser.addOption({QStringLiteral("hand-over"), QStringLiteral("Przekazanie faktur.")});
    parser.addOption({QStringLiteral("nip"), QStringLiteral("NIP sprzedawcy (firmy)."), QStringLiteral("nip")});
    parser.addOption({QStringLiteral("name"), QStringLiteral("Nazwa sprzedawcy."), QStringLiteral("nazwa")});
    parser.addOption({QStringLiteral("count"), QStringLiteral("Liczba faktur."), QStringLiteral("n")});
    // Defaults are given as text and go through the same number conversion as typed values, so
    // leaving out --module, --ledger or --first still passes the checks below.
    parser.addOption(
        {QStringLiteral("module"), QStringLiteral("Numer modułu."), QStringLiteral("n"), QStringLiteral("18")});
    parser.addOption(
        {QStringLiteral("ledger"), QStringLiteral("Numer księgi."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption(
        {QStringLiteral("first"), QStringLiteral("Pierwszy numer rekordu."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("ksef-dir"), QStringLiteral("Folder z przykładami KSeF (examples/FA3)."),
                      QStringLiteral("folder")});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "holmo: %s\n", parser.errorText().toLocal8Bit().constData());
        return 1;
    }
    HandOverOptions o;
    o.folder = QDir(folder).filePath(QStringLiteral("FA_VAT/przekazane"));
    // Keeps only the part before the first dash: "1234567890-001" becomes "1234567890". A value
    // without a dash is kept whole.
    o.sellerNip = parser.value(QStringLiteral("nip")).section(QLatin1Char('-'), 0, 0);
    o.sellerName = parser.value(QStringLiteral("name"));
    // One flag per number, in the order count, module, ledger, first record. Count has no default,
    // so leaving it out fails the check.
    bool ok[4] = {};
    o.count = parser.value(QStringLiteral("count")).toLongLong(&ok[0]);
    o.module = parser.value(QStringLiteral("module")).toInt(&ok[1]);
    o.ledger = parser.value(QStringLiteral("ledger")).toInt(&ok[2]);
    o.firstRecord = parser.value(QStringLiteral("first")).toLongLong(&ok[3]);
    o.date = QDate::currentDate();
    o.ksefDir = parser.isSet(QStringLiteral("ksef-dir")) ? parser.value(QStringLiteral("ksef-dir"))
                                                         : qEnvironmentVariable("KOVREL_KSEF_DIR");
    if (o.sellerNip.isEmpty() || !ok[0] || !ok[1] || !ok[2] || !ok[3] || o.ksefDir.isEmpty()) {
        std::fprintf(stderr, "holmo: --hand-over --nip NIP --count N [--name NAZWA] [--module 18] [--ledger 1]"
                             " [--first 1] --ksef-dir FOLDER (lub KOVREL_KSEF_DIR)\n");
        return 1;
    }
    const auto names = handOverSales(o);
    if (!names) {
        std::fprintf(stderr, "holmo: %s\n", names.error().toLocal8Bit().constData());
        return 2;
    }
    // Names go to standard output one per line, while errors go to standard error, so a calling
    // script can read the output as a plain list.
    for (const QString& n : names.value())
        std::printf("%s\n", n.toLocal8Bit().constData());
    return 0;
}

// Picks the mode from the first argument alone: --seed or --hand-over in a later position is
// passed to the simulator like other arguments.
int main(int argc, char* argv[])
{
    // Must exist before the calls below, since applicationDirPath and arguments depend on the
    // application object.
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    // Drops the program name for the mode check, the log and the simulator; seed and handOver get
    // the full list because their parsers expect that name.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first() == u"--seed") {
        appendLog(folder, args);
        return seed(folder, QCoreApplication::arguments());
    }
    // Returns before appendStart, so a hand-over is not recorded as a start.
    if (!args.isEmpty() && args.first() == u"--hand-over")
        return handOver(folder, QCoreApplication::arguments());
    appendStart(folder);
    // The value returned by run becomes the exit code of the process.
    return Simulator(folder).run(args);
}
