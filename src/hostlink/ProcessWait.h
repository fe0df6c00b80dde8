#pragma once

#include <QDeadlineTimer>
#include <QString>

namespace kovrel {

class WaitObserver;

// One wait for a child process, held for the length of the wait: for a process started and waited for to its
// end, or for an answer of a process kept alive across several requests. While any is held trwaOczekiwanie() is
// true; the wait observer (if installed) is told when the wait begins and ends, and czekam() between the steps
// lets it keep the window painting.
class ProcessWait
{
public:
    explicit ProcessWait(const QString& opis);
    ~ProcessWait();
    ProcessWait(const ProcessWait&) = delete;
    ProcessWait& operator=(const ProcessWait&) = delete;

    // How long one step of the wait may block, in milliseconds: short while an observer is to be told, otherwise
    // no limit (-1).
    int krok() const;
    // The same, but never past the deadline.
    int krok(const QDeadlineTimer& koniec) const;
    // Called after every step.
    void czekam();

private:
    WaitObserver* m_obserwator;
};

// True while the program waits for a child process. The wait lets the window paint and timers fire, so anything
// a timer would start must wait for this to end.
bool trwaOczekiwanie();

} // namespace kovrel
