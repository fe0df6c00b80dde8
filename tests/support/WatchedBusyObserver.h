#pragma once

// For the window tests only (it needs the window layer).
#include "hostlink/HostRunner.h"
#include "ui/BusyWaitObserver.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

namespace kovrel::test {

// The window's busy notice, watched: every text it showed (napisy), the one it showed as each item of a batch began
// (napisyPozycji), the host's request at the start of every run of the host (the options `klucze`, read through
// czytajOpcje), and whether any of the buttons in `akcje` could be pressed while the program waited. Two hooks run
// once: at the first step of a wait, and as the batch's first item begins (queued, as a click would come). The test
// installs it; it uninstalls itself when it goes.
class WatchedBusyObserver : public BusyWaitObserver
{
public:
    ~WatchedBusyObserver() override
    {
        if (obserwatorOczekiwania() == this)
            ustawObserwatoraOczekiwania(nullptr);
    }

    void rozpoczeto(const QString& opis) override
    {
        BusyWaitObserver::rozpoczeto(opis);
        if (opis == kOpisOperacji && czytajOpcje) {
            QStringList z;
            for (const QString& k : std::as_const(klucze))
                z << czytajOpcje(k);
            zadania << z;
        }
        zapiszNapis();
    }
    void czekam() override
    {
        BusyWaitObserver::czekam();
        zapiszNapis();
        for (QPushButton* p : std::as_const(akcje))
            akcjaCzynna = akcjaCzynna || p->isEnabled();
        if (wPierwszymOczekiwaniu)
            std::exchange(wPierwszymOczekiwaniu, nullptr)();
    }
    void postep(int k, int n) override
    {
        BusyWaitObserver::postep(k, n);
        if (k > 0)
            napisyPozycji << (wskaznik() ? wskaznik()->text() : QStringLiteral("(no notice)"));
        if (k == 1 && klikniecieWTrakcie)
            QTimer::singleShot(0, klikniecieWTrakcie);
        zapiszNapis();
    }

    QStringList napisy;
    QStringList napisyPozycji;
    QList<QStringList> zadania;
    QStringList klucze;
    std::function<QString(const QString&)> czytajOpcje;
    QList<QPushButton*> akcje;
    bool akcjaCzynna = false;
    std::function<void()> wPierwszymOczekiwaniu;
    std::function<void()> klikniecieWTrakcie;

private:
    void zapiszNapis()
    {
        if (wskaznik() && (napisy.isEmpty() || napisy.last() != wskaznik()->text()))
            napisy << wskaznik()->text();
    }
};

} // namespace kovrel::test
