/*
 * Answers questions about an invoice's findings from their severity and rule, and keeps the list
 * in the order those answers rely on: dodaj puts errors first, so pierwszyProblem can simply take
 * the head.
 */
#include "InvoiceCheck.h"

#include <algorithm>

namespace kovrel {

bool InvoiceCheck::przechodzi() const
{
    return liczbaBledow() == 0;
}

bool InvoiceCheck::tylkoDuplikatWyslanej() const
{
    // Stays false when there is no error at all, so an invoice that passes does not count as a
    // sent duplicate.
    bool duplikat = false;
    for (const CheckProblem& p : problemy) {
        if (p.waga != CheckProblem::Blad)
            continue;
        if (p.regula != CheckProblem::DuplikatWyslanej)
            return false;
        duplikat = true;
    }
    return duplikat;
}

int InvoiceCheck::liczbaBledow() const
{
    return int(std::count_if(problemy.begin(), problemy.end(),
                             [](const CheckProblem& p) { return p.waga == CheckProblem::Blad; }));
}

const CheckProblem* InvoiceCheck::pierwszyProblem() const
{
    return problemy.isEmpty() ? nullptr : &problemy.first();
}

void InvoiceCheck::dodaj(CheckProblem p)
{
    if (p.waga == CheckProblem::Blad) {
        // The first finding that is not an error marks the place: [E1, W1] with E2 added becomes
        // [E1, E2, W1].
        const auto za = std::find_if(problemy.begin(), problemy.end(),
                                     [](const CheckProblem& q) { return q.waga != CheckProblem::Blad; });
        problemy.insert(za, std::move(p));
    } else {
        problemy.append(std::move(p));
    }
}

InvoiceCheck InvoiceCheck::bezDuplikatow() const
{
    InvoiceCheck w = *this;
    w.problemy.removeIf([](const CheckProblem& p) {
        return p.regula == CheckProblem::Duplikat || p.regula == CheckProblem::DuplikatWyslanej;
    });
    return w;
}

} // namespace kovrel
