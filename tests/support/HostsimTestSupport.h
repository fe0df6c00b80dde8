#pragma once

#include "TestSupport.h"

#include <QProcess>
#include <QString>

namespace kovrel::test {

// xmllint's verdict on a file against an official schema, offline; empty text when it validates.
inline QString schemaErrors(const QString& file, const QString& schemaRelative)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"),
                                        QStringLiteral("--schema"), ksefExample(schemaRelative), file});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardError());
}

} // namespace kovrel::test
