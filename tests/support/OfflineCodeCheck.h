#pragma once

// For the tests of offline invoices: their codes checked by programs that are not Kovrel's. The QR codes of a PDF
// are read by poppler's pdftoppm and zbar's zbarimg, a KOD II signature by the openssl program with the
// certificate's public key.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

namespace kovrel::test {

// The contents of every QR code on the PDF's pages, page after page (rendered at 200 dpi into the folder).
QStringList kodyQrPdf(const QString& pdf, const QString& folderRoboczy);

// KOD II's signed part (the link without "https://" and without the signature) and its signature's bytes.
std::pair<QString, QByteArray> czesciKoduII(const QString& kodII);

// Whether `openssl dgst -verify` accepts the signature over the data with the certificate's public key: RSASSA-PSS
// with SHA-256, MGF1-SHA-256 and a 32-byte salt for an RSA key; ECDSA with SHA-256 for an EC key, the signature
// given as r‖s (64 bytes) and handed to openssl as the DER it reads.
bool opensslPotwierdza(const QByteArray& certyfikatPem, const QByteArray& dane, const QByteArray& podpis, bool rsa);

} // namespace kovrel::test
