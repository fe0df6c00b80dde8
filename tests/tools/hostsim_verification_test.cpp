// The simulated service's own checks of a sent invoice (Xerces-C for the schema), apart from Kovrel's.
#include "HostsimTestSupport.h"
#include "InvoiceXml.h"
#include "KsefVerification.h"
#include "SchemaValidator.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace kovrel;
using namespace kovrel::hostsim;

namespace {

QString schemas()
{
    return test::ksefDir() + QStringLiteral("/schemas/FA");
}

std::optional<QString> verdict(const QByteArray& bytes, int environment = 0, QDate today = QDate(2027, 1, 15))
{
    return KsefVerification(environment, today, schemas()).refusal(bytes, readInvoice(bytes));
}

QByteArray example(const char* name)
{
    return test::readFile(test::ksefExample(QStringLiteral("examples/") + QLatin1String(name)));
}

QByteArray replaced(QByteArray b, const char* what, const QByteArray& with)
{
    const qsizetype i = b.indexOf(what);
    EXPECT_GE(i, 0) << what;
    return i < 0 ? b : b.replace(i, qsizetype(strlen(what)), with);
}

} // namespace

TEST(KsefVerification, AcceptsEveryOfficialExampleOfTheFormsOfItsEnvironment)
{
    if (!SchemaValidator::available())
        GTEST_SKIP() << "built without Xerces-C: the simulated service checks no schema";
    for (const char* folder : {"FA3", "FA2"}) {
        const QDir d(test::ksefExample(QStringLiteral("examples/") + QLatin1String(folder)));
        for (const QString& n : d.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            const QByteArray b = test::readFile(d.filePath(n));
            const auto r = verdict(b);
            // Two FA(3) examples carry attachments, which an interactive session refuses.
            if (b.contains("<Zalacznik>"))
                EXPECT_TRUE(r && r->contains(QLatin1String("(kod 415)"))) << n.toStdString();
            else
                EXPECT_FALSE(r) << n.toStdString() << ": " << r.value_or(QString()).toStdString();
        }
    }
    // Production takes FA(3) only.
    EXPECT_TRUE(
        verdict(example("FA2/FA_2_Przyklad_01.xml"), 2).value_or(QString()).contains(QLatin1String("(kod 450)")));
    EXPECT_FALSE(verdict(example("FA3/FA_3_Przyklad_01.xml"), 2));
}

TEST(KsefVerification, RefusesWhatKsefRefusesWithItsCode)
{
    const QByteArray fa3 = example("FA3/FA_3_Przyklad_01.xml");
    const bool schema = SchemaValidator::available();
    struct Case
    {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* code;
        const char* detail;
        int environment = 0;
    };
    const Case cases[] = {
        {"not XML", []() -> QByteArray { return QByteArray("nic"); }, "(kod 450)", "nie jest poprawnym"},
        {"BOM", [&]() -> QByteArray { return QByteArray("\xEF\xBB\xBF") + fa3; }, "(kod 450)", "BOM"},
        {"not UTF-8", [&]() -> QByteArray { return replaced(fa3, "<P_2>", "<P_2>\xB3"); }, "(kod 450)", "UTF-8"},
        {"prolog", [&]() -> QByteArray { return replaced(fa3, "UTF-8", "windows-1250"); }, "(kod 450)", "windows-1250"},
        {"processing instruction", [&]() -> QByteArray { return replaced(fa3, "<P_2>", "<?x y?><P_2>"); }, "(kod 450)",
         "instrukcje"},
        {"discouraged character", [&]() -> QByteArray { return replaced(fa3, "<P_2>", "<P_2>\xEF\xB7\x90"); },
         "(kod 450)", "U+FDD0"},
        {"DTD", [&]() -> QByteArray { return replaced(fa3, "<Faktura ", "<!DOCTYPE Faktura><Faktura "); }, "(kod 450)",
         "DTD"},
        {"schema", [&]() -> QByteArray { return replaced(fa3, "<RodzajFaktury>VAT<", "<RodzajFaktury>XYZ<"); },
         "(kod 450)", "XYZ"},
        {"other namespace", [&]() -> QByteArray { return replaced(fa3, "2025/06/25/13775", "2020/01/01/1"); },
         "(kod 450)", "przestrzeń nazw"},
        {"size",
         [&]() -> QByteArray {
             return replaced(fa3, "<Naglowek>", "<!--" + QByteArray(1'000'000, ' ') + "--><Naglowek>");
         },
         "(kod 430)", "Rozmiar"},
        {"future date", [&]() -> QByteArray { return replaced(fa3, "<P_1>2026-02-15", "<P_1>2027-01-16"); },
         "(kod 450)", "2027-01-16"},
        {"NIP in production", [&]() -> QByteArray { return replaced(fa3, "<NIP>1111111111<", "<NIP>1111111112<"); },
         "(kod 450)", "1111111112", 2},
        {"attachment", []() -> QByteArray { return example("FA3/FA_3_Przyklad_24.xml"); }, "(kod 415)", "wsadowa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!schema && std::string_view(c.name) == "schema")
            continue;
        const auto r = verdict(c.bytes(), c.environment);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->contains(QLatin1String(c.code)) && r->contains(QString::fromUtf8(c.detail))) << r->toStdString();
    }
    // A NIP's check digit counts in production only.
    EXPECT_FALSE(verdict(replaced(fa3, "<NIP>1111111111<", "<NIP>1111111112<"), 0));
    EXPECT_TRUE(KsefVerification::nipChecksumOk(QStringLiteral("5265877635")));
    EXPECT_FALSE(KsefVerification::nipChecksumOk(QStringLiteral("5265877636")));
}
