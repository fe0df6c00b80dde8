/*
 * Makes Polish the default locale, then loads and installs Qt's base translation; the locale stays
 * Polish even when loading fails.
 */
#include "PolishTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kovrel {

bool zaladujTlumaczenieQt(QCoreApplication& aplikacja)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Owned by the application, since installTranslator does not take ownership.
    auto* tlumaczenie = new QTranslator(&aplikacja);
    if (!tlumaczenie->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tlumaczenie;
        return false;
    }
    return QCoreApplication::installTranslator(tlumaczenie);
}

} // namespace kovrel
