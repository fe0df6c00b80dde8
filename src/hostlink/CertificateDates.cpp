#include "CertificateDates.h"
#include "HostRunner.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "data/CertificateRecords.h"
#include "data/DataModule.h"
#include "protocol/HostProtocol.h"

namespace kovrel {

void aktualizujDatyCertyfikatu(int idRekordu, int rodzaj)
{
    DataModule* dm = dataModule();
    if (!dm)
        return;
    const bool uw = rodzaj == 0;
    const QString tabela = uw ? QStringLiteral("c") : QStringLiteral("cw");
    const QString warunek = QStringLiteral(" where mod=:mod and nip=:nip and prg=:prg and us=:us");
    const db::Params adres{{QStringLiteral(":mod"), sesja().srodowisko},
                           {QStringLiteral(":nip"), sesja().nip},
                           {QStringLiteral(":prg"), konfiguracja().prksef},
                           {QStringLiteral(":us"), konfiguracja().ksefUs}};

    // Dates left from an earlier reading must not pass for this one's; a row that is not there yet needs nothing.
    (void)dm->FDConnHolmo.exec(QStringLiteral("update %1 set crod='', crdo=''").arg(tabela) + warunek, adres);
    if (!wykonajOperacje(uw ? protocol::OperacjaDatyCertyfikatu : protocol::OperacjaDatyCertyfikatuWeryfikacji,
                         idRekordu))
        return;

    CertificateReading odczyt;
    auto r = dm->FDConnHolmo.query(QStringLiteral("select crnr, crod, crdo, arch from %1").arg(tabela) + warunek, adres);
    if (r && !r->isEmpty()) {
        odczyt.nrSeryjny = r->text(0, QStringLiteral("crnr"));
        odczyt.waznyOd = r->text(0, QStringLiteral("crod"));
        odczyt.waznyDo = r->text(0, QStringLiteral("crdo"));
        odczyt.arch = r->text(0, QStringLiteral("arch"));
    }
    if (!CertificateRecords(dm->FDConnection1).zapiszOdczyt(idRekordu, odczyt))
        ostrzezenie(kProblemWpisu);
}

int zapiszCertyfikat(const CertificateRecord& rekord, const QByteArray& certyfikat, const QByteArray& klucz)
{
    DataModule* dm = dataModule();
    const auto id = dm ? CertificateRecords(dm->FDConnection1).zapisz(rekord, certyfikat, klucz)
                       : Result<int>::failure(QString());
    if (!id) {
        ostrzezenie(kProblemWpisu);
        return 0;
    }
    if (id.value() > 0)
        aktualizujDatyCertyfikatu(id.value(), rekord.rodzaj);
    return id.value();
}

} // namespace kovrel
