// The host's invoice tables as Kovrel uses them: the four lists, the register statements and the marks of
// purchase invoices.
#include "app/Session.h"
#include "DataModule.h"

namespace kovrel {

// An empty ReferenceNumber puts a row in this list, another value puts it in kSqlWyslane. A NULL
// would match neither condition, since SQL comparisons with NULL are not true.
const QString DataModule::kSqlDoWysylu =
    QStringLiteral("select * from fakturywysyl where ReferenceNumber='' order by datawyst desc");
const QString DataModule::kSqlWyslane =
    QStringLiteral("select * from fakturywysyl where ReferenceNumber<>'' order by datawyst desc");

// Dates are kept by the host as day-month-year text; the list adds them as year.month.day for sorting, and a
// status of 1 taken over (wins over a rejection), 2 rejected, 0 open.
const QString DataModule::kSqlZakupy = QStringLiteral(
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

// FakturaMod separates the two kinds kept in "faktury": 0 here with the company as seller, 1 in
// kSqlZakupy with the company as buyer. There is no "order by", so the order of rows is up to the
// engine.
const QString DataModule::kSqlSprzedaz =
    QStringLiteral("select * from faktury where FakturaMod=0 and SellerNIP=:nip");

// Opens the lists one after another and answers the first error; lists opened before it stay open.
// The session's nip must be set beforehand, as it decides which invoices the last two lists hold.
Status DataModule::otworzListy()
{
    // One parameter list serves both invoice queries because each names its company :nip.
    const db::Params nip{{QStringLiteral(":nip"), sesja().nip}};
    if (auto s = FDQueryHolmo.otworz(kSqlDoWysylu); !s)
        return s;
    if (auto s = FDQueryHolmoWyslane.otworz(kSqlWyslane); !s)
        return s;
    if (auto s = FDQueryHolmo2.otworz(kSqlZakupy, nip); !s)
        return s;
    return FDQueryHolmo3.otworz(kSqlSprzedaz, nip);
}

// A plain insert that does not look for an earlier row of the same document. przyjmijFaktury
// therefore calls usunWersjeZRejestru first; in the other order the delete would take the new row
// too.
bool DataModule::dodajDoRejestru(const RegisterRow& w)
{
    return wykonajSql(
        FDQueryHolmo0,
        QStringLiteral("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, InvoiceFN, "
                       "ModulFaktury, KsiegaFaktury, ZbiorFaktury, RekordFaktury, nazwa, nip, adres, datawyst, "
                       "nrfakt, brutto, vat, netto, ksefmode) values (:ref, :sref, :ksef, :fn, :modul, :ksiega, "
                       ":zbior, :rekord, :nazwa, :nip, :adres, :datawyst, :nrfakt, :brutto, :vat, :netto, :tryb)"),
        {{QStringLiteral(":ref"), w.ReferenceNumber},
         {QStringLiteral(":sref"), w.SessionReferenceNumber},
         {QStringLiteral(":ksef"), w.KsefNumber},
         {QStringLiteral(":fn"), w.InvoiceFN},
         {QStringLiteral(":modul"), w.ModulFaktury},
         {QStringLiteral(":ksiega"), w.KsiegaFaktury},
         {QStringLiteral(":zbior"), w.ZbiorFaktury},
         {QStringLiteral(":rekord"), w.RekordFaktury},
         {QStringLiteral(":nazwa"), w.nazwa},
         {QStringLiteral(":nip"), w.nip},
         {QStringLiteral(":adres"), w.adres},
         {QStringLiteral(":datawyst"), w.datawyst},
         {QStringLiteral(":nrfakt"), w.nrfakt},
         {QStringLiteral(":brutto"), w.brutto},
         {QStringLiteral(":vat"), w.vat},
         {QStringLiteral(":netto"), w.netto},
         {QStringLiteral(":tryb"), w.ksefmode}});
}

// Matches the exact file name and does not look at ReferenceNumber, so a sent row of that name
// would go as well. usunBrakujace passes names it read from unsent rows.
bool DataModule::usunZRejestru(const QString& nazwaPliku)
{
    return wykonajSql(FDQueryHolmo0, QStringLiteral("delete from fakturywysyl where InvoiceFN=:fn"),
                      {{QStringLiteral(":fn"), nazwaPliku}});
}

// The prefix is 7 leading characters and 18 digits (2 + 5 + 3 + 8: module, book, set, record), as
// przyjmijFaktury cuts them. It must be full length: a shorter one matches other documents, and an
// empty one becomes "%", which matches every row that has a name. przyjmijFaktury checks the
// length before calling.
bool DataModule::usunWersjeZRejestru(const QString& prefiks25)
{
    // Any version of the same document: the first 25 characters followed by "%", as a LIKE pattern.
    return wykonajSql(FDQueryHolmo0, QStringLiteral("delete from fakturywysyl where InvoiceFN like :wzor"),
                      {{QStringLiteral(":wzor"), QString(prefiks25 + QLatin1Char('%'))}});
}

// Leaves two traces of a downloaded invoice, tied together by the KSeF number: the mark on the
// host's row, and the answer with its link in "pobfvks".
void DataModule::oznaczPobrana(const QString& nipSprzedawcy, const QString& nrKsef, const QString& odpowiedz,
                                 const QString& link)
{
    const int modul = konfiguracja().ksefModul;
    // An earlier rejection is not cleared. It need not be: kSqlZakupy tests pobor first, so
    // pobor=1 with odrzut=1 still gives status 1.
    wykonajSql(FDQueryHolmo0, QStringLiteral("update faktury set pobor=1, modulpob=:modul where KsefNumber=:ksef"),
               {{QStringLiteral(":modul"), modul}, {QStringLiteral(":ksef"), nrKsef}});
    // On a key conflict SQLite's "or replace" deletes the old row and inserts a new one, so a
    // column not named here would fall back to its default rather than keep its value.
    wykonajSql(FDQuery,
               QStringLiteral("insert or replace into pobfvks (pb_nip, pb_KsefNumber, pb_modulpob, pb_xmlfv, "
                              "pb_linkwer) values (:nip, :ksef, :modul, :xml, :link)"),
               {{QStringLiteral(":nip"), nipSprzedawcy},
                {QStringLiteral(":ksef"), nrKsef},
                {QStringLiteral(":modul"), modul},
                {QStringLiteral(":xml"), odpowiedz},
                {QStringLiteral(":link"), link}});
}

// Sets odrzut and leaves pobor alone. An open invoice goes from status 0 to 2 in kSqlZakupy, while
// one already taken over stays at 1.
bool DataModule::oznaczOdrzucona(const QString& nrKsef)
{
    return wykonajSql(FDQueryHolmo0, QStringLiteral("update faktury set odrzut=1 where KsefNumber=:ksef"),
                      {{QStringLiteral(":ksef"), nrKsef}});
}

} // namespace kovrel
