/*
 * Gives the tests their paths, from folders compiled in as macros, and small file helpers. The
 * paths are put together without looking whether the files exist; only artifactsDir and writeFile
 * make folders.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kovrel::test {

QString ksefDir()
{
    return QStringLiteral(KOVREL_KSEF_DIR);
}

QString ksefExample(const QString& relative)
{
    return QDir(ksefDir()).filePath(relative);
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
    // Latin-1 maps each byte to one character and back, so binary parts of the PDF survive the
    // round trip.
    QString tekst = QString::fromLatin1(pdf);
    // Takes out, for example, (D:20260215110540Z) with its brackets.
    tekst.remove(QRegularExpression(QStringLiteral(R"(\(D:\d{14}Z\))")));
    tekst.remove(QRegularExpression(QStringLiteral(R"(/ID \[<[0-9a-f]+> <[0-9a-f]+>\])")));
    return tekst.toLatin1();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write or a failed flush also counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace kovrel::test
