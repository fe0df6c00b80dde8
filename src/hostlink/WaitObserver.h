#pragma once

#include <QString>

namespace kovrel {

// Told while the program waits for a child process (the host, the PDF generator). Waiting has no time limit;
// the UI's observer keeps the window painting and shows that work is going on, without accepting user input.
class WaitObserver
{
public:
    virtual ~WaitObserver() = default;
    // A wait begins. Waits nest (a batch holds one while the waits of its processes come and go); a nested wait
    // goes on under the description of the outermost.
    virtual void rozpoczeto(const QString& opis) = 0;
    // Called repeatedly (every few tens of milliseconds) until the process has ended.
    virtual void czekam() = 0;
    virtual void zakonczono() = 0;
    // The outermost wait's description changes (the next item of a batch is in work).
    virtual void zmienionoOpis(const QString& opis) { Q_UNUSED(opis); }
};

WaitObserver* obserwatorOczekiwania();
// Installs an observer (not owned); nullptr waits silently.
void ustawObserwatoraOczekiwania(WaitObserver* o);

} // namespace kovrel
