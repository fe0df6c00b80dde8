#pragma once

#include "Sqlite.h"
#include "app/Result.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace kovrel {

// The handed-over invoices that the host refused, each with a SHA-256 of the file's bytes as they were sent, kept in
// Kovrel's own table "odrzuconefaktury". When the host lists such a file again (its configuration file names the
// same files at every start), the intake rewrites the invoice's register row; with the fingerprint it can tell that
// the file is the one refused and give the new row the host's reason ("opis") back.
class RefusedInvoices
{
public:
    static constexpr const char* kTabela = "odrzuconefaktury";

    explicit RefusedInvoices(db::Database& wlasna) : m_wlasna(wlasna) {}

    // The fingerprint of each refused file by its name (InvoiceFN); empty when none is kept or it cannot be read.
    QHash<QString, QByteArray> czytaj() const;
    // After a send: the refused files (name and fingerprint) are kept, the other files of the batch forgotten; one
    // transaction.
    [[nodiscard]] Status zapisz(const QHash<QString, QByteArray>& odrzucone, const QStringList& pozostale);
    // Forgets every file but those named (the refused invoices the register still holds).
    [[nodiscard]] Status zostaw(const QSet<QString>& pliki);

    // The fingerprint of bytes as kept here.
    static QByteArray skrot(const QByteArray& bajty);

private:
    db::Database& m_wlasna;
};

} // namespace kovrel
