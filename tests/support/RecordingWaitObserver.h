#pragma once

#include "hostlink/ProcessWait.h"
#include "hostlink/WaitObserver.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace kovrel::test {

// What the waits for child processes tell the program, recorded: how many began, stepped and ended, their
// descriptions, and whether every step came while a wait was held. The hook runs once, at the next step, so that a
// test can look at the program (or change the world) while a process is being waited for. Installed while it lives
// unless made Uninstalled (its owner installs it then).
class RecordingWaitObserver : public WaitObserver
{
public:
    struct Uninstalled
    {
    };

    RecordingWaitObserver() { ustawObserwatoraOczekiwania(this); }
    explicit RecordingWaitObserver(Uninstalled) {}
    explicit RecordingWaitObserver(std::function<void()> przyKroku) : RecordingWaitObserver()
    {
        hak = std::move(przyKroku);
    }
    ~RecordingWaitObserver() override
    {
        if (obserwatorOczekiwania() == this)
            ustawObserwatoraOczekiwania(nullptr);
    }
    RecordingWaitObserver(const RecordingWaitObserver&) = delete;
    RecordingWaitObserver& operator=(const RecordingWaitObserver&) = delete;

    void rozpoczeto(const QString& opis) override
    {
        ++rozpoczete;
        opisy << opis;
    }
    void czekam() override
    {
        ++kroki;
        trwaloPodczasKroku = trwaloPodczasKroku && trwaOczekiwanie();
        if (hak)
            std::exchange(hak, nullptr)();
    }
    void zakonczono() override { ++zakonczone; }

    QString ostatniOpis() const { return opisy.isEmpty() ? QString() : opisy.last(); }

    int rozpoczete = 0, zakonczone = 0, kroki = 0;
    bool trwaloPodczasKroku = true;
    QStringList opisy;
    std::function<void()> hak;
};

} // namespace kovrel::test
