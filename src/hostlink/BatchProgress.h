#pragma once

namespace kovrel {

// For the length of a batch (one host run per invoice, one PDF per file), tells the wait observer which item the
// waits belong to, so that the window can show "k z n".
class BatchProgress
{
public:
    explicit BatchProgress(int liczba);
    ~BatchProgress();
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    // The next item begins.
    void nastepny();

private:
    int m_biezacy = 0;
    int m_liczba;
};

} // namespace kovrel
