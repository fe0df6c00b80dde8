#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// The two verification links of an invoice's QR codes, as KSeF defines them: KOD I, the invoice's own link, and
// KOD II, the link that proves who issued an offline invoice, signed with the issuer's KSeF certificate of type
// Offline.
namespace kovrel {

// The address of the QR links of an environment, with its scheme: 0 test, 1 pre-production ("Demo"), 2 production.
// Any other number gets the test environment's, as the session does.
QString adresKodowQr(int srodowisko);

// RFC 4648 base64url without padding, the form every part of the links takes.
QString base64Url(const QByteArray& bajty);

// KOD I: {address}/invoice/{seller's NIP}/{P_1 as DD-MM-RRRR}/{SHA-256 of the file, base64url}.
QString linkFaktury(int srodowisko, const QString& nipSprzedawcy, QDate dataWystawienia, const QByteArray& skrot);

// The part of KOD II that is signed: the link without its scheme and without the signature,
// {host}/certificate/{context type}/{context value}/{seller's NIP}/{certificate serial number}/{file's hash}.
QString podpisywanaCzescCertyfikatu(int srodowisko, const QString& typKontekstu, const QString& wartoscKontekstu,
                                    const QString& nipSprzedawcy, const QString& nrSeryjny, const QByteArray& skrot);

// KOD II: the scheme, the signed part, "/" and the signature in base64url.
QString linkCertyfikatu(const QString& podpisywanaCzesc, const QByteArray& podpis);

} // namespace kovrel
