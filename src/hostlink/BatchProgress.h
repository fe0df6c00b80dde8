#pragma once

#include <QString>

namespace kovrel {

class WaitObserver;

// For the length of a batch (one host run per invoice, one PDF per file), tells the wait observer which item the
// waits belong to, so that the window can show "k z n".
//
// Given a description, the batch holds one wait of its own from start to end: the notice stays up between the
// runs and says what the batch does ("Wysyłanie faktury 3 z 12…") instead of what each process is. The batch
// itself keeps to the UI thread and the observer takes no input while it waits, so nothing else starts meanwhile.
// A batch without items shows nothing.
class BatchProgress
{
public:
    explicit BatchProgress(int liczba);
    BatchProgress(const QString& opis, int liczba);
    ~BatchProgress();
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    // The next item begins.
    void nastepny();

private:
    int m_biezacy = 0;
    int m_liczba;
    WaitObserver* m_wlasneOczekiwanie = nullptr; // told of the batch's own wait
};

} // namespace kovrel
