// A preview's PDF as the window makes it, through the session's generator (PdfBatch) that the window starts in the
// background once it is set up, side by side in one run, round by round, with one generator run per PDF as every
// preview was made before:
//   - the earlier generator's single run: the generator of commit 5612f3b (which loaded its engine in part and
//     replaced parts of it to start quickly), taken from the git history;
//   - the single run of the current generator;
//   - the first preview of a session, asked for 1 s after the generator's start (the window is up, the user looks
//     at the list and clicks), and, as the worst case, at the very moment the generator starts;
//   - the previews after it (the generator warm).
// The invoice is an official example with a KSeF number and a verification link (a sent invoice's preview). Real
// node, the real generator, a temporary program folder.
// Usage: pdf_preview_bench [rounds]   (default 7; goals: a warm preview < 120 ms, the first preview of a session no
// slower than the earlier generator's single run)
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

using namespace kovrel;

namespace {

const char* const kWczesniejszy = "5612f3b";
const QString kNr = QStringLiteral("9999999999-20260215-0100001AF629-AF");
const QString kLink = QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/"
                                     "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA");
constexpr int kPodgladowNaSesje = 10;
constexpr int kCzasDoPierwszego = 1000;

// The earlier generator's wrapper script, unpacked from the git history into `folder` with the current packages
// (the package lock has not changed since); empty when that cannot be done.
QString wczesniejszyGenerator(const QString& folder)
{
    const QString zrodla = test::sourceDir();
    QProcess git;
    git.setStandardOutputFile(QProcess::nullDevice());
    git.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                       QStringLiteral("git -C \"$1\" archive %1 wiz_pdf | tar -x "
                                                      "-C \"$2\"")
                                           .arg(QString::fromLatin1(kWczesniejszy)),
                                       QStringLiteral("bash"), zrodla, folder});
    if (!git.waitForFinished(60000) || git.exitCode() != 0)
        return {};
    const QString wiz = folder + QStringLiteral("/wiz_pdf/");
    if (!QFile::link(zrodla + QStringLiteral("/wiz_pdf/node_modules"), wiz + QStringLiteral("node_modules")))
        return {};
    return QFileInfo::exists(wiz + nazwy::kSkryptGeneratora) ? wiz + nazwy::kSkryptGeneratora : QString();
}

bool jestPdf(const QString& plik)
{
    QFile f(plik + QStringLiteral(".pdf"));
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// One single run of the wrapper script given, as generujPdf runs the current one.
bool pojedynczy(const QString& skrypt, const QString& plik)
{
    QStringList argumenty = argumentyGeneratora(plik, kNr, kLink);
    argumenty[0] = skrypt;
    QString wyjscie;
    int kod = 0;
    return uruchomZPrzechwyceniem(ustawienia().nodeWykonywalny(), argumenty, wyjscie, kod) && kod == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rundy = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7;
    test::ProgramFolder folder(QStringLiteral("Program Kovrel"));
    folder.utworzFoldery();
    if (!folder.zainstalujGenerator()) {
        std::fprintf(stderr, "the PDF generator or its packages are not installed (scripts/setup.sh)\n");
        return 1;
    }
    ScriptedPrompter prompter;
    QTemporaryDir wczesniejszy;
    const QString skryptWczesniejszy = wczesniejszyGenerator(wczesniejszy.path());
    if (skryptWczesniejszy.isEmpty())
        std::printf("the earlier generator (commit %s) is not in this checkout's history: its figure is left out\n",
                    kWczesniejszy);

    const QString plik = sesja().folderWyslane + QStringLiteral("FA_3_Przyklad_01.xml.") + kNr;
    if (!QFile::copy(test::ksefDir() + QStringLiteral("/examples/FA3/FA_3_Przyklad_01.xml"), plik))
        return 1;
    std::vector<double> wczesniej, pojedynczo, pierwszy, pierwszyOdRazu, cieply;
    auto zmierz = [&](std::vector<double>& czasy, auto&& zrob) {
        QFile::remove(plik + QStringLiteral(".pdf"));
        bool zrobiony = false;
        czasy.push_back(bench::czas([&] { zrobiony = zrob(); }));
        return zrobiony && jestPdf(plik);
    };
    bool dobrze = true;
    for (int r = 0; r < rundy && dobrze; ++r) {
        if (!skryptWczesniejszy.isEmpty())
            dobrze = zmierz(wczesniej, [&] { return pojedynczy(skryptWczesniejszy, plik); });
        dobrze = dobrze && zmierz(pojedynczo, [&] { return generujPdf(plik, kNr, kLink); });
        {
            PdfBatch sesjaPdf;
            sesjaPdf.uruchomWTle();
            QThread::msleep(kCzasDoPierwszego);
            dobrze = dobrze && zmierz(pierwszy, [&] { return sesjaPdf.generujPdf(plik, kNr, kLink); });
            for (int i = 0; i < kPodgladowNaSesje && dobrze; ++i)
                dobrze = zmierz(cieply, [&] { return sesjaPdf.generujPdf(plik, kNr, kLink); });
        }
        {
            PdfBatch sesjaPdf;
            dobrze = dobrze && zmierz(pierwszyOdRazu, [&] { return sesjaPdf.generujPdf(plik, kNr, kLink); });
        }
    }
    if (!dobrze) {
        std::fprintf(stderr, "a PDF was not made\n");
        return 1;
    }

    const double msWczesniej = bench::mediana(wczesniej);
    const double msPierwszy = bench::mediana(pierwszy);
    const double msCieply = bench::mediana(cieply);
    std::printf("one invoice PDF (FA(3) example 1, KSeF number and link), medians of %d rounds:\n", rundy);
    if (!skryptWczesniejszy.isEmpty())
        bench::wynik("  single run, earlier generator (node's start included)", msWczesniej);
    bench::wynik("  single run, current generator (node's start included)", bench::mediana(pojedynczo));
    bench::wynik("  first preview of a session, 1 s after the start", msPierwszy);
    bench::wynik("  first preview of a session, at the start", bench::mediana(pierwszyOdRazu));
    bench::wynik("  preview with the generator warm", msCieply, 120);
    bench::cel("preview PDF, generator warm", msCieply, "ms", 120);
    if (!skryptWczesniejszy.isEmpty()) {
        std::printf("%-55s %10.2fx\n", "  first preview / earlier single run", msPierwszy / msWczesniej);
        bench::cel("first preview of a session (1 s after start)", msPierwszy, "ms", 1.0, true, "earlier single run",
                   msWczesniej);
    }
    return 0;
}
