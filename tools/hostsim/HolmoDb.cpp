/*
 * Opens the two databases the host works with and reads or writes its option rows. The host's own
 * database is created on demand and gets its tables at each opening, while Kovrel's must already
 * exist and is opened according to its settings file. Errors travel back as a Status, except in
 * the option lookup.
 */
#include "HolmoDb.h"

#include "app/Settings.h"
#include "protocol/HostProtocol.h"

#include <QFile>

namespace kovrel::hostsim {

namespace holmodb {

Status ensureTables(db::Database& db)
{
    // The tables as they stand today, so that both programs see the same columns whichever opened the file first.
    for (const protocol::Table* t : protocol::kTabeleHolmo)
        if (auto s = db.exec(protocol::utworzTabele(*t, true)); !s)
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
    // A failed query reads the same as a missing key: empty text.
    if (!rows || rows->isEmpty())
        return {};
    return rows->value(0, 0).toString();
}

Status setOption(db::Database& db, const QString& key, const QString& value)
{
    // Deleting first leaves one row for the key, even if it had several.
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
    // With encryption on, the key is tried first and then no key; with it off, the order is
    // reversed.
    o.key = settings->szyfrowanie ? key : QByteArray();
    auto first = db.open(path, o);
    if (first)
        return first;
    o.key = settings->szyfrowanie ? QByteArray() : key;
    if (auto second = db.open(path, o); second)
        return second;
    // When both attempts fail, the caller gets the error for the state the settings describe.
    return first;
}

} // namespace kovrel::hostsim
