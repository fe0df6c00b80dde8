/*
 * Words a finding for the user: the message, then in brackets whichever of element path and line
 * number it has.
 */
#include "CheckProblem.h"

#include <QStringList>

namespace kovrel {

QString CheckProblem::opis() const
{
    QStringList miejsce;
    if (!sciezka.isEmpty())
        miejsce << QStringLiteral("element ") + sciezka;
    if (wiersz > 0)
        miejsce << QStringLiteral("wiersz %1").arg(wiersz);
    if (miejsce.isEmpty())
        return tresc;
    return tresc + QStringLiteral(" (") + miejsce.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace kovrel
