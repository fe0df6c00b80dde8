#pragma once

#include <QString>

#include <optional>

namespace kovrel {

// One row of the register of outgoing invoices ("fakturywysyl"), as the intake writes it.
struct RegisterRow
{
    QString ReferenceNumber;
    QString SessionReferenceNumber;
    QString KsefNumber;
    QString InvoiceFN;
    qint64 ModulFaktury = 0;
    qint64 KsiegaFaktury = 0;
    qint64 ZbiorFaktury = 0;
    qint64 RekordFaktury = 0;
    QString nazwa;
    QString nip;
    QString adres;
    QString datawyst;
    QString nrfakt;
    QString brutto;
    QString vat;
    QString netto;
    int ksefmode = 0;

    // The row of a handed-over invoice file: the document's module, ledger, table and record from characters 8 to
    // 25 of its name, the buyer and the amounts from its XML, the environment of the session. None when the name
    // does not hold those digits (the document cannot be identified).
    static std::optional<RegisterRow> zFaktury(const QString& nazwaPliku, const QString& xml, int srodowisko);
    // The text of an invoice file's bytes: UTF-8, or what a byte-order mark says.
    static QString tekstFaktury(const QByteArray& bajty);
};

} // namespace kovrel
