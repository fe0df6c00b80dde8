#include "CertificateLookup.h"
#include "data/CertificateStore.h"

namespace kovrel {

std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel)
{
    const auto rekord = rekordy.znajdzRekord(cel, wlasciciel);
    if (!rekord)
        return std::nullopt;
    // A token session hands nothing over. A hand-over that fails is not fatal either: the host then works with
    // whatever its table holds, and says so in its own answer.
    if (wlasciciel.sposobUwierzytelnienia != 1)
        (void)rekordy.przekazPliki(cel, wlasciciel, rekord->certyfikat, rekord->klucz);
    return rekord->haslo;
}

std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel, int idRekordu)
{
    const auto rekord = rekordy.rekord(idRekordu);
    if (!rekord)
        return std::nullopt;
    // The record itself says whether it has files, whatever the session's method.
    if (rekord->sposob != 1)
        (void)rekordy.przekazPliki(cel, wlasciciel, rekord->certyfikat, rekord->klucz);
    return rekord->haslo;
}

} // namespace kovrel
