// The sales side through the real window, offscreen: sending handed-over invoices (one host run each) and fetching
// the UPO of sent ones (one host run and one PDF each). The host is the simulator as "holmo.exe", the PDFs come from
// the real generator. Kovrel's own time is the whole batch less the time the host processes ran.
// Usage: sales_bench [invoices to send] [UPO to fetch]   (default 100 and 50; goals: < 20 ms of Kovrel's own time
// per sent invoice, the UPO batch in under 5 s)
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/DataGrid.h"
#include "controls/RowsModel.h"
#include "data/DataModule.h"
#include "hostlink/HostRunner.h"
#include "hostlink/WaitObserver.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>

#include <cstdio>

#include <sys/resource.h>

using namespace kovrel;

namespace {

// The session, the simulator's --nip argument and the certificate row all take this one number, so
// the invoices, the company and its certificate match.
const QString kNip = QStringLiteral("5265877635");

// Adds up the time the host processes ran.
class HostTime : public WaitObserver
{
public:
    double ms = 0;
    int runs = 0;
    // Waits can nest, so each start pushes whether it is a host run and each end pops its own
    // flag. Other waits, such as the generator's, go on the stack too but add no time. There is
    // one clock for all host runs, so a host run must not start inside another.
    void rozpoczeto(const QString& opis) override
    {
        m_host.append(opis == kOpisOperacji);
        if (m_host.last()) {
            ++runs;
            m_zegar.start();
        }
    }
    void czekam() override {}
    void zakonczono() override
    {
        // The emptiness test comes first because takeLast() needs an element; an end whose start
        // was not seen is ignored.
        if (!m_host.isEmpty() && m_host.takeLast())
            ms += m_zegar.nsecsElapsed() / 1e6;
    }

private:
    QList<bool> m_host;
    QElapsedTimer m_zegar;
};

// CPU time of this process alone (its children not counted), in ms.
double cpuMs()
{
    // Seconds and microseconds are scaled apart: 1 s and 250,000 µs give 1000 + 250 = 1250 ms.
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

int fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before the QApplication is made, since Qt picks its platform plugin while constructing
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int doWyslania = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100;
    // Must not exceed the number sent: ticking stops at the last row, yet exactly this many PDFs
    // are demanded at the end.
    const int doUpo = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50;
    test::ProgramFolder folder(QStringLiteral("Program Kovrel"));
    folder.utworzFoldery();
    if (!folder.zainstalujSymulator() || !folder.zainstalujGenerator())
        return fail("the host simulator or the PDF generator is not there (scripts/setup.sh, cmake --build build)");
    ScriptedPrompter prompter;
    ustawienia().szyfrowanie = false;
    sesja().nip = sesja().nipPolecenia = kNip;
    sesja().trybWidoku = 0;

    QProcess przekazanie;
    przekazanie.start(folder.plik(QStringLiteral("holmo.exe")),
                      {QStringLiteral("--hand-over"), QStringLiteral("--nip"), kNip, QStringLiteral("--count"),
                       QString::number(doWyslania), QStringLiteral("--ksef-dir"), test::ksefDir()});
    if (!przekazanie.waitForFinished(120000) || przekazanie.exitCode() != 0)
        return fail("the simulator did not hand the invoices over");
    // The simulator prints one file name a line; names a and b become <fv>a</fv><fv>b</fv>. The
    // outer trim drops the final newline, which would otherwise add an empty element.
    QByteArray kseffv;
    for (const QByteArray& nazwa : przekazanie.readAllStandardOutput().trimmed().split('\n'))
        kseffv += "<fv>" + nazwa.trimmed() + "</fv>";
    // Written before the window is made, because the window takes the handed-over invoices from
    // this list.
    folder.zapisz(QStringLiteral("Kovrel.ini"), "<ksefModul>5</ksefModul><prksef>18</prksef><ksefUs>2</ksefUs>"
                                                "<ksefUN>jan</ksefUN><kseffv>" +
                                                    kseffv + "</kseffv>");

    DataModule dm;
    MainWindow okno(dm);
    okno.show();
    {
        db::Database wlasna;
        if (!wlasna.open(folder.plik(QStringLiteral("dane/norvankf.sdb")), {.create = false}) ||
            !wlasna.exec(QStringLiteral("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, "
                                        "ce_haslo, ce_modul, ce_usmodul, ce_crt, ce_pkey) values (:nip, 0, 0, 0, "
                                        "'firmowy', 'x', 18, 2, 'C', 'K')"),
                         {{QStringLiteral(":nip"), kNip}}))
            return fail("no certificate record");
    }
    // Both lookups go by object name and their results are used unchecked, so the names here must
    // follow those in the window.
    auto przycisk = [&](const char* nazwa) { return okno.findChild<QPushButton*>(QString::fromLatin1(nazwa)); };
    auto lista = [&](const char* nazwa) { return okno.findChild<DataGrid*>(QString::fromLatin1(nazwa)); };
    // Checked before the clock starts, so that a short list cannot pass for a fast batch.
    if (lista("dbgDoWysylu")->wiersze().rowCount() != doWyslania)
        return fail("the window did not take the invoices over");

    HostTime gospodarz;
    // The observer is registered by address, so gospodarz has to outlive the registration, which
    // is withdrawn further down.
    ustawObserwatoraOczekiwania(&gospodarz);
    QElapsedTimer zegar;
    zegar.start();
    const double cpuPrzed = cpuMs();
    // The question how many go is answered Yes.
    prompter.setNextAnswer(PrzyciskTak);
    przycisk("bbPrzekazAllDoKsef")->click();
    const double msWysylki = zegar.nsecsElapsed() / 1e6;
    const double cpuWysylki = cpuMs() - cpuPrzed;
    if (lista("dbgWyslane")->wiersze().rowCount() != doWyslania)
        return fail("not every invoice was accepted");
    // A batch of 3000 ms with 2500 ms of host runs over 100 invoices leaves 5 ms each, within the
    // goal of 20.
    const double wlasnyNaFakture = (msWysylki - gospodarz.ms) / doWyslania;
    std::printf("sending %d invoices: %d host runs\n", doWyslania, gospodarz.runs);
    bench::wynik("  whole batch", msWysylki);
    bench::wynik("  host processes (start to end)", gospodarz.ms);
    bench::wynik("  Kovrel's own time per invoice", wlasnyNaFakture, 20);
    bench::wynik("  of it Kovrel's CPU time per invoice", cpuWysylki / doWyslania);
    bench::cel("sending: Kovrel's own time per invoice", wlasnyNaFakture, "ms", 20);

    // This step's time belongs to neither batch: the host total and the clock are both reset after
    // it.
    przycisk("bbPobierzNrKsef")->click();
    DataGrid* wyslane = lista("dbgWyslane");
    // The loop counts rows as displayed, while ticking wants the source model's row, hence the
    // mapping through the grid's model.
    for (int i = 0; i < doUpo && i < wyslane->wiersze().rowCount(); ++i)
        wyslane->zaznacz(wyslane->model()->wierszZrodlowy(i));
    // Assigning a fresh value clears the totals but keeps the object's address, so the
    // registration stays good.
    gospodarz = HostTime();
    zegar.restart();
    przycisk("pPobierzUPOwyslanych")->click();
    const double msUpo = zegar.nsecsElapsed() / 1e6;
    const int upo = int(QDir(sesja().folderUpo).entryList({QStringLiteral("*.upo.pdf")}, QDir::Files).size());
    ustawObserwatoraOczekiwania(nullptr);
    if (upo != doUpo)
        return fail("not every UPO got its PDF");
    std::printf("UPO of %d invoices: %d host runs, %d PDFs\n", doUpo, gospodarz.runs, upo);
    bench::wynik("  whole batch", msUpo, 5000);
    bench::wynik("  host processes (start to end)", gospodarz.ms);
    // HostTime counts host runs only, so the generator's time stays in this remainder: 4000 ms
    // with 1500 ms of host over 50 invoices gives 50 ms each.
    bench::wynik("  the rest (PDFs, requests, lists) per invoice", (msUpo - gospodarz.ms) / doUpo);
    bench::cel(QByteArray("UPO of " + QByteArray::number(doUpo) + " invoices with their PDFs").constData(), msUpo, "ms",
               5000);
    return 0;
}
