/*
 * Checks the texts that the host simulator makes and reads: KSeF numbers and their checksum,
 * reference numbers, invoice links, facts read from an invoice, and the UPO receipt. The tests
 * call the simulator's functions directly and compare the results with fixed values, patterns or a
 * schema. The checksum and the link are also worked out a second way, from the characters or
 * bytes. Some tests need the example invoices under ksefDir().
 */
#include "HostsimTestSupport.h"
#include "InvoiceXml.h"
#include "Kod1Link.h"
#include "KsefNumber.h"
#include "UpoWriter.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace kovrel;
using namespace kovrel::hostsim;

namespace {

struct NumberCase
{
    const char* number;
    bool valid;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.number;
}

// Empty, but TEST_P needs a fixture class that carries the parameter type.
class KsefNumberVectors : public testing::TestWithParam<NumberCase>
{
};

TEST_P(KsefNumberVectors, ChecksumDecidesValidity)
{
    // A number has 35 characters: 10 for the NIP, 8 for the date, 12 for the technical part and 2
    // for the checksum, with three hyphens. The third hyphen, at index 32, is not part of the
    // checksummed text.
    const QString n = QString::fromLatin1(GetParam().number);
    EXPECT_EQ(isValidKsefNumber(n), GetParam().valid) << GetParam().number;
    // The checksum is the CRC-8 of the first 32 characters, the hyphens included.
    const bool crcAgrees =
        QStringLiteral("%1").arg(crc8(n.left(32).toLatin1()), 2, 16, QLatin1Char('0')).toUpper() == n.right(2);
    // Validity and checksum must agree both ways, so the placeholders have to fail here too. The
    // computed value is padded to two digits: 9 is compared as 09.
    EXPECT_EQ(crcAgrees, GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Published, KsefNumberVectors,
                         testing::Values(NumberCase{"5265877635-20250826-0100001AF629-AF", true},
                                         NumberCase{"5265877635-20250916-0200A0D6723E-C2", true},
                                         NumberCase{"5265877635-20250916-010040741B3E-46", true},
                                         NumberCase{"5265877635-20250916-0100C002FF3E-D5", true},
                                         NumberCase{"5265877635-20250916-02000009FF3E-FB", true},
                                         NumberCase{"5265877635-20250916-020000583241-84", true},
                                         // The correction examples' placeholders carry wrong checksums.
                                         NumberCase{"9999999999-20230908-16B99491C78B-3D", false},
                                         NumberCase{"9999999999-20230908-2B9266CEF3C4-DD", false},
                                         NumberCase{"9999999999-20230908-4191312C0E57-09", false},
                                         NumberCase{"9999999999-20230908-76B2B580D4DC-80", false},
                                         NumberCase{"9999999999-20230908-8BEF280C8D35-4D", false},
                                         NumberCase{"9999999999-20230908-D08FB95950BE-3E", false}),
                         [](const testing::TestParamInfo<NumberCase>& i) {
                             // Test names must be unique and cannot hold hyphens, so the position
                             // in the list is used: valid0 to valid5, then placeholder6 onwards.
                             return (i.param.valid ? "valid" : "placeholder") + std::to_string(i.index);
                         });

TEST(KsefNumberLayout, BrokenLayoutsAreRejected)
{
    // Each breaks one rule: a one-digit checksum, lower-case hex, a nine-digit NIP, month 13, a
    // missing hyphen, and no text at all.
    for (const char* n : {"5265877635-20250826-0100001AF629-A", "5265877635-20250826-0100001af629-AF",
                          "526587763-20250826-0100001AF629-AF", "5265877635-20251326-0100001AF629-AF",
                          "5265877635-20250826-0100001AF629AF", ""})
        EXPECT_FALSE(isValidKsefNumber(QString::fromLatin1(n))) << n;
}

TEST(KsefNumberLayout, GeneratedNumbersHaveTheLayoutAndPassTheCheck)
{
    static const QRegularExpression layout(QStringLiteral("^1234567890-20260215-[0-9A-F]{12}-[0-9A-F]{2}$"));
    QSet<QString> technical;
    for (quint64 counter = 0; counter < 2000; ++counter) {
        const QString n = ksefNumber(QStringLiteral("1234567890"), QDate(2026, 2, 15), technicalPart(counter));
        ASSERT_TRUE(layout.match(n).hasMatch()) << n.toStdString();
        ASSERT_TRUE(isValidKsefNumber(n)) << n.toStdString();
        // The technical part starts at index 20, after ten digits, a hyphen, eight digits and a
        // hyphen. The set drops duplicates, so a size of 2000 proves that no two counters gave the
        // same part.
        technical.insert(n.mid(20, 12));
    }
    EXPECT_EQ(technical.size(), 2000) << "distinct counters must give distinct numbers";
}

TEST(ReferenceNumbers, MatchTheServicePattern)
{
    static const QRegularExpression pattern(QStringLiteral("^20260215-EE-[0-9A-F]{10}-[0-9A-F]{10}-[0-9A-F]{2}$"));
    const QString a = referenceNumber(QDate(2026, 2, 15), QStringLiteral("EE"));
    EXPECT_TRUE(pattern.match(a).hasMatch()) << a.toStdString();
    // Same date and same type, yet another number: the result must not depend on the arguments
    // alone.
    EXPECT_NE(a, referenceNumber(QDate(2026, 2, 15), QStringLiteral("EE")));
}

TEST(Kod1, LinkOfTheFirstExampleIsTheWorkedExample)
{
    const QByteArray bytes = test::readFile(test::ksefExample(QStringLiteral("examples/FA3/FA_3_Przyklad_01.xml")));
    ASSERT_FALSE(bytes.isEmpty());
    // The digest is taken over the raw bytes, so a checkout that turned CRLF into LF would give
    // another link; this check names that cause first.
    ASSERT_TRUE(bytes.contains("\r\n")) << "the example must keep its CRLF line ends";
    const QString expected = QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/"
                                            "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA");
    // Computed here from the bytes alone, independently of the simulator's code.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // The URL alphabet writes - for + and _ for /, and the closing = is dropped: X+wQ becomes
    // X-wQ, and 32 bytes take 43 characters.
    const QString independent =
        QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/") +
        QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Checked before the simulator's own link: a failure here points to the example file, not to
    // kod1Link.
    EXPECT_EQ(independent, expected);

    const InvoiceFacts f = readInvoice(bytes);
    EXPECT_EQ(kod1Link(0, f.sellerNip, f.issueDate, bytes), expected);
    EXPECT_EQ(sha256Base64(bytes), QStringLiteral("X+wQflQVyRs1fImlI+xDPnWk1V37hys4O1lkx9iJbSA="));

    QByteArray lf = bytes;
    lf.replace("\r\n", "\n");
    // The same text with LF ends gives another digest, so the bytes must be hashed as they stand.
    EXPECT_EQ(sha256Base64Url(lf), QStringLiteral("Wq5_8-r8tXfLSG8ZA83mJXwMl4bR0Ig8t1EQPgvVeB0"));
}

TEST(Kod1, HostFollowsTheEnvironment)
{
    const QByteArray bytes("x");
    // Day and month differ, so a swap would show: the link must say 01-02-2026, day first and
    // padded.
    const QDate d(2026, 2, 1);
    EXPECT_TRUE(kod1Link(0, QStringLiteral("1111111111"), d, bytes)
                    .startsWith(QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/1111111111/01-02-2026/")));
    EXPECT_TRUE(kod1Link(1, QStringLiteral("1111111111"), d, bytes)
                    .startsWith(QStringLiteral("https://qr-demo.ksef.mf.gov.pl/invoice/")));
    EXPECT_TRUE(kod1Link(2, QStringLiteral("1111111111"), d, bytes)
                    .startsWith(QStringLiteral("https://qr.ksef.mf.gov.pl/invoice/")));
}

TEST(InvoiceFactsReader, ReadsTheFieldsTheServiceReports)
{
    const InvoiceFacts f =
        readInvoice(test::readFile(test::ksefExample(QStringLiteral("examples/FA3/FA_3_Przyklad_20.xml"))));
    ASSERT_TRUE(f.wellFormed);
    EXPECT_EQ(f.root, QStringLiteral("Faktura"));
    EXPECT_EQ(f.kodSystemowy, QStringLiteral("FA (3)"));
    EXPECT_EQ(f.sellerNip, QStringLiteral("9999999999"));
    EXPECT_EQ(f.buyerNip, QStringLiteral("1111111111"));
    EXPECT_EQ(f.p2, QStringLiteral("FV2026/02/150"));
    EXPECT_EQ(f.issueDate, QDate(2026, 2, 15));
    EXPECT_EQ(f.currency, QStringLiteral("EUR"));
    EXPECT_EQ(f.rodzaj, QStringLiteral("VAT"));
    EXPECT_DOUBLE_EQ(f.gross, 16678.80);

    // Podmiot1 is still open when Faktura closes, so the parse must fail and leave a message.
    const InvoiceFacts broken = readInvoice("<Faktura><Podmiot1></Faktura>");
    EXPECT_FALSE(broken.wellFormed);
    EXPECT_FALSE(broken.error.isEmpty());
}

TEST(Upo, GeneratedReceiptValidatesAgainstTheSchema)
{
    struct Case
    {
        const char* context;
        const char* element;
    };
    // A bare NIP must go into Nip, one with a -00001 suffix into IdWewnetrzny.
    for (const Case c : {Case{"5265877635", "<Nip>5265877635</Nip>"},
                         Case{"5265877635-00001", "<IdWewnetrzny>5265877635-00001</IdWewnetrzny>"}}) {
        UpoData u;
        u.sessionReference = QStringLiteral("20260215-SO-47FA636000-5960B49115-9D");
        u.contextId = QString::fromLatin1(c.context);
        u.authDigest = sha256Base64("auth");
        u.logicalStructure = logicalStructureName(QStringLiteral("FA (3)"));
        u.formCode = QStringLiteral("FA (3)");
        u.sellerNip = QStringLiteral("5265877635");
        u.ksefNumber = ksefNumber(u.sellerNip, QDate(2026, 2, 15), technicalPart(7));
        // Holds characters that XML must escape; written raw, they would break the document for
        // the schema check.
        u.invoiceNumber = QStringLiteral("FV/1 & <2>");
        u.issueDate = QStringLiteral("2026-02-15");
        u.sentAt = QStringLiteral("2026-02-15T11:05:40.841+01:00");
        u.numberedAt = QStringLiteral("2026-02-15T11:05:41.045+01:00");
        u.documentDigest = sha256Base64("invoice");
        const QByteArray xml = upoXml(u);
        EXPECT_TRUE(xml.contains(c.element)) << xml.constData();
        EXPECT_TRUE(xml.contains("<NazwaPodmiotuPrzyjmujacego>Ministerstwo Finansów</NazwaPodmiotuPrzyjmujacego>"));
        EXPECT_FALSE(xml.startsWith("\xEF\xBB\xBF"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("upo.xml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        // Closed first, so that buffered bytes are written out before schemaErrors reads the file
        // by its path.
        f.close();
        EXPECT_EQ(test::schemaErrors(path, QStringLiteral("schemas/UPO/upo-v4-3.xsd")), QString()) << c.context;
    }
}

} // namespace
