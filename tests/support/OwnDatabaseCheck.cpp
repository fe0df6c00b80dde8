#include "OwnDatabaseCheck.h"

#include "app/Session.h"
#include "app/Settings.h"
#include "data/Sqlite.h"

#include <QFile>

namespace kovrel::test {

QString sprawdzBazeWlasna(const QList<QByteArray>& sekrety)
{
    const QString sciezka = sesja().folderDanych + QStringLiteral("norvankf.sdb");
    QStringList bledy;
    {
        db::Database baza;
        const QByteArray klucz = ustawienia().szyfrowanie ? ustawienia().hasloBazy.toUtf8() : QByteArray();
        if (auto s = baza.open(sciezka, {.create = false, .key = klucz}); !s)
            return s.error();
        auto r = baza.query(QStringLiteral("PRAGMA integrity_check"));
        if (!r)
            bledy << r.error();
        else if (r->rowCount() != 1 || r->value(0, 0).toString() != u"ok")
            bledy << QStringLiteral("integrity_check: ") + r->value(0, 0).toString();
    }
    for (const QString& plik :
         QStringList{sciezka, sciezka + QStringLiteral("-journal"), sciezka + QStringLiteral("-wal")}) {
        QFile f(plik);
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly)) {
            bledy << QStringLiteral("nie można odczytać ") + plik;
            continue;
        }
        const QByteArray bajty = f.readAll();
        for (const QByteArray& sekret : sekrety)
            if (!sekret.isEmpty() && bajty.contains(sekret))
                bledy << QStringLiteral("%1 zawiera sekret \"%2\"").arg(plik, QString::fromUtf8(sekret.left(24)));
    }
    return bledy.join(QStringLiteral("; "));
}

} // namespace kovrel::test
