#pragma once

#include <QDate>
#include <QString>

namespace kovrel {

// The range of days whose purchase invoices one fetch asks the host for. KSeF answers one query for at most three
// months: the invoice list's date range, "Maksymalny dozwolony okres wynosi 3 miesiące" (POST
// /invoices/query/metadata, dateRange, in the KSeF 2.0 API documentation of the Ministry of Finance,
// https://ksef-test.mf.gov.pl/docs/v2/index.html#tag/Pobieranie-faktur/paths/~1api~1v2~1invoices~1query~1metadata/post).
// A range of whole days from its first day to the end of its last stays inside that when its last day comes before
// the same day three months after its first (a quarter from its first to its last day passes).
class DownloadRange
{
public:
    static constexpr int kMiesiace = 3;

    // The latest last day KSeF takes with this first day.
    static QDate najpozniejszyKoniec(const QDate& od);
    // Why the range cannot be fetched ("UWAGA!…Działanie przerwane."), or an empty text when it can. An invalid
    // date is one the user has not given completely.
    static QString blad(const QDate& od, const QDate& doDnia, const QDate& dzis);
};

} // namespace kovrel
