#include "LoginContext.h"

#include <QRegularExpression>

namespace kovrel {

LoginContext LoginContext::zKluczaNip(const QString& kluczNip)
{
    static const QRegularExpression kIdentyfikatorWewnetrzny(QStringLiteral("^[0-9]{10}-[0-9]{5}$"));
    if (kIdentyfikatorWewnetrzny.match(kluczNip).hasMatch())
        return {QStringLiteral("InternalId"), kluczNip};
    return {QStringLiteral("Nip"), kluczNip.section(QLatin1Char('-'), 0, 0)};
}

} // namespace kovrel
