#include "CertificateDates.h"
#include "HostRunner.h"
#include "app/Helpers.h"
#include "data/CertificateStore.h"

namespace kovrel {

bool aktualizujDatyCertyfikatu(HostRunner& host, int idRekordu, int rodzaj)
{
    CertificateStore& rekordy = host.certyfikaty();
    const CertificatePurpose cel = rodzaj == 0 ? CertificatePurpose::Uwierzytelnienie : CertificatePurpose::Weryfikacja;
    const CertificateOwner& wlasciciel = host.sesja().wlasciciel;
    // Dates left from an earlier reading must not pass for this one's; a row that is not there yet needs nothing. A
    // table the other program holds would refuse the hand-over as well: the run is not started.
    if (auto s = rekordy.wyczyscDatyPrzekazania(cel, wlasciciel); !s) {
        prompter().blad(kNiePrzekazanoCertyfikatu.arg(s.error()));
        return true;
    }
    if (!host.czytajCertyfikat(cel, idRekordu))
        return true;
    // A host that broke off, or could not read the certificate, leaves the row without them: the record keeps the
    // serial number and dates it had rather than lose them to empty ones.
    const CertificateReading odczyt = rekordy.odczytPrzekazania(cel, wlasciciel);
    if (odczyt.nrSeryjny.isEmpty() || odczyt.waznyOd.isEmpty() || odczyt.waznyDo.isEmpty()) {
        ostrzezenie(kNieOdczytanoCertyfikatu);
        return false;
    }
    if (!rekordy.zapiszOdczyt(idRekordu, odczyt))
        ostrzezenie(kProblemWpisu);
    return true;
}

int zapiszCertyfikat(HostRunner& host, const CertificateEntry& wpis, const QByteArray& certyfikat,
                     const QByteArray& klucz)
{
    CertificateStore& rekordy = host.certyfikaty();
    const std::optional<db::Rows> przed = wpis.idx != 0 ? rekordy.kopiaRekordu(wpis.idx) : std::nullopt;
    const auto id = rekordy.zapisz(wpis, certyfikat, klucz);
    if (!id) {
        ostrzezenie(kProblemWpisu);
        return 0;
    }
    if (id.value() > 0 && !aktualizujDatyCertyfikatu(host, id.value(), wpis.rodzaj) && przed)
        if (!rekordy.przywroc(*przed))
            ostrzezenie(kProblemWpisu);
    return id.value();
}

} // namespace kovrel
