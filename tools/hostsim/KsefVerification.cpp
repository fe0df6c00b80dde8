/*
 * Decides whether an invoice sent in an interactive session is accepted, and words the refusal in
 * Polish when it is not. refusal() works on two views of one file, the raw bytes and the facts
 * already read from them, and stops at the first check that fails, so the order of the checks
 * decides which message the sender sees. Environment, date and schema folder are fixed at
 * construction.
 */
#include "KsefVerification.h"
#include "SchemaValidator.h"
#include "Simulator.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kovrel::hostsim {

namespace {

// Sizes in bytes, decimal rather than binary; a file of exactly the limit passes.
constexpr qsizetype kWithoutAttachments = 1000000;
constexpr qsizetype kWithAttachments = 3000000;

QString text(const char* t)
{
    return QString::fromUtf8(t);
}

// U+0085 is left out between the first two ranges. U+FFFE and U+FFFF are not matched either, since
// the last test starts above U+FFFF.
bool discouraged(char32_t c)
{
    if ((c >= 0x7F && c <= 0x84) || (c >= 0x86 && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF))
        return true;
    // U+1FFFE, U+1FFFF, …, U+10FFFE, U+10FFFF
    const char32_t low = c & 0xFFFF;
    return c > 0xFFFF && (low == 0xFFFE || low == 0xFFFF);
}

} // namespace

KsefVerification::KsefVerification(int environment, const QDate& today, const QString& schemaFolder)
    : m_environment(environment), m_today(today), m_schemaFolder(schemaFolder)
{
}

// For 5271234563 the weighted sum is 201 and 201 % 11 = 3, the last digit, so it passes. A
// remainder of 10 equals no digit and fails.
bool KsefVerification::nipChecksumOk(const QString& nip)
{
    static const int weights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    if (!QRegularExpression(QStringLiteral("^\\d{10}$")).match(nip).hasMatch())
        return false;
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += weights[i] * nip[i].digitValue();
    return sum % 11 == nip[9].digitValue();
}

std::optional<QString> KsefVerification::refusal(const QByteArray& bytes, const InvoiceFacts& facts) const
{
    const QString semantics = text(odpowiedzi::kSemantyka) + QLatin1Char(' ');
    const QString file = text(odpowiedzi::kPlik) + QLatin1Char(' ');
    // Between the two limits a file with an attachment passes here and gets the attachment refusal
    // further down instead of being called too large.
    if (bytes.size() > kWithAttachments || (bytes.size() > kWithoutAttachments && !facts.attachment))
        return file + QStringLiteral("Rozmiar pliku %1 B przekracza dopuszczalny.").arg(bytes.size());
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return semantics + QStringLiteral("Plik zawiera znacznik BOM; wymagane UTF-8 bez BOM.");
    // Stateless makes a sequence cut off at the end an error instead of input to be continued.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    if (utf8.hasError())
        return semantics + QStringLiteral("Plik nie jest zakodowany w UTF-8.");
    static const QRegularExpression prolog(QStringLiteral(R"(^<\?xml\s[^?]*encoding\s*=\s*["']([^"']*)["'])"));
    if (const auto m = prolog.match(decoded); m.hasMatch() && m.captured(1).toLower() != u"utf-8")
        return semantics + QStringLiteral("Prolog XML wskazuje kodowanie %1.").arg(m.captured(1));
    // toUcs4 joins surrogate pairs, so U+1FFFE is tested as one value and not as D83F DFFE.
    for (char32_t c : decoded.toUcs4())
        if (discouraged(c))
            return semantics + QStringLiteral("Dokument zawiera niezalecany znak Unicode U+%1.")
                                   .arg(QString::number(uint(c), 16).toUpper());
    if (facts.dtd)
        return semantics + QStringLiteral("Dokument zawiera deklarację DTD.");
    if (!facts.wellFormed)
        return semantics + QStringLiteral("Dokument nie jest poprawnym dokumentem XML: %1 (wiersz %2).")
                               .arg(facts.error)
                               .arg(facts.errorLine);
    if (facts.processingInstructions > 0)
        return semantics + QStringLiteral("Dokument zawiera instrukcje przetwarzania XML.");

    // The form by its namespace; the test environment still takes FA(2).
    QString schema;
    if (facts.nameSpace == u"http://crd.gov.pl/wzor/2025/06/25/13775/")
        schema = QStringLiteral("schemat_FA(3)_v1-0E.xsd");
    else if (facts.nameSpace == u"http://crd.gov.pl/wzor/2023/06/29/12648/" && m_environment == 0)
        schema = QStringLiteral("schemat_FA(2)_v1-0E.xsd");
    else
        return semantics + QStringLiteral("Dokument nie jest zgodny z żadnym schematem przyjmowanym w tym środowisku "
                                          "(przestrzeń nazw %1).")
                               .arg(facts.nameSpace);
    if (!m_schemaFolder.isEmpty() && SchemaValidator::available()) {
        if (auto e = SchemaValidator::firstError(bytes, QDir(m_schemaFolder).filePath(schema)))
            return semantics + QStringLiteral("Dokument niezgodny ze schematem: %1").arg(*e);
    }
    if (facts.attachment)
        return text(odpowiedzi::kZalacznik) + QStringLiteral(" Faktury z załącznikami przyjmuje tylko sesja wsadowa.");
    // An invoice dated today passes. An invalid date passes too and is refused later by
    // Simulator::send.
    if (facts.issueDate.isValid() && facts.issueDate > m_today)
        return semantics + QStringLiteral("Data wystawienia %1 jest późniejsza niż data przyjęcia.")
                               .arg(facts.issueDate.toString(Qt::ISODate));
    // In the other environments made-up NIPs with a wrong check digit are let through.
    if (m_environment == 2)
        for (const QString& nip : facts.nips)
            if (!nipChecksumOk(nip))
                return semantics + QStringLiteral("Nieprawidłowa suma kontrolna NIP %1.").arg(nip);
    return std::nullopt;
}

} // namespace kovrel::hostsim
