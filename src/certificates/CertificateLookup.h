#pragma once

#include "app/Result.h"
#include "data/CertificateOwner.h"
#include "data/CertificatePurpose.h"

#include <QString>

#include <optional>

namespace kovrel {

class CertificateStore;

// przygotujCertyfikat: finds the oldest record of the owner for the purpose and, with the certificate method, hands
// its certificate and key files over to the host. Answers the key's password for the host's command line, or
// nothing when there is no such record. Whether the files could be handed over goes to przekazanie: a host run
// after a failed hand-over would work with the files the table held before, another certificate's.
std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel, Status& przekazanie);
// The same for one given record, whatever environment it was saved for: unless it is a token record its files go to
// the hand-over table at the owner's address, where the host reads them.
std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel, int idRekordu, Status& przekazanie);

} // namespace kovrel
