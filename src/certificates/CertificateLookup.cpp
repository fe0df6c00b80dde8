/*
 * Finds a certificate record, passes its certificate and key to the store's hand-over and answers
 * its password. Both przygotujCertyfikat overloads end in przekaz; they differ in how the record
 * is found and in whose method, the session's or the record's, decides about the files.
 */
#include "CertificateLookup.h"
#include "CertificateValidity.h"
#include "app/Clock.h"
#include "data/CertificateStore.h"

namespace kovrel {

namespace {

std::optional<QString> przekaz(CertificateStore& rekordy, CertificatePurpose cel, const CertificateOwner& wlasciciel,
                               const std::optional<CertificateRecord>& rekord, bool zPlikami, Status& przekazanie)
{
    // Without a record przekazanie keeps whatever the caller put there. With one it is
    // overwritten, and the password is returned even when the hand-over failed, so callers must
    // look at both.
    if (!rekord)
        return std::nullopt;
    przekazanie = zPlikami ? rekordy.przekazPliki(cel, wlasciciel, rekord->certyfikat, rekord->klucz) : Status();
    return rekord->haslo;
}

} // namespace

std::optional<CertificateRecord> uzywanyRekord(const CertificateStore& rekordy, CertificatePurpose cel,
                                               const CertificateOwner& wlasciciel, QDate dzis)
{
    std::vector<CertificateRecord> wszystkie = rekordy.znajdzRekordy(cel, wlasciciel);
    if (wszystkie.empty())
        return std::nullopt;
    for (CertificateRecord& r : wszystkie) {
        const auto stan = CertificateValidity::z(r.waznyOd, r.waznyDo, dzis).stan();
        // The first match wins, so the choice rests on the order znajdzRekordy returns. A record
        // with 5 days left is still taken before a later one with 300.
        if (stan == CertificateValidity::State::Wazny || stan == CertificateValidity::State::Wygasajacy)
            return std::move(r);
    }
    return std::move(wszystkie.front());
}

std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel, Status& przekazanie)
{
    // A token session hands nothing over.
    return przekaz(rekordy, cel, wlasciciel, uzywanyRekord(rekordy, cel, wlasciciel, zegar().today()),
                   wlasciciel.sposobUwierzytelnienia != 1, przekazanie);
}

std::optional<QString> przygotujCertyfikat(CertificateStore& rekordy, CertificatePurpose cel,
                                           const CertificateOwner& wlasciciel, int idRekordu, Status& przekazanie)
{
    // The record itself says whether it has files, whatever the session's method.
    const auto rekord = rekordy.rekord(idRekordu);
    return przekaz(rekordy, cel, wlasciciel, rekord, rekord && rekord->sposob != 1, przekazanie);
}

} // namespace kovrel
