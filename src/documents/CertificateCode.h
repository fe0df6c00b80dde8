#pragma once

#include <QString>

namespace kovrel {

// The second QR code of an offline invoice (KOD II): its signed link, and the serial number of the certificate
// that signed it, printed under the code. Empty link: no second code.
struct CertificateCode
{
    QString link;
    QString nrSeryjny;
};

} // namespace kovrel
