#include "PurchaseList.h"

namespace kovrel {

// Dates are kept by the host as day-month-year text; the list adds them as year.month.day for sorting, and a
// status of 1 taken over (wins over a rejection), 2 rejected, 0 open.
const QString PurchaseList::kSqlZakupy = QStringLiteral(
    "select "
    "case when datwyd is null then null else substr(datwyd,7,4)||'.'||substr(datwyd,4,2)||'.'||substr(datwyd,1,2) "
    "end as datawydania, "
    "case when datwyst is null then null else substr(datwyst,7,4)||'.'||substr(datwyst,4,2)||'.'||"
    "substr(datwyst,1,2) end as datawystawienia, "
    "case when datnab is null then null else substr(datnab,7,4)||'.'||substr(datnab,4,2)||'.'||substr(datnab,1,2) "
    "end as datanabycia, "
    "t.* from (select "
    "substr('0000000000'||rtrim(substr(IssueDate,1,10)),-10,10) as datwyd, "
    "substr('0000000000'||rtrim(substr(InvoicingDate,1,10)),-10,10) as datwyst, "
    "substr('0000000000'||rtrim(substr(AcquisitionDate,1,10)),-10,10) as datnab, "
    "faktury.*, "
    "case when pobor=1 then 1 when odrzut=1 then 2 else 0 end as status "
    "from faktury where FakturaMod=1 and BuyerIdentifierValue=:nip) t "
    "order by substr(t.KsefNumber,11,8) desc");

PurchaseList::PurchaseList(db::Database& holmo, db::Database& wlasna)
    : m_holmo(holmo), m_wlasna(wlasna), m_lista(&holmo)
{
}

Status PurchaseList::otworz(const QString& nipKlucz)
{
    return m_lista.otworz(kSqlZakupy, {{QStringLiteral(":nip"), nipKlucz}});
}

Status PurchaseList::oznaczPobrana(const QString& nipSprzedawcy, const QString& nrKsef, const QString& odpowiedz,
                                   const QString& link, int modul)
{
    const Status faktura =
        m_holmo.exec(QStringLiteral("update faktury set pobor=1, modulpob=:modul where KsefNumber=:ksef"),
                     {{QStringLiteral(":modul"), modul}, {QStringLiteral(":ksef"), nrKsef}});
    // The log row is written whether or not the mark took: it records the take-over itself.
    const Status log =
        m_wlasna.exec(QStringLiteral("insert or replace into pobfvks (pb_nip, pb_KsefNumber, pb_modulpob, pb_xmlfv, "
                                     "pb_linkwer) values (:nip, :ksef, :modul, :xml, :link)"),
                      {{QStringLiteral(":nip"), nipSprzedawcy},
                       {QStringLiteral(":ksef"), nrKsef},
                       {QStringLiteral(":modul"), modul},
                       {QStringLiteral(":xml"), odpowiedz},
                       {QStringLiteral(":link"), link}});
    return faktura ? log : faktura;
}

Status PurchaseList::oznaczOdrzucona(const QString& nrKsef)
{
    return m_holmo.exec(QStringLiteral("update faktury set odrzut=1 where KsefNumber=:ksef"),
                        {{QStringLiteral(":ksef"), nrKsef}});
}

} // namespace kovrel
