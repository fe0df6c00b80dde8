#include "HolmoDb.h"

#include "app/Settings.h"

#include <QFile>

namespace kovrel::hostsim {

namespace holmodb {

// Columns and types as Kovrel's own schema check creates them, so that both programs see the same tables
// whichever of them opened the file first.
static const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS fa (fa_rodzaj INTEGER, fa_status INTEGER, fa_ksefReferenceNumber TEXT, "
    "fa_invoiceReferenceNumber TEXT, fa_invoicingDate DATE, fa_acquisitionTimestamp TEXT, fa_net REAL, "
    "fa_vat REAL, fa_gross REAL, fa_currency TEXT, fa_invoiceType TEXT, fa_schemaVersion TEXT, "
    "fa_hidden INTEGER, fa_xmlf TEXT, fa_hasfv TEXT)",
    "CREATE TABLE IF NOT EXISTS opcje (op_u INTEGER, op_opcja TEXT, op_wartosc TEXT)",
    "CREATE TABLE IF NOT EXISTS c (mod INTEGER, us INTEGER, nip TEXT, cr blob, pk blob, blc blob, prg INTEGER, "
    "crnr TEXT, crod DATE, crdo DATE, arch INTEGER)",
    "CREATE TABLE IF NOT EXISTS cw (mod INTEGER, us INTEGER, nip TEXT, cr blob, pk blob, blc blob, prg INTEGER, "
    "crnr TEXT, crod DATE, crdo DATE, arch INTEGER)",
    "CREATE TABLE IF NOT EXISTS faktury (KsefNumber TEXT NOT NULL, NrRefSesji TEXT NOT NULL, IssueDate DATE, "
    "InvoicingDate DATE, AcquisitionDate DATE, SellerName TEXT NOT NULL, SellerNIP TEXT NOT NULL, "
    "BuyerIdentifierType TEXT NOT NULL, BuyerIdentifierValue TEXT NOT NULL, BuyerName TEXT NOT NULL, "
    "NetAmount REAL, VatAmount REAL, GrossAmount REAL, Currency TEXT NOT NULL, SchemaVersion TEXT NOT NULL, "
    "SystemCode TEXT NOT NULL, InvoiceHash TEXT NOT NULL, InvoiceNumber TEXT NOT NULL, "
    "InvoiceType TEXT NOT NULL, InvoicingMode TEXT NOT NULL, FakturaMod SMALLINT, odrzut SMALLINT, "
    "pobor SMALLINT, modulpob SMALLINT, linkwer TEXT, ksefmode SMALLINT, "
    "CONSTRAINT id_UNIQUE UNIQUE (KsefNumber))",
    "CREATE TABLE IF NOT EXISTS fakturywysyl (ReferenceNumber TEXT NOT NULL, SessionReferenceNumber TEXT NOT NULL, "
    "KsefNumber TEXT NOT NULL, InvoiceFN TEXT NOT NULL, ModulFaktury INT, KsiegaFaktury BIGINT, ZbiorFaktury INT, "
    "RekordFaktury BIGINT, opis TEXT, jestupo INT, InvoicingMode TEXT, datawysl DATE, InvoiceLinkWer TEXT, "
    "ksefmode INT, nazwa TEXT, nip TEXT, adres TEXT, datawyst TEXT, nrfakt TEXT, brutto TEXT, vat TEXT, "
    "netto TEXT)",
};

Status ensureTables(db::Database& db)
{
    for (const char* sql : kTables)
        if (auto s = db.exec(QString::fromLatin1(sql)); !s)
            return s;
    return {};
}

Status open(db::Database& db, const QString& path)
{
    db::OpenOptions o;
    o.create = true;
    if (auto s = db.open(path, o); !s)
        return s;
    return ensureTables(db);
}

QString option(db::Database& db, const QString& key)
{
    auto rows =
        db.query(QStringLiteral("SELECT op_wartosc FROM opcje WHERE op_opcja = :k"), {{QStringLiteral("k"), key}});
    if (!rows || rows->isEmpty())
        return {};
    return rows->value(0, 0).toString();
}

Status setOption(db::Database& db, const QString& key, const QString& value)
{
    if (auto s = db.exec(QStringLiteral("DELETE FROM opcje WHERE op_opcja = :k"), {{QStringLiteral("k"), key}}); !s)
        return s;
    return db.exec(QStringLiteral("INSERT INTO opcje (op_opcja, op_wartosc) VALUES (:k, :v)"),
                   {{QStringLiteral("k"), key}, {QStringLiteral("v"), value}});
}

} // namespace holmodb

Status openOwnDatabase(db::Database& db, const QString& path, const QString& settingsPath)
{
    if (!QFile::exists(path))
        return Status::failure(QStringLiteral("Brak bazy %1").arg(path));
    auto settings = Settings::wczytaj(settingsPath);
    if (!settings)
        return Status::failure(settings.error());
    const QByteArray key = settings->hasloBazy.toUtf8();
    db::OpenOptions o;
    o.create = false;
    o.key = settings->szyfrowanie ? key : QByteArray();
    auto first = db.open(path, o);
    if (first)
        return first;
    o.key = settings->szyfrowanie ? QByteArray() : key;
    if (auto second = db.open(path, o); second)
        return second;
    return first;
}

} // namespace kovrel::hostsim
