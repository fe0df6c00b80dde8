/*
 * Helpers that read whole files, locate the official examples and validate XML by running xmllint,
 * which has to be found on the PATH.
 */
#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace kovrel::test {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString ksefExample(const QString& relative)
{
    return QDir(ksefDir()).filePath(relative);
}

// xmllint's verdict on a file against an official schema, offline; empty text when it validates.
inline QString schemaErrors(const QString& file, const QString& schemaRelative)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"),
                                        QStringLiteral("--schema"), ksefExample(schemaRelative), file});
    // An xmllint that could not be started ends here too, since waitForFinished() answers false
    // for it.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardError());
}

} // namespace kovrel::test
