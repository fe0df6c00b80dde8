#pragma once

#include <QString>
#include <QStringList>

namespace kovrel {

// What the entry point does after the checks that come before any window.
struct StartResult
{
    enum Kind { Uruchom, Zakoncz, Blad };
    Kind rodzaj = Uruchom;
    int kodWyjscia = 0;
    QString komunikat; // one line for standard error (Blad)
};

// Everything before the application object: settings of the program folder, working folders, the launch code
// and the four session values. The arguments exclude the program's own name.
StartResult przygotujStart(const QStringList& argumenty, const QString& folderProgramu);

} // namespace kovrel
