#include "CertificateLookup.h"
#include "app/Session.h"
#include "data/DataModule.h"

namespace kovrel {

KeyPasswords& haslaKluczy()
{
    static KeyPasswords h;
    return h;
}

namespace {

// Makes the record the query stands on ready for the host: its password for the command line and, unless it is
// a token record, its files in the hand-over table of the purpose at the session's address.
void przekaz(DataModule& dm, Query& q, CertificatePurpose cel, bool zPlikami)
{
    const bool uw = cel == CertificatePurpose::Uwierzytelnienie;
    const QString haslo = q.pole(QStringLiteral("ce_haslo")).toString();
    const QByteArray crt = q.pole(QStringLiteral("ce_crt")).toByteArray();
    const QByteArray pkey = q.pole(QStringLiteral("ce_pkey")).toByteArray();
    q.zamknij();
    (uw ? haslaKluczy().uwierzytelniajace : haslaKluczy().weryfikacyjne) = haslo;
    if (!zPlikami)
        return;

    // Errors here are not fatal: the host then works with whatever the table holds.
    const Session& s = sesja();
    const Configuration& k = konfiguracja();
    const QString tabela = uw ? QStringLiteral("c") : QStringLiteral("cw");
    Query& h = dm.FDQueryHolmo0;
    const db::Params adres{{QStringLiteral(":mod"), s.srodowisko},
                           {QStringLiteral(":nip"), s.nip},
                           {QStringLiteral(":prg"), k.prksef},
                           {QStringLiteral(":us"), k.ksefUs}};
    const QString warunek = QStringLiteral(" where mod=:mod and nip=:nip and prg=:prg and us=:us");
    wykonajSql(h, QStringLiteral("delete from %1").arg(tabela) + warunek, adres);
    wykonajSql(h, QStringLiteral("insert into %1 (us, mod, nip, prg) values (:us, :mod, :nip, :prg)").arg(tabela),
               adres);
    auto ustawBlob = [&](const QString& kolumna, const QByteArray& bajty) {
        if (bajty.isEmpty())
            return;
        wykonajSql(h, QStringLiteral("update %1 set %2=null").arg(tabela, kolumna) + warunek, adres);
        db::Params p = adres;
        p.emplace_back(QStringLiteral(":dane"), QVariant(bajty));
        wykonajSql(h, QStringLiteral("update %1 set %2=:dane").arg(tabela, kolumna) + warunek, p);
    };
    ustawBlob(QStringLiteral("cr"), crt);
    ustawBlob(QStringLiteral("pk"), pkey);
}

} // namespace

bool przygotujCertyfikat(CertificatePurpose cel)
{
    DataModule* dm = dataModule();
    if (!dm)
        return false;
    const Session& s = sesja();
    const Configuration& k = konfiguracja();

    // Numbers the program computes itself go into the text; the NIP key is bound.
    Query& q = dm->FDQuery;
    const QString sql =
        QStringLiteral("select ce_haslo, ce_crt, ce_pkey from cer where ce_ksefmod=%1 and ce_nip=:nip and "
                       "ce_rodzaj=%2 and ce_sposuw=%3 and ce_modul=%4 and ce_usmodul=%5 order by ce_idx limit 1")
            .arg(s.srodowisko)
            .arg(cel == CertificatePurpose::Uwierzytelnienie ? 0 : 1)
            .arg(s.sposobUwierzytelnienia)
            .arg(k.prksef)
            .arg(k.ksefUs);
    if (!otworzSql(q, sql, {{QStringLiteral(":nip"), s.nip}}, true, false)) {
        q.zamknij();
        return false;
    }
    przekaz(*dm, q, cel, s.sposobUwierzytelnienia != 1);
    return true;
}

bool przygotujCertyfikat(CertificatePurpose cel, int idRekordu)
{
    DataModule* dm = dataModule();
    if (!dm)
        return false;
    Query& q = dm->FDQuery;
    if (!otworzSql(q, QStringLiteral("select ce_haslo, ce_crt, ce_pkey, ce_sposuw from cer where ce_idx=:idx"),
                   {{QStringLiteral(":idx"), idRekordu}}, true, false)) {
        q.zamknij();
        return false;
    }
    // The record itself says whether it holds files, whatever the session's method.
    przekaz(*dm, q, cel, q.pole(QStringLiteral("ce_sposuw")).toInt() != 1);
    return true;
}

} // namespace kovrel
