#pragma once

#include <QString>

namespace kovrel {

// Whose certificate records an operation uses, and who the host runs for: the KSeF environment, the company's NIP
// key, the authentication method, and the host module and user of the session.
struct CertificateOwner
{
    int srodowisko = 0;             // 0 test, 1 pre-production, 2 production
    QString nip;                    // the NIP key
    int sposobUwierzytelnienia = 0; // 0 certificate, 1 token
    int modul = 0;                  // the module number ("prksef")
    int uzytkownik = 0;             // the user number ("ksefUs")
};

} // namespace kovrel
