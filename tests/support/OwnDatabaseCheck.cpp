/*
 * Gathers the faults found in a database file into one newline-separated text, first through the
 * database engine and then from the raw bytes, so one run can report several at once.
 */
#include "OwnDatabaseCheck.h"
#include "data/Sqlite.h"

#include <QFile>

namespace kovrel::test {

QString bladBazyWlasnej(const QString& sciezka, const QByteArray& klucz, const QList<QByteArray>& sekrety)
{
    QStringList bledy;
    {
        // The connection lives in its own block, so it is gone before the files are read as raw
        // bytes below.
        db::Database baza;
        db::OpenOptions o;
        o.create = false;
        o.key = klucz;
        if (auto s = baza.open(sciezka, o); !s) {
            bledy << s.error();
        } else {
            auto r = baza.query(QStringLiteral("PRAGMA integrity_check"));
            if (!r)
                bledy << r.error();
            else if (r->rowCount() != 1 || r->value(0, 0).toString() != u"ok")
                bledy << QStringLiteral("integrity_check: ") + r->value(0, 0).toString();
        }
    }
    for (const QString& plik :
         QStringList{sciezka, sciezka + QStringLiteral("-journal"), sciezka + QStringLiteral("-wal")}) {
        QFile f(plik);
        // A journal that was not left behind cannot be opened and is passed over.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bajty = f.readAll();
        // An empty secret is skipped, since contains() finds an empty array in any bytes.
        for (const QByteArray& sekret : sekrety)
            if (!sekret.isEmpty() && bajty.contains(sekret))
                bledy << QStringLiteral("%1 holds the secret \"%2\"").arg(plik, QString::fromLatin1(sekret.toHex()));
    }
    return bledy.join(QLatin1Char('\n'));
}

} // namespace kovrel::test
