// Schema checks of both databases: a missing table is created and a missing column added; nothing is ever
// dropped or altered. Every statement's failure is ignored (an existing column makes its addition fail).
#include "DataModule.h"

namespace kovrel {

namespace {

struct Column
{
    const char* nazwa;
    const char* typ;
};

QStringList kolumnyTabeli(Query& q, const QString& tabela)
{
    // Column names come with the statement even when the table has no row.
    QStringList wynik;
    otworzSql(q, QStringLiteral("select * from %1 limit 1").arg(tabela), {}, false, false);
    wynik = q.wiersze().columns();
    q.zamknij();
    return wynik;
}

bool ma(const QStringList& kolumny, const char* nazwa)
{
    return kolumny.contains(QString::fromLatin1(nazwa), Qt::CaseInsensitive);
}

void dodajKolumne(Query& q, const QString& tabela, const Column& k)
{
    wykonajSql(q, QStringLiteral("alter table %1 add column %2 %3")
                      .arg(tabela, QString::fromLatin1(k.nazwa), QString::fromLatin1(k.typ)));
}

void dodajBrakujace(Query& q, const QString& tabela, std::initializer_list<Column> kolumny)
{
    const QStringList sa = kolumnyTabeli(q, tabela);
    for (const auto& k : kolumny)
        if (!ma(sa, k.nazwa))
            dodajKolumne(q, tabela, k);
}

const QString kTabelaFa = QStringLiteral(
    "create table if not exists fa (fa_rodzaj INTEGER, fa_status INTEGER, fa_ksefReferenceNumber TEXT, "
    "fa_invoiceReferenceNumber TEXT, fa_invoicingDate DATE, fa_acquisitionTimestamp TEXT, fa_net REAL, "
    "fa_vat REAL, fa_gross REAL, fa_currency TEXT, fa_invoiceType TEXT, fa_schemaVersion TEXT, "
    "fa_hidden INTEGER, fa_xmlf TEXT, fa_hasfv TEXT)");

const QString kTabelaOpcje =
    QStringLiteral("create table if not exists opcje (op_u INTEGER, op_opcja TEXT, op_wartosc TEXT)");

QString tabelaPrzekazania(const QString& nazwa)
{
    return QStringLiteral("create table if not exists %1 (mod INTEGER, us INTEGER, nip TEXT, cr blob, pk blob, "
                          "blc blob, prg INTEGER, crnr TEXT, crod DATE, crdo DATE, arch INTEGER)")
        .arg(nazwa);
}

} // namespace

void DataModule::sprawdzSchemat()
{
    Query& q = FDQuery;
    wykonajSql(q, kTabelaFa);
    wykonajSql(q, QStringLiteral(
                      "create table if not exists cer (ce_idx INTEGER PRIMARY KEY AUTOINCREMENT, ce_nip TEXT, "
                      "ce_status TEXT, ce_ksefmod INTEGER, ce_rodzaj INTEGER, ce_sposuw INTEGER, ce_nazwa TEXT, "
                      "ce_token TEXT, ce_nazwapfx TEXT, ce_waznedo TEXT, ce_nrser TEXT, ce_haslo TEXT, "
                      "ce_modul INTEGER, ce_usmodul INTEGER, ce_crt blob, ce_crtfn TEXT, ce_pkey blob, "
                      "ce_pkeyfn TEXT, ce_nrsercrt TEXT, ce_od DATE, ce_do DATE, ce_arch INTEGER, ce_pfx blob)"));
    dodajBrakujace(q, QStringLiteral("cer"),
                   {{"ce_modul", "INTEGER"}, {"ce_usmodul", "INTEGER"}, {"ce_crt", "blob"}, {"ce_crtfn", "TEXT"},
                    {"ce_pkey", "blob"}, {"ce_pkeyfn", "TEXT"}, {"ce_nrsercrt", "TEXT"}, {"ce_od", "DATE"},
                    {"ce_do", "DATE"}, {"ce_arch", "INTEGER"}});
    wykonajSql(q, QStringLiteral("create table if not exists pobfvks (pb_KsefNumber TEXT NOT NULL, "
                                 "pb_modulpob SMALLINT, pb_xmlfv TEXT, pb_nip TEXT, pb_pobrano SMALLINT, "
                                 "pb_linkwer TEXT, CONSTRAINT id_UNIQUE UNIQUE (pb_KsefNumber))"));
    dodajBrakujace(q, QStringLiteral("pobfvks"),
                   {{"pb_nip", "TEXT"}, {"pb_pobrano", "SMALLINT"}, {"pb_linkwer", "TEXT"}});
    wykonajSql(q, kTabelaOpcje);
}

void DataModule::sprawdzSchematHolmo()
{
    Query& q = FDQueryHolmo0;
    wykonajSql(q, kTabelaFa);
    wykonajSql(q, kTabelaOpcje);
    wykonajSql(q, tabelaPrzekazania(QStringLiteral("c")));
    wykonajSql(q, tabelaPrzekazania(QStringLiteral("cw")));
    for (const QString& t : {QStringLiteral("c"), QStringLiteral("cw")})
        dodajBrakujace(q, t,
                       {{"us", "INTEGER"}, {"cr", "blob"}, {"pk", "blob"}, {"prg", "INTEGER"}, {"crnr", "TEXT"},
                        {"crod", "DATE"}, {"crdo", "DATE"}, {"arch", "INTEGER"}});

    wykonajSql(q, QStringLiteral(
                      "create table if not exists faktury (KsefNumber TEXT NOT NULL, NrRefSesji TEXT NOT NULL, "
                      "IssueDate DATE, InvoicingDate DATE, AcquisitionDate DATE, SellerName TEXT NOT NULL, "
                      "SellerNIP TEXT NOT NULL, BuyerIdentifierType TEXT NOT NULL, "
                      "BuyerIdentifierValue TEXT NOT NULL, BuyerName TEXT NOT NULL, Currency TEXT NOT NULL, "
                      "SchemaVersion TEXT NOT NULL, SystemCode TEXT NOT NULL, NetAmount REAL, VatAmount REAL, "
                      "GrossAmount REAL, InvoiceHash TEXT NOT NULL, InvoiceNumber TEXT NOT NULL, "
                      "InvoiceType TEXT NOT NULL, InvoicingMode TEXT NOT NULL, FakturaMod SMALLINT, "
                      "odrzut SMALLINT, pobor SMALLINT, modulpob SMALLINT, linkwer TEXT, ksefmode SMALLINT, "
                      "CONSTRAINT id_UNIQUE UNIQUE (KsefNumber))"));
    {
        const QStringList sa = kolumnyTabeli(q, QStringLiteral("faktury"));
        // "modulpob" came with "pobor": a table that already has "pobor" is not given "modulpob".
        if (!ma(sa, "pobor")) {
            dodajKolumne(q, QStringLiteral("faktury"), {"pobor", "SMALLINT"});
            dodajKolumne(q, QStringLiteral("faktury"), {"modulpob", "SMALLINT"});
        }
        for (const Column& k : {Column{"InvoicingMode", "TEXT"}, Column{"odrzut", "SMALLINT"},
                                 Column{"linkwer", "TEXT"}, Column{"ksefmode", "SMALLINT"}})
            if (!ma(sa, k.nazwa))
                dodajKolumne(q, QStringLiteral("faktury"), k);
    }
    q.zamknij();

    wykonajSql(q, QStringLiteral(
                      "create table if not exists fakturywysyl (ReferenceNumber TEXT NOT NULL, "
                      "SessionReferenceNumber TEXT NOT NULL, KsefNumber TEXT NOT NULL, InvoiceFN TEXT NOT NULL, "
                      "ModulFaktury INT, KsiegaFaktury BIGINT, ZbiorFaktury INT, RekordFaktury BIGINT, opis TEXT, "
                      "jestupo INT, InvoicingMode TEXT, datawysl DATE, InvoiceLinkWer TEXT, ksefmode INT)"));
    {
        const QStringList sa = kolumnyTabeli(q, QStringLiteral("fakturywysyl"));
        // The buyer and amount columns arrived together in one version of the register.
        if (!ma(sa, "nazwa")) {
            for (const char* n : {"nazwa", "nip", "adres", "datawyst", "nrfakt", "brutto", "vat", "netto"})
                dodajKolumne(q, QStringLiteral("fakturywysyl"), {n, "TEXT"});
            dodajKolumne(q, QStringLiteral("fakturywysyl"), {"jestupo", "INTEGER"});
        }
        const QStringList teraz = kolumnyTabeli(q, QStringLiteral("fakturywysyl"));
        for (const Column& k : {Column{"jestupo", "INTEGER"}, Column{"InvoicingMode", "TEXT"},
                                 Column{"datawysl", "DATE"}, Column{"InvoiceLinkWer", "TEXT"},
                                 Column{"ksefmode", "INTEGER"}})
            if (!ma(teraz, k.nazwa))
                dodajKolumne(q, QStringLiteral("fakturywysyl"), k);
    }
    q.zamknij();
}

} // namespace kovrel
