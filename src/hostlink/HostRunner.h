#pragma once

#include "protocol/HostProtocol.h"

#include <QString>
#include <QStringList>

namespace kovrel {

inline const QString kBrakCertyfikatuUw =
    QStringLiteral("Brak certyfikatu uwierzytelniającego. Działanie przerwane.");
inline const QString kBrakCertyfikatuWer = QStringLiteral("Brak certyfikatu weryfikacyjnego. Działanie przerwane.");

// The host's command line for an operation with the current session and key passwords. Every item is followed
// by one blank (so the line ends with one and an empty password leaves two in a row). The executable's path is
// enclosed in double quotes: an unquoted path with blanks lets Windows start a different program.
QString liniaPolecenHolmo(int operacja);

// Splits a command line as the Windows argument parser does (blanks separate, double quotes group, backslashes
// escape quotes), so that elsewhere a process receives exactly what it would receive on Windows.
QStringList podzielJakWindows(const QString& linia);

// Starts the process of the command line and waits for it without a time limit; false when it cannot start.
bool uruchomProces(const QString& liniaPolecen, bool pokaz);

// Runs one host operation: certificate preconditions, command line, run in the program folder, wait. False
// when a required certificate record is missing (after the warning) or the host cannot be started.
bool wykonajOperacje(int operacja);

} // namespace kovrel
