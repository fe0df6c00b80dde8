#pragma once

#include <QString>

namespace kovrel {

// Told while the program waits for a child process (the host, the PDF generator). Waiting has no time limit;
// the UI's observer keeps the window painting and shows that work is going on, without accepting user input.
class WaitObserver
{
public:
    virtual ~WaitObserver() = default;
    virtual void rozpoczeto(const QString& opis) = 0;
    // Called repeatedly (every few tens of milliseconds) until the process has ended.
    virtual void czekam() = 0;
    virtual void zakonczono() = 0;
    // Where a batch stands: the waits that follow belong to item k of n; n is 0 once no batch runs (BatchProgress).
    virtual void postep(int k, int n)
    {
        Q_UNUSED(k);
        Q_UNUSED(n);
    }
};

WaitObserver* obserwatorOczekiwania();
// Installs an observer (not owned); nullptr waits silently.
void ustawObserwatoraOczekiwania(WaitObserver* o);

} // namespace kovrel
