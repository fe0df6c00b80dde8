#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>

namespace kovrel::test {

QString ksefDir()
{
    return QStringLiteral(KOVREL_KSEF_DIR);
}

QString sourceDir()
{
    return QStringLiteral(KOVREL_SOURCE_DIR);
}

QString binDir()
{
    return QStringLiteral(KOVREL_BIN_DIR);
}

QString builtProgram(const QString& nazwa)
{
#ifdef Q_OS_WIN
    return binDir() + QLatin1Char('/') + nazwa + QStringLiteral(".exe");
#else
    return binDir() + QLatin1Char('/') + nazwa;
#endif
}

QString artifactsDir()
{
    const QString folder = QDir::cleanPath(binDir() + QStringLiteral("/../artifacts"));
    QDir().mkpath(folder);
    return folder;
}

QByteArray pdfBezCzasu(const QByteArray& pdf)
{
    QString tekst = QString::fromLatin1(pdf);
    tekst.remove(QRegularExpression(QStringLiteral(R"(\(D:\d{14}Z\))")));
    tekst.remove(QRegularExpression(QStringLiteral(R"(/ID \[<[0-9a-f]+> <[0-9a-f]+>\])")));
    return tekst.toLatin1();
}

} // namespace kovrel::test
