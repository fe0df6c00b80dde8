#include "TestSupport.h"

#include <QDir>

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

QString artifactsDir()
{
    const QString folder = QDir::cleanPath(binDir() + QStringLiteral("/../artifacts"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace kovrel::test
