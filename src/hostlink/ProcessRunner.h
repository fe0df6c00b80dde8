#pragma once

#include "ProcessWait.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kovrel {

struct ProcessResult
{
    bool uruchomiono = false;  // the process started (and has ended)
    bool przekroczono = false; // it ran past its time limit and was ended
    int kodWyjscia = 0;
    bool przerwany = false; // ended by a crash (or was killed), not by its own exit
    QByteArray wyjscie;     // standard output and error, merged (only when captured)
};

struct ProcessRequest
{
    QString program;
    QStringList argumenty; // each reaches the process exactly as given (on Windows, unless wiersz is set)
    // Windows: the whole command line, the program first, which the process then receives exactly in place of the
    // program and arguments above; it is shown or hidden as pokaz says, gets a process group of its own and normal
    // priority, and inherits no handle (its output goes nowhere). Not used elsewhere.
    QString wiersz;
    bool pokaz = true;
    QString folderRoboczy;  // empty: the current folder
    bool przechwyc = false; // capture standard output and error (merged); otherwise they are discarded
    QString opis;           // what the wait observer is told
    int limitCzasu = -1;    // milliseconds the process may run before it is ended; -1: no limit
};

// Starts a process and waits for it to end (without a time limit unless the request sets one), telling the wait
// observer meanwhile.
ProcessResult uruchomICzekaj(const ProcessRequest& zadanie);

} // namespace kovrel
