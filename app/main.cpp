// Kovrel's entry point: the checks that come before any window, then the application, the data module and the
// main window.
#include "app/Platform.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/StartUp.h"
#include "data/DataModule.h"
#include "hostlink/WaitObserver.h"
#include "ui/BusyWaitObserver.h"
#include "ui/PolishTranslation.h"
#include "ui/WidgetPrompter.h"
#include "ui/main/MainWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace kovrel;
    // This runs before QApplication exists, so a failure can only be printed to stderr and
    // returned as an exit code. Zakoncz ends with 0 and shows no window.
    const StartResult start =
        przygotujStart(platform::argumentyProcesu(argc, argv), platform::folderWykonywalnego(argv[0]));
    if (start.rodzaj == StartResult::Zakoncz)
        return 0;
    if (start.rodzaj == StartResult::Blad) {
        std::fprintf(stderr, "%s\n", start.komunikat.toLocal8Bit().constData());
        return start.kodWyjscia;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(nazwy::kTytulAplikacji);
    zaladujTlumaczenieQt(app);

    // The program keeps bare pointers to these two locals of main, so both are unregistered with
    // nullptr below before they are destroyed.
    WidgetPrompter dialogi;
    ustawPrompter(&dialogi);
    BusyWaitObserver oczekiwanie;
    ustawObserwatoraOczekiwania(&oczekiwanie);

    int wynik = 0;
    {
        // The inner block destroys the window before the data module it was given, while both
        // hooks are still registered.
        DataModule dataModule;
        MainWindow okno(dataModule);
        okno.show();
        wynik = QApplication::exec();
    }
    ustawObserwatoraOczekiwania(nullptr);
    ustawPrompter(nullptr);
    return wynik;
}
