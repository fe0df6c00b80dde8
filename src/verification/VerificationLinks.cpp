/*
 * Builds the text of both links: the environment number picks the host, and hashes and signatures
 * go in as base64url. For KOD II the text from podpisywanaCzescCertyfikatu is what gets signed,
 * and that same text must then go to linkCertyfikatu, or the signature no longer matches the link.
 */
#include "VerificationLinks.h"

namespace kovrel {

namespace {
const QString kSchemat = QStringLiteral("https://");
}

QString adresKodowQr(int srodowisko)
{
    switch (srodowisko) {
    case 1:
        return QStringLiteral("https://qr-demo.ksef.mf.gov.pl");
    case 2:
        return QStringLiteral("https://qr.ksef.mf.gov.pl");
    default:
        return QStringLiteral("https://qr-test.ksef.mf.gov.pl");
    }
}

QString base64Url(const QByteArray& bajty)
{
    // A 32-byte hash gives 43 characters, its one "=" of padding dropped.
    return QString::fromLatin1(bajty.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString linkFaktury(int srodowisko, const QString& nipSprzedawcy, QDate dataWystawienia, const QByteArray& skrot)
{
    return adresKodowQr(srodowisko) + QStringLiteral("/invoice/") + nipSprzedawcy + QLatin1Char('/') +
           dataWystawienia.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('/') + base64Url(skrot);
}

QString podpisywanaCzescCertyfikatu(int srodowisko, const QString& typKontekstu, const QString& wartoscKontekstu,
                                    const QString& nipSprzedawcy, const QString& nrSeryjny, const QByteArray& skrot)
{
    // Cuts the 8 characters of kSchemat off by length alone, so each address above has to begin
    // with them.
    return adresKodowQr(srodowisko).mid(kSchemat.size()) + QStringLiteral("/certificate/") + typKontekstu +
           QLatin1Char('/') + wartoscKontekstu + QLatin1Char('/') + nipSprzedawcy + QLatin1Char('/') + nrSeryjny +
           QLatin1Char('/') + base64Url(skrot);
}

QString linkCertyfikatu(const QString& podpisywanaCzesc, const QByteArray& podpis)
{
    return kSchemat + podpisywanaCzesc + QLatin1Char('/') + base64Url(podpis);
}

} // namespace kovrel
