#include "CertificateLookup.h"
#include "app/Session.h"
#include "data/DataModule.h"

namespace kovrel {

KeyPasswords& haslaKluczy()
{
    static KeyPasswords h;
    return h;
}

bool przygotujCertyfikat(CertificatePurpose cel)
{
    DataModule* dm = dataModule();
    if (!dm)
        return false;
    const bool uw = cel == CertificatePurpose::Uwierzytelnienie;
    const QString tabela = uw ? QStringLiteral("c") : QStringLiteral("cw");
    const Session& s = sesja();
    const Configuration& k = konfiguracja();

    // Numbers the program computes itself go into the text; the NIP key is bound.
    Query& q = dm->FDQuery;
    const QString sql =
        QStringLiteral("select ce_haslo, ce_crt, ce_pkey from cer where ce_ksefmod=%1 and ce_nip=:nip and "
                       "ce_rodzaj=%2 and ce_sposuw=%3 and ce_modul=%4 and ce_usmodul=%5 order by ce_idx limit 1")
            .arg(s.srodowisko)
            .arg(uw ? 0 : 1)
            .arg(s.sposobUwierzytelnienia)
            .arg(k.prksef)
            .arg(k.ksefUs);
    if (!otworzSql(q, sql, {{QStringLiteral(":nip"), s.nip}}, true, false)) {
        q.zamknij();
        return false;
    }
    const QString haslo = q.pole(QStringLiteral("ce_haslo")).toString();
    const QByteArray crt = q.pole(QStringLiteral("ce_crt")).toByteArray();
    const QByteArray pkey = q.pole(QStringLiteral("ce_pkey")).toByteArray();
    q.zamknij();
    (uw ? haslaKluczy().uwierzytelniajace : haslaKluczy().weryfikacyjne) = haslo;

    if (s.sposobUwierzytelnienia != 1) {
        // Errors here are not fatal: the host then works with whatever the table holds.
        Query& h = dm->FDQueryHolmo0;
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
    return true;
}

} // namespace kovrel
