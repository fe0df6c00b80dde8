#pragma once

#include <QByteArray>
#include <QString>

namespace kovrel {

// What a certificate record hands over to the host: the key's password and the two files, byte for byte (empty
// when never loaded); and what the host read from the certificate when it was saved, as stored.
struct CertificateRecord
{
    QString haslo;
    QByteArray certyfikat;
    QByteArray klucz;
    int sposob = 0;    // the record's method: 0 certificate (its files go to the host), 1 token
    QString nrSeryjny; // ce_nrsercrt
    QString waznyOd;   // ce_od: first day of validity
    QString waznyDo;   // ce_do: last day of validity
    int idx = 0;       // ce_idx
};

} // namespace kovrel
