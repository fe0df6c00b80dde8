#pragma once

#include "app/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace kovrel {

// What the verification codes take from an invoice file: the seller's NIP (Podmiot1), the day of issue (P_1) and
// the SHA-256 of the file's bytes exactly as they lie on the disk, which are the bytes the host sends to KSeF.
struct InvoiceFacts
{
    QString nipSprzedawcy;
    QDate dataWystawienia;
    QByteArray skrot; // 32 bytes

    // Reads the invoice (FA(2), FA(3)); fails, saying what is missing, when the file is no invoice or lacks the
    // seller's NIP or a day of issue that reads as a date.
    static Result<InvoiceFacts> zPliku(const QByteArray& bajty);
};

} // namespace kovrel
