#include "CertificateStore.h"

namespace kovrel {

std::optional<CertificateRecord> CertificateStore::znajdzRekord(CertificatePurpose cel,
                                                                const CertificateOwner& wlasciciel) const
{
    // Numbers the program computes itself go into the text; the NIP key is bound.
    const QString sql =
        QStringLiteral("select ce_haslo, ce_crt, ce_pkey from cer where ce_ksefmod=%1 and ce_nip=:nip and "
                       "ce_rodzaj=%2 and ce_sposuw=%3 and ce_modul=%4 and ce_usmodul=%5 order by ce_idx limit 1")
            .arg(wlasciciel.srodowisko)
            .arg(cel == CertificatePurpose::Uwierzytelnienie ? 0 : 1)
            .arg(wlasciciel.sposobUwierzytelnienia)
            .arg(wlasciciel.modul)
            .arg(wlasciciel.uzytkownik);
    auto r = m_wlasna.query(sql, {{QStringLiteral(":nip"), wlasciciel.nip}});
    if (!r || r->isEmpty())
        return std::nullopt;
    return CertificateRecord{r->text(0, QStringLiteral("ce_haslo")),
                             r->value(0, QStringLiteral("ce_crt")).toByteArray(),
                             r->value(0, QStringLiteral("ce_pkey")).toByteArray()};
}

Status CertificateStore::przekazPliki(CertificatePurpose cel, const CertificateOwner& wlasciciel,
                                      const QByteArray& certyfikat, const QByteArray& klucz)
{
    const QString tabela = cel == CertificatePurpose::Uwierzytelnienie ? QStringLiteral("c") : QStringLiteral("cw");
    const db::Params adres{{QStringLiteral(":mod"), wlasciciel.srodowisko},
                           {QStringLiteral(":nip"), wlasciciel.nip},
                           {QStringLiteral(":prg"), wlasciciel.modul},
                           {QStringLiteral(":us"), wlasciciel.uzytkownik}};
    const QString warunek = QStringLiteral(" where mod=:mod and nip=:nip and prg=:prg and us=:us");
    Status wynik;
    auto wykonaj = [&](const QString& sql, const db::Params& p) {
        if (auto s = m_holmo.exec(sql, p); !s && wynik)
            wynik = s;
    };
    wykonaj(QStringLiteral("delete from %1").arg(tabela) + warunek, adres);
    wykonaj(QStringLiteral("insert into %1 (us, mod, nip, prg) values (:us, :mod, :nip, :prg)").arg(tabela), adres);
    auto ustawPlik = [&](const QString& kolumna, const QByteArray& bajty) {
        if (bajty.isEmpty())
            return;
        wykonaj(QStringLiteral("update %1 set %2=null").arg(tabela, kolumna) + warunek, adres);
        db::Params p = adres;
        p.emplace_back(QStringLiteral(":dane"), QVariant(bajty));
        wykonaj(QStringLiteral("update %1 set %2=:dane").arg(tabela, kolumna) + warunek, p);
    };
    ustawPlik(QStringLiteral("cr"), certyfikat);
    ustawPlik(QStringLiteral("pk"), klucz);
    return wynik;
}

} // namespace kovrel
