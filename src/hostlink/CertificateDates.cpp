#include "CertificateDates.h"
#include "HostRunner.h"
#include "app/Helpers.h"
#include "data/CertificateStore.h"

namespace kovrel {

void aktualizujDatyCertyfikatu(HostRunner& host, int idRekordu, int rodzaj)
{
    CertificateStore& rekordy = host.certyfikaty();
    const CertificatePurpose cel = rodzaj == 0 ? CertificatePurpose::Uwierzytelnienie : CertificatePurpose::Weryfikacja;
    const CertificateOwner& wlasciciel = host.sesja().wlasciciel;
    // Dates left from an earlier reading must not pass for this one's; a row that is not there yet needs nothing.
    (void)rekordy.wyczyscDatyPrzekazania(cel, wlasciciel);
    if (!host.czytajCertyfikat(cel, idRekordu))
        return;
    if (!rekordy.zapiszOdczyt(idRekordu, rekordy.odczytPrzekazania(cel, wlasciciel)))
        ostrzezenie(kProblemWpisu);
}

int zapiszCertyfikat(HostRunner& host, const CertificateEntry& wpis, const QByteArray& certyfikat,
                     const QByteArray& klucz)
{
    const auto id = host.certyfikaty().zapisz(wpis, certyfikat, klucz);
    if (!id) {
        ostrzezenie(kProblemWpisu);
        return 0;
    }
    if (id.value() > 0)
        aktualizujDatyCertyfikatu(host, id.value(), wpis.rodzaj);
    return id.value();
}

} // namespace kovrel
