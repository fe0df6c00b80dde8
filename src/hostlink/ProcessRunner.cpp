#include "ProcessRunner.h"
#include "WaitObserver.h"

#include <QProcess>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay functions
#endif
#include <windows.h>

#include <string>
#endif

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
    // CreateProcess gets the line exactly as given (Qt would quote and join what it is given, adding a blank of its
    // own), with the start-up the line's reader expects. CreateProcess may write into the text: this is our copy.
    std::wstring wiersz = zadanie.wiersz.toStdWString();
    if (!zadanie.wiersz.isEmpty()) {
        const bool pokaz = zadanie.pokaz;
        proces.setCreateProcessArgumentsModifier([&wiersz, pokaz](QProcess::CreateProcessArguments* a) {
            a->applicationName = nullptr;
            a->arguments = wiersz.data();
            a->inheritHandles = false;
            // Qt's own choice of no console window for a console program is replaced by the show setting.
            a->flags = (a->flags & CREATE_UNICODE_ENVIRONMENT) | CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS;
            a->startupInfo->dwFlags = STARTF_USESHOWWINDOW;
            a->startupInfo->wShowWindow = pokaz ? SW_SHOWNORMAL : SW_HIDE;
            // Without inheritance these handles would mean nothing, or something else, in the new process.
            a->startupInfo->hStdInput = nullptr;
            a->startupInfo->hStdOutput = nullptr;
            a->startupInfo->hStdError = nullptr;
        });
    }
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
