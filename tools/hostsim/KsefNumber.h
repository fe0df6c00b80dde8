#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

namespace kovrel::hostsim {

// CRC-8 of a KSeF number: polynomial 0x07, initial value 0, MSB first, no reflection and no final XOR.
quint8 crc8(QByteArrayView bytes);

// A KSeF number: seller NIP, "-", the acceptance date as yyyyMMdd, "-", 12 uppercase hex digits of the technical
// part (the low 48 bits of `technical`), "-", the CRC-8 of the first 32 characters as 2 uppercase hex digits.
QString ksefNumber(const QString& sellerNip, const QDate& date, quint64 technical);

// True for a 35-character number of that layout (10-digit NIP, a real date, 12 hex digits) whose checksum agrees.
bool isValidKsefNumber(const QString& number);

// Reference number of a send or a session: yyyyMMdd-KK-10 hex-10 hex-2 hex, KK two capital letters or digits
// ("EE" for an invoice, "SO" for an online session). The hex digits are random.
QString referenceNumber(const QDate& date, const QString& kind);

// Spreads a running counter over the 48-bit technical part: a bijection, so distinct counters never collide.
quint64 technicalPart(quint64 counter);

} // namespace kovrel::hostsim
