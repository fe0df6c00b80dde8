#include "Platform.h"
#include "Settings.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kovrel::platform {

QString domyslnyNode()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\nodejs\\node.exe");
#else
    return QStringLiteral("node");
#endif
}

#ifdef Q_OS_WIN
// On Windows Qt's "System" converter is the ANSI code page of the process.
static QStringDecoder dekoder() { return QStringDecoder(QStringConverter::System); }
static QStringEncoder koder() { return QStringEncoder(QStringConverter::System); }
#else
static QStringDecoder dekoder()
{
    QStringDecoder d(ustawienia().stronaKodowa.toLatin1().constData());
    return d.isValid() ? std::move(d) : QStringDecoder(QStringConverter::Latin1);
}
static QStringEncoder koder()
{
    QStringEncoder e(ustawienia().stronaKodowa.toLatin1().constData());
    return e.isValid() ? std::move(e) : QStringEncoder(QStringConverter::Latin1);
}
#endif

QString zAnsi(const QByteArray& bajty)
{
    auto d = dekoder();
    return d.decode(bajty);
}

QByteArray naAnsi(const QString& tekst)
{
    auto e = koder();
    return e.encode(tekst);
}

QString przezAnsi(const QString& tekst)
{
    return zAnsi(naAnsi(tekst));
}

} // namespace kovrel::platform
