/*
 * Spreads the checking of a list of files over a few threads, the calling one among them. The
 * threads share a counter that hands out file indexes and write each result to its own place in a
 * list sized beforehand, so no lock is needed.
 */
#include "InvoiceCheckBatch.h"

#include <QThread>

#include <thread>
#include <vector>

namespace kovrel {

QList<InvoiceCheck> InvoiceCheckBatch::sprawdz(const InvoiceChecker& sprawdzacz, const QStringList& pliki,
                                               const InvoiceChecker::Context& kontekst, const ResultCallback& poWyniku,
                                               const std::atomic<bool>* przerwij, int watki)
{
    QList<InvoiceCheck> wyniki(pliki.size());
    if (pliki.isEmpty())
        return wyniki;
    // Past four threads the checks get no quicker: the parser's allocations meet.
    if (watki <= 0)
        watki = qBound(1, QThread::idealThreadCount(), 4);
    watki = int(qMin<qsizetype>(watki, pliki.size()));
    // Detached once here; the threads then write their own elements only.
    InvoiceCheck* dane = wyniki.data();
    std::atomic<qsizetype> nastepny{0};
    auto pracuj = [&] {
        for (;;) {
            if (przerwij && przerwij->load())
                return;
            // Each index is handed out once; one past the end tells the thread to stop.
            const qsizetype i = nastepny.fetch_add(1);
            if (i >= pliki.size())
                return;
            dane[i] = sprawdzacz.sprawdzPlik(pliki[i], kontekst);
            if (poWyniku)
                poWyniku(int(i), dane[i]);
        }
    };
    if (watki == 1) {
        pracuj();
        return wyniki;
    }
    std::vector<std::thread> w;
    w.reserve(size_t(watki - 1));
    for (int i = 1; i < watki; ++i)
        w.emplace_back(pracuj);
    // The caller works too, so poWyniku can run on it and on several threads at once.
    pracuj();
    // The threads use this call's locals by reference and must end before it returns.
    for (std::thread& t : w)
        t.join();
    return wyniki;
}

} // namespace kovrel
