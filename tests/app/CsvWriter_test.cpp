/*
 * Checks the exact bytes CsvWriter builds: a UTF-8 byte-order mark, then fields parted by
 * semicolons in rows ended with CRLF. Text goes in through tekst, which quotes it and disarms
 * formulas, and numbers through liczba.
 */
#include "app/CsvWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace kovrel;

namespace {

struct FieldCase
{
    QByteArray tekst;
    bool liczba;
    QByteArray zapis;
};

TEST(Csv, PolaCudzysloweIFormuly)
{
    // The apostrophe is part of the field before it is quoted, so it stands inside the quotes, as
    // in the HYPERLINK row.
    const FieldCase przypadki[] = {
        {"Łódź", false, "Łódź"},
        {"", false, ""},
        {"a;b", false, "\"a;b\""},
        {"Firma \"Kartka\"", false, "\"Firma \"\"Kartka\"\"\""},
        {"dwie\r\nlinie", false, "\"dwie\r\nlinie\""},
        {"linia\n", false, "\"linia\n\""},
        {" odstęp", false, "\" odstęp\""},
        {"odstęp ", false, "\"odstęp \""},
        // A spreadsheet would take these for formulas; numbers stay numbers.
        {"=HYPERLINK(\"x\")", false, "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+48 22", false, "'+48 22"},
        {"-5", false, "'-5"},
        {"@SUM(A1)", false, "'@SUM(A1)"},
        {"\tx", false, "\"'\tx\""},
        {"-1234,56", true, "-1234,56"},
        {"1234,56", true, "1234,56"},
        {"2026.06.15", false, "2026.06.15"},
    };
    for (const auto& p : przypadki) {
        CsvWriter w;
        // A new writer for each case, so that dane() holds only the mark and one field.
        p.liczba ? w.liczba(p.tekst) : w.tekst(p.tekst);
        EXPECT_EQ(w.dane(), QByteArray("\xEF\xBB\xBF") + p.zapis) << p.tekst.constData();
    }
}

TEST(Csv, WierszeIZnakKolejnosci)
{
    CsvWriter w;
    w.tekst("Nr");
    w.tekst("Kwota");
    w.koniecWiersza();
    w.tekst("FV/1");
    w.liczba("10,50");
    w.koniecWiersza();
    // Two empty fields still leave their separator, so the row is ";" and not blank.
    w.tekst("");
    w.tekst("");
    w.koniecWiersza();
    EXPECT_EQ(w.dane(), QByteArray("\xEF\xBB\xBFNr;Kwota\r\nFV/1;10,50\r\n;\r\n"));
}

} // namespace
