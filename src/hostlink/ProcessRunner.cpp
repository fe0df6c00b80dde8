#include "ProcessRunner.h"
#include "WaitObserver.h"

#include <QProcess>

namespace kovrel {

namespace {
WaitObserver* g_obserwator = nullptr;
} // namespace

WaitObserver* obserwatorOczekiwania()
{
    return g_obserwator;
}

void ustawObserwatoraOczekiwania(WaitObserver* o)
{
    g_obserwator = o;
}

ProcessResult uruchomICzekaj(const ProcessRequest& zadanie)
{
    ProcessResult wynik;
    QProcess proces;
    proces.setProgram(zadanie.program);
    proces.setArguments(zadanie.argumenty);
#ifdef Q_OS_WIN
    if (!zadanie.argumentyNatywne.isEmpty())
        proces.setNativeArguments(zadanie.argumentyNatywne);
#endif
    if (!zadanie.folderRoboczy.isEmpty())
        proces.setWorkingDirectory(zadanie.folderRoboczy);
    proces.setStandardInputFile(QProcess::nullDevice());
    if (zadanie.przechwyc) {
        proces.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        proces.setStandardOutputFile(QProcess::nullDevice());
        proces.setStandardErrorFile(QProcess::nullDevice());
    }
    proces.start();
    if (!proces.waitForStarted(-1))
        return wynik;
    wynik.uruchomiono = true;

    ProcessWait czekanie(zadanie.opis);
    const QDeadlineTimer koniec(zadanie.limitCzasu < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(zadanie.limitCzasu));
    // Poll in short steps so that an observer can keep the window painting.
    for (;;) {
        if (proces.waitForFinished(czekanie.krok(koniec)))
            break;
        if (proces.state() == QProcess::NotRunning)
            break;
        if (koniec.hasExpired()) {
            proces.kill();
            proces.waitForFinished(-1);
            wynik.przekroczono = true;
            break;
        }
        if (zadanie.przechwyc)
            wynik.wyjscie += proces.readAll();
        czekanie.czekam();
    }
    if (zadanie.przechwyc)
        wynik.wyjscie += proces.readAll();
    wynik.przerwany = proces.exitStatus() != QProcess::NormalExit;
    wynik.kodWyjscia = wynik.przerwany ? -1 : proces.exitCode();
    return wynik;
}

} // namespace kovrel
