#pragma once

#include "app/Result.h"
#include "data/CertificateOwner.h"
#include "data/CertificatePurpose.h"
#include "data/CertificateRecord.h"

#include <QDate>

#include <QString>

#include <optional>

namespace kovrel {

class CertificateStore;

// The record the session uses for the purpose: of the owner's records the oldest that is valid on the day (a renewed
// certificate takes over from one that has expired or is not valid yet), and the oldest of all when none is. None
// when the owner has no record for the purpose or the records cannot be read.
std::optional<CertificateRecord> uzywanyRekord(const CertificateStore& rekordy, CertificatePurpose cel,
                                               const CertificateOwner& wlasciciel, QDate dzis);

// przygotujCertyfikat: finds the record the session uses for the purpose on the clock's today (uzywanyRekord) and,
// with the certificate method, hands its certificate and key files over to the host. Answers the key's password for the
// host's command line, or nothing when there is no such record. Whether the files could be handed over goes to
// przekazanie: a host run after a failed hand-over would work with the files the table held before, another
// certificate's.
std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel, Status& przekazanie);
// The same for one given record, whatever environment it was saved for: unless it is a token record its files go to
// the hand-over table at the owner's address, where the host reads them.
std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel, int idRekordu, Status& przekazanie);

} // namespace kovrel
