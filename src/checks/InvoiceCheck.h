#pragma once

#include "CheckProblem.h"
#include "InvoiceKey.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kovrel {

// The outcome of checking one invoice file: every finding, errors first, and what the duplicate check needs.
struct InvoiceCheck
{
    QString plik;        // full path as checked
    qint64 rozmiar = -1; // bytes, -1 when the file could not be read
    QDateTime zmieniony; // the file's modification time when it was read
    QList<CheckProblem> problemy;
    InvoiceKey klucz;
    QString dataWystawienia; // P_1 as written

    // Nothing KSeF would refuse: no error (warnings may be there).
    bool przechodzi() const;
    // The only errors are duplicates of invoices already sent: the user may still send it after a question.
    bool tylkoDuplikatWyslanej() const;
    int liczbaBledow() const;
    // The first error, or the first warning when there is none; null when there is neither.
    const CheckProblem* pierwszyProblem() const;
    // Adds a finding, keeping the errors ahead of the warnings (each group in the order found).
    void dodaj(CheckProblem p);
    // The same check without its duplicate findings, which depend on the other invoices and are made again.
    InvoiceCheck bezDuplikatow() const;
};

} // namespace kovrel
