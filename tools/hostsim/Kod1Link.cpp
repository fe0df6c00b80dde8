/*
 * Builds verification links from the environment, the seller's NIP, the issue date and the SHA-256
 * of the file. kod1Link puts the host before kod1Path, which hashes the bytes and passes the
 * digest to kod1PathForDigest. A caller that needs the digest elsewhere too can start there and
 * hash once.
 */
#include "Kod1Link.h"

#include <QCryptographicHash>

namespace kovrel::hostsim {

QString qrHost(int environment)
{
    switch (environment) {
    case 1:
        return QStringLiteral("https://qr-demo.ksef.mf.gov.pl");
    case 2:
        return QStringLiteral("https://qr.ksef.mf.gov.pl");
    default:
        return QStringLiteral("https://qr-test.ksef.mf.gov.pl");
    }
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString sha256Base64(const QByteArray& bytes)
{
    return QString::fromLatin1(sha256(bytes).toBase64());
}

static QString base64Url(const QByteArray& digest)
{
    // The URL alphabet has - and _ in place of + and /, so a digest cannot add a slash to the
    // path. 32 bytes give 44 characters, 43 without the padding.
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString sha256Base64Url(const QByteArray& bytes)
{
    return base64Url(sha256(bytes));
}

QString kod1PathForDigest(const QString& sellerNip, const QDate& issueDate, const QByteArray& digest)
{
    return QStringLiteral("/invoice/") + sellerNip + QLatin1Char('/') +
           issueDate.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('/') + base64Url(digest);
}

QString kod1Path(const QString& sellerNip, const QDate& issueDate, const QByteArray& fileBytes)
{
    return kod1PathForDigest(sellerNip, issueDate, sha256(fileBytes));
}

QString kod1Link(int environment, const QString& sellerNip, const QDate& issueDate, const QByteArray& fileBytes)
{
    return qrHost(environment) + kod1Path(sellerNip, issueDate, fileBytes);
}

} // namespace kovrel::hostsim
