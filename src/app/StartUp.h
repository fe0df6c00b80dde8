#pragma once

#include <QString>
#include <QStringList>

namespace kovrel {

// What the entry point does after the checks that come before any window.
struct WynikStartu
{
    enum Rodzaj { Uruchom, Zakoncz, Blad };
    Rodzaj rodzaj = Uruchom;
    int kodWyjscia = 0;
    QString komunikat; // one line for standard error (Blad)
};

// Everything before the application object: settings of the program folder, working folders, the launch code
// and the four session values. The arguments exclude the program's own name.
WynikStartu przygotujStart(const QStringList& argumenty, const QString& folderProgramu);

} // namespace kovrel
