#pragma once

#include <QFont>
#include <QString>

namespace kovrel {

// The windows are laid out in pixels for a font of a given pixel height; where the family is missing the
// platform's nearest sans-serif stands in.
inline QFont czcionkaPikseli(int piksele, bool pogrubiona = false, const QString& rodzina = QStringLiteral("Segoe UI"))
{
    QFont f(rodzina);
    f.setStyleHint(rodzina.contains(QLatin1String("Courier")) ? QFont::TypeWriter : QFont::SansSerif);
    f.setPixelSize(piksele);
    f.setBold(pogrubiona);
    return f;
}

} // namespace kovrel
