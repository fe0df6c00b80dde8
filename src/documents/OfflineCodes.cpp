/*
 * Turns an invoice's bytes and a certificate record into two verification links, stopping at the
 * first failure with a finished message for the user. The checks run from the record alone,
 * through the opened certificate, to the invoice, so an unusable record is refused before its key
 * is opened or the invoice is read. Both links carry the same invoice digest and seller NIP, which
 * ties the two codes to one file.
 */
#include "OfflineCodes.h"

#include "certificates/CertificateValidity.h"
#include "hostlink/HostRunner.h"
#include "verification/InvoiceFacts.h"
#include "verification/LoginContext.h"
#include "verification/OfflineSigner.h"
#include "verification/VerificationLinks.h"

namespace kovrel {

namespace {

const QString kKoniec = QStringLiteral(" Działanie przerwane.");
const QString kDlaczegoWeryfikacja =
    QStringLiteral("Wydruk offline podpisuje drugi kod QR (KOD II) certyfikatem KSeF typu Offline, zapisanym z "
                   "przeznaczeniem \"weryfikacja\".");

// The closing sentence starts with a space, so the text passed in must end with its own full stop.
QString uwaga(const QString& tresc)
{
    return QStringLiteral("UWAGA!\r") + tresc + kKoniec;
}

} // namespace

Result<OfflineCodes> OfflineCodes::przygotuj(const QByteArray& plikFaktury,
                                             const std::optional<CertificateRecord>& rekord, int srodowisko,
                                             const QString& kluczNip, QDate dzis)
{
    using R = Result<OfflineCodes>;
    const QString nazwa = CertificateValidity::nazwa(CertificatePurpose::Weryfikacja);
    // The empty optional is tested first because the later conditions dereference it. A record
    // with sposob 1 gets the same answer as no record.
    if (!rekord || rekord->sposob == 1 || rekord->certyfikat.isEmpty())
        return R::failure(kBrakCertyfikatuWer + QLatin1Char('\r') + kDlaczegoWeryfikacja + QLatin1Char('\r') +
                          kGdzieDodacCertyfikat);
    // The record's days are the host's reading of its certificate; a record it never read is judged by the
    // certificate's own days once that is open.
    auto waznosc = CertificateValidity::z(rekord->waznyOd, rekord->waznyDo, dzis);
    // Captures waznosc by reference, so calling it again after the reassignment below judges the
    // new dates. An unknown state gives no message here, which lets the certificate be opened to
    // find its days.
    const auto niewazny = [&]() -> std::optional<QString> {
        if (waznosc.wygasl())
            return uwaga(QStringLiteral("%1 wygasł %2: faktury offline nie można nim podpisać.")
                             .arg(nazwa, CertificateValidity::tekstDaty(waznosc.ostatniDzien())));
        if (waznosc.stan() == CertificateValidity::State::Przyszly)
            return uwaga(QStringLiteral("%1 jest ważny dopiero od %2.")
                             .arg(nazwa, CertificateValidity::tekstDaty(waznosc.pierwszyDzien())));
        return std::nullopt;
    };
    if (const auto blad = niewazny())
        return R::failure(*blad);
    auto podpis = OfflineSigner::otworz(rekord->certyfikat, rekord->klucz, rekord->haslo);
    if (!podpis)
        return R::failure(uwaga(QStringLiteral("Nie można użyć certyfikatu weryfikacyjnego: %1.").arg(podpis.error())));
    // This reference points into podpis, which must outlive every use of klucz.
    const OfflineSigner& klucz = *podpis.value();
    if (waznosc.stan() == CertificateValidity::State::Nieznany) {
        waznosc =
            CertificateValidity::z(klucz.waznyOd().toString(Qt::ISODate), klucz.waznyDo().toString(Qt::ISODate), dzis);
        if (const auto blad = niewazny())
            return R::failure(*blad);
    }
    const auto faktura = InvoiceFacts::zPliku(plikFaktury);
    if (!faktura)
        return R::failure(
            uwaga(QStringLiteral("Nie można przygotować kodów weryfikacyjnych: %1.").arg(faktura.error())));
    const LoginContext kontekst = LoginContext::zKluczaNip(kluczNip);
    // The signature covers the UTF-8 bytes of exactly this text, and the same text goes into the
    // KOD II link. Changing it between the two steps would leave a signature that doesn't match
    // the link.
    const QString czesc = podpisywanaCzescCertyfikatu(srodowisko, kontekst.typ, kontekst.wartosc,
                                                      faktura->nipSprzedawcy, klucz.nrSeryjny(), faktura->skrot);
    const auto podpisCzesci = klucz.podpisz(czesc.toUtf8());
    if (!podpisCzesci)
        return R::failure(
            uwaga(QStringLiteral("Nie można użyć certyfikatu weryfikacyjnego: %1.").arg(podpisCzesci.error())));
    return OfflineCodes{linkFaktury(srodowisko, faktura->nipSprzedawcy, faktura->dataWystawienia, faktura->skrot),
                        linkCertyfikatu(czesc, podpisCzesci.value()), klucz.nrSeryjny()};
}

} // namespace kovrel
