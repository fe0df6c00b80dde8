#include "app/DownloadRange.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

struct RangeCase
{
    QDate od;
    QDate doDnia;
    const char* blad; // a piece of the message, empty when the range is fetched
};

TEST(ZakresPobrania, TrzyMiesiaceKsefIKolejnoscDat)
{
    const QDate dzis(2026, 12, 31);
    const RangeCase przypadki[] = {
        {QDate(2026, 12, 1), QDate(2026, 12, 31), ""},
        {QDate(2026, 12, 31), QDate(2026, 12, 31), ""},
        // A quarter from its first to its last day; one day more is too long.
        {QDate(2026, 7, 1), QDate(2026, 9, 30), ""},
        {QDate(2026, 7, 1), QDate(2026, 10, 1), "najwyżej 3 miesięcy"},
        {QDate(2026, 10, 15), QDate(2027, 1, 14), "późniejsza niż dzisiejsza"},
        {QDate(2026, 9, 15), QDate(2026, 12, 14), ""},
        {QDate(2026, 9, 15), QDate(2026, 12, 15), "najpóźniej 14/12/2026"},
        // Month ends: three months after the 30th of November is the end of February.
        {QDate(2025, 11, 30), QDate(2026, 2, 27), ""},
        {QDate(2025, 11, 30), QDate(2026, 2, 28), "najpóźniej 27/02/2026"},
        {QDate(2023, 11, 30), QDate(2024, 2, 28), ""},
        {QDate(2023, 11, 30), QDate(2024, 2, 29), "najpóźniej 28/02/2024"},
        {QDate(2026, 1, 31), QDate(2026, 4, 29), ""},
        {QDate(2026, 1, 31), QDate(2026, 4, 30), "najpóźniej 29/04/2026"},
        {QDate(2026, 5, 2), QDate(2026, 5, 1), "późniejsza niż data końcowa"},
        {QDate(2027, 1, 1), QDate(2027, 1, 1), "późniejsza niż dzisiejsza"},
        // A field without a date: empty, cut short or a day that does not exist (31/02), so not "full" but right.
        {QDate(), QDate(2026, 5, 1), "Podaj prawidłową datę, od której"},
        {QDate(2026, 5, 1), QDate(), "Podaj prawidłową datę, do której"},
    };
    for (const auto& p : przypadki) {
        const QString b = DownloadRange::blad(p.od, p.doDnia, dzis);
        SCOPED_TRACE(qPrintable(p.od.toString() + S(" - ") + p.doDnia.toString() + S(": ") + b));
        if (*p.blad == 0) {
            EXPECT_TRUE(b.isEmpty());
        } else {
            EXPECT_TRUE(b.contains(S(p.blad)));
            EXPECT_TRUE(b.startsWith(S("UWAGA!\r")));
            EXPECT_TRUE(b.endsWith(S("\rDziałanie przerwane.")));
        }
    }
}

} // namespace
