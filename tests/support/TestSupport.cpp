#include "TestSupport.h"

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

} // namespace kovrel::test
