#pragma once

#include <QString>

namespace kovrel::test {

// The purchase list as one statement of the engine: the definition that PurchaseList::czytaj, which reads the list
// faster, is checked against (the same columns, values and order) and measured beside: the dates as
// year.month.day, the status (1 taken over, winning over a rejection, 2 rejected, 0 open), the newest first by the
// date inside the KSeF number.
inline const QString kSqlListyZakupow = QStringLiteral(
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
    "order by substr(t.KsefNumber,12,8) desc");

} // namespace kovrel::test
