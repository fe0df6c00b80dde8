#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace kovrel::hostsim {

// Host of the verification links of an environment: 0 test, 1 pre-production ("Demo"), 2 production. Unknown
// numbers get the test host.
QString qrHost(int environment);

// SHA-256 of the exact bytes, standard Base64 (44 characters) and Base64URL without padding (43 characters).
QString sha256Base64(const QByteArray& bytes);
QString sha256Base64Url(const QByteArray& bytes);

// SHA-256 digest of the bytes, and the link path for a digest already computed.
QByteArray sha256(const QByteArray& bytes);
QString kod1PathForDigest(const QString& sellerNip, const QDate& issueDate, const QByteArray& digest);

// Path of the KOD I link: /invoice/{sellerNip}/{P_1 as DD-MM-YYYY}/{Base64URL SHA-256 of the file}.
QString kod1Path(const QString& sellerNip, const QDate& issueDate, const QByteArray& fileBytes);
// The whole KOD I link for an environment.
QString kod1Link(int environment, const QString& sellerNip, const QDate& issueDate, const QByteArray& fileBytes);

} // namespace kovrel::hostsim
