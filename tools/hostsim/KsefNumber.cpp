/*
 * Makes and checks KSeF numbers, and makes random reference numbers. A counter goes through
 * technicalPart into ksefNumber, which appends a CRC-8 of the text before it; isValidKsefNumber
 * computes that CRC again.
 */
#include "KsefNumber.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace kovrel::hostsim {

quint8 crc8(QByteArrayView bytes)
{
    quint8 crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        // When the top bit is set before the shift, the polynomial is applied to what remains.
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? static_cast<quint8>((crc << 1) ^ 0x07) : static_cast<quint8>(crc << 1);
    }
    return crc;
}

static QString hex(quint64 value, int digits)
{
    // The width pads but does not cut, so callers mask the value first.
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString ksefNumber(const QString& sellerNip, const QDate& date, quint64 technical)
{
    // 10 + 1 + 8 + 1 + 12 characters make the 32 that the checksum covers.
    const QString head = sellerNip + QLatin1Char('-') + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                         hex(technical & 0xFFFFFFFFFFFFull, 12);
    return head + QLatin1Char('-') + hex(crc8(head.toLatin1()), 2);
}

bool isValidKsefNumber(const QString& number)
{
    static const QRegularExpression layout(QStringLiteral("^([0-9]{10})-([0-9]{8})-([0-9A-F]{12})-([0-9A-F]{2})$"));
    const auto m = layout.match(number);
    if (!m.hasMatch())
        return false;
    // The pattern lets 20250230 through; the calendar check does not.
    if (!QDate::fromString(m.captured(2), QStringLiteral("yyyyMMdd")).isValid())
        return false;
    return hex(crc8(number.left(32).toLatin1()), 2) == m.captured(4);
}

QString referenceNumber(const QDate& date, const QString& kind)
{
    auto* rng = QRandomGenerator::global();
    const quint64 a = rng->generate64() & 0xFFFFFFFFFFull;
    const quint64 b = rng->generate64() & 0xFFFFFFFFFFull;
    const quint64 c = rng->generate() & 0xFFu;
    return date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + kind + QLatin1Char('-') + hex(a, 10) +
           QLatin1Char('-') + hex(b, 10) + QLatin1Char('-') + hex(c, 2);
}

quint64 technicalPart(quint64 counter)
{
    // Multiplying by an odd constant and xor-shifting are both invertible modulo 2^48.
    constexpr quint64 mask = 0xFFFFFFFFFFFFull;
    // The product may overflow 64 bits, but that wraps modulo 2^64 and leaves the low 48 bits
    // right.
    quint64 x = (counter * 0x9E3779B97F4Bull) & mask;
    x ^= x >> 23;
    x = (x * 0x5DEECE66Dull) & mask;
    x ^= x >> 17;
    return x & mask;
}

} // namespace kovrel::hostsim
