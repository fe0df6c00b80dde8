#pragma once

#include "InvoiceChecker.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>

namespace kovrel {

// Checks many invoice files at once, on threads of its own (one per core, at most four, unless told otherwise), all
// with the one checker and its compiled schemas.
class InvoiceCheckBatch
{
public:
    // Called on a checking thread with each file's index and result as soon as it is known.
    using ResultCallback = std::function<void(int indeks, const InvoiceCheck& wynik)>;

    // The results in the order of the files. When przerwij becomes true, the files not begun yet are left unchecked
    // (their results stay empty, with rozmiar -1 and no path).
    static QList<InvoiceCheck> sprawdz(const InvoiceChecker& sprawdzacz, const QStringList& pliki,
                                       const InvoiceChecker::Context& kontekst, const ResultCallback& poWyniku = {},
                                       const std::atomic<bool>* przerwij = nullptr, int watki = 0);
};

} // namespace kovrel
