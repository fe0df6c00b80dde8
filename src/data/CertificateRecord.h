#pragma once

#include <QByteArray>
#include <QString>

namespace kovrel {

// What a certificate record hands over to the host: the key's password and the two files, byte for byte (empty
// when never loaded).
struct CertificateRecord
{
    QString haslo;
    QByteArray certyfikat;
    QByteArray klucz;
    int sposob = 0; // the record's method: 0 certificate (its files go to the host), 1 token
};

} // namespace kovrel
