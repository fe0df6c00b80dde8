#pragma once

#include <QString>

namespace kovrel {

// What the host read from a handed-over certificate, as text: serial number, first and last day of validity,
// archive mark. All empty when it could not read it.
struct CertificateReading
{
    QString nrSeryjny;
    QString waznyOd;
    QString waznyDo;
    QString arch;
};

} // namespace kovrel
