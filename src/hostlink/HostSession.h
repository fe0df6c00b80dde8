#pragma once

#include "data/CertificateOwner.h"

#include <QString>

namespace kovrel {

// What every run of the host carries besides the operation and the key passwords: where the host lies (and runs),
// the launch code, and the owner of the session, whose values also pick the certificate records.
struct HostSession
{
    QString folderProgramu; // ends with a separator
    QString kodUruchomienia;
    CertificateOwner wlasciciel;

    // From the session values, the configuration and the settings, once the configuration has been read.
    static HostSession zUstawien();
};

} // namespace kovrel
