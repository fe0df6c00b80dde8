/*
 * Checks a range of days in a fixed order and gives the message of the first rule broken. Validity
 * comes first, because the later comparisons and texts need real dates.
 */
#include "DownloadRange.h"

namespace kovrel {

namespace {

QString tekst(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

const QString kPrzerwane = QStringLiteral("\rDziałanie przerwane.");

} // namespace

QDate DownloadRange::najpozniejszyKoniec(const QDate& od)
{
    // addMonths falls back to the month's last day when the day does not exist: from 30/11/2023 it
    // gives 29/02/2024, so the limit is 28/02/2024.
    return od.addMonths(kMiesiace).addDays(-1);
}

QString DownloadRange::blad(const QDate& od, const QDate& doDnia, const QDate& dzis)
{
    if (!od.isValid())
        return QStringLiteral("UWAGA!\rPodaj prawidłową datę, od której pobrać faktury (dd/mm/rrrr).") + kPrzerwane;
    if (!doDnia.isValid())
        return QStringLiteral("UWAGA!\rPodaj prawidłową datę, do której pobrać faktury (dd/mm/rrrr).") + kPrzerwane;
    if (od > doDnia)
        return QStringLiteral("UWAGA!\rData początkowa pobrania %1 jest późniejsza niż data końcowa %2.")
                   .arg(tekst(od), tekst(doDnia)) +
               kPrzerwane;
    if (doDnia > dzis)
        return QStringLiteral("UWAGA!\rData końcowa pobrania %1 jest późniejsza niż dzisiejsza (%2).")
                   .arg(tekst(doDnia), tekst(dzis)) +
               kPrzerwane;
    // The limit itself passes: from 01/01, 31/03 is accepted and 01/04 refused. The first arg
    // fills %1, so the next call's three texts fill %2 (both places), %3 and %4.
    if (doDnia > najpozniejszyKoniec(od))
        return QStringLiteral("UWAGA!\rKSeF podaje w jednym zapytaniu faktury z najwyżej %1 miesięcy, a okres od %2 "
                              "do %3 jest dłuższy.\rPrzy dacie początkowej %2 data końcowa może być najpóźniej %4.")
                   .arg(kMiesiace)
                   .arg(tekst(od), tekst(doDnia), tekst(najpozniejszyKoniec(od))) +
               kPrzerwane;
    return {};
}

} // namespace kovrel
