#include "SchemaCheck.h"
#include "protocol/HostProtocol.h"

namespace kovrel {

namespace {

using protocol::Column;
using protocol::Table;

// Kovrel's own tables besides "fa" and "opcje".
constexpr Column kCer[] = {
    {"ce_idx", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"ce_nip", "TEXT"},
    {"ce_status", "TEXT"},
    {"ce_ksefmod", "INTEGER"},
    {"ce_rodzaj", "INTEGER"},
    {"ce_sposuw", "INTEGER"},
    {"ce_nazwa", "TEXT"},
    {"ce_token", "TEXT"},
    {"ce_nazwapfx", "TEXT"},
    {"ce_waznedo", "TEXT"},
    {"ce_nrser", "TEXT"},
    {"ce_haslo", "TEXT"},
    {"ce_modul", "INTEGER"},
    {"ce_usmodul", "INTEGER"},
    {"ce_crt", "blob"},
    {"ce_crtfn", "TEXT"},
    {"ce_pkey", "blob"},
    {"ce_pkeyfn", "TEXT"},
    {"ce_nrsercrt", "TEXT"},
    {"ce_od", "DATE"},
    {"ce_do", "DATE"},
    {"ce_arch", "INTEGER"},
    {"ce_pfx", "blob"},
};
// An older "cer" gets these; it does not get the status, validity, serial and PFX columns it may lack.
constexpr Column kCerDodane[] = {
    {"ce_modul", "INTEGER"}, {"ce_usmodul", "INTEGER"}, {"ce_crt", "blob"},      {"ce_crtfn", "TEXT"},
    {"ce_pkey", "blob"},     {"ce_pkeyfn", "TEXT"},     {"ce_nrsercrt", "TEXT"}, {"ce_od", "DATE"},
    {"ce_do", "DATE"},       {"ce_arch", "INTEGER"},
};
constexpr Column kPobfvks[] = {
    {"pb_KsefNumber", "TEXT NOT NULL"}, {"pb_modulpob", "SMALLINT"}, {"pb_xmlfv", "TEXT"}, {"pb_nip", "TEXT"},
    {"pb_pobrano", "SMALLINT"},         {"pb_linkwer", "TEXT"},
};
constexpr Column kPobfvksDodane[] = {{"pb_nip", "TEXT"}, {"pb_pobrano", "SMALLINT"}, {"pb_linkwer", "TEXT"}};

// What the user has seen of each company's purchase invoices (SeenPurchases).
constexpr Column kZakupywidziane[] = {{"zw_nip", "TEXT NOT NULL"},
                                      {"zw_pobranie", "INTEGER NOT NULL"},
                                      {"zw_nowe", "SMALLINT"},
                                      {"zw_numery", "BLOB"},
                                      {"zw_pobrano", "TEXT"}};
// The columns of each list the user chose to see.
constexpr Column kKolumnylist[] = {
    {"kl_lista", "TEXT NOT NULL"}, {"kl_tytul", "TEXT NOT NULL"}, {"kl_widoczna", "INTEGER"}};

// The handed-over files the host refused, with a fingerprint of their bytes (RefusedInvoices).
constexpr Column kOdrzuconefaktury[] = {{"of_plik", "TEXT NOT NULL"}, {"of_skrot", "BLOB"}};

constexpr Table kTabelaCer{"cer", kCer, nullptr, {}, kCerDodane};
constexpr Table kTabelaKolumnylist{"kolumnylist", kKolumnylist, "CONSTRAINT kl_UNIQUE UNIQUE (kl_lista, kl_tytul)"};
constexpr Table kTabelaPobfvks{"pobfvks", kPobfvks, "CONSTRAINT id_UNIQUE UNIQUE (pb_KsefNumber)", {}, kPobfvksDodane};

constexpr Table kTabelaZakupywidziane{"zakupywidziane", kZakupywidziane};
constexpr Table kTabelaOdrzuconefaktury{"odrzuconefaktury", kOdrzuconefaktury, "CONSTRAINT of_UNIQUE UNIQUE (of_plik)"};

constexpr const Table* kTabeleWlasne[] = {&protocol::kTabelaFa,    &kTabelaCer,         &kTabelaPobfvks,
                                          &protocol::kTabelaOpcje, &kTabelaKolumnylist, &kTabelaZakupywidziane,
                                          &kTabelaOdrzuconefaktury};

QString nazwa(const char* n)
{
    return QString::fromLatin1(n);
}

// Column names come with the statement even when the table has no row.
Result<QStringList> kolumnyTabeli(db::Database& baza, const Table& t)
{
    auto r = baza.query(QStringLiteral("select * from ") + nazwa(t.nazwa) + QStringLiteral(" limit 1"));
    if (!r)
        return Result<QStringList>::failure(QStringLiteral("Tabela %1: %2").arg(nazwa(t.nazwa), r.error()));
    return r->columns();
}

bool ma(const QStringList& kolumny, const Column& k)
{
    return kolumny.contains(nazwa(k.nazwa), Qt::CaseInsensitive);
}

Status sprawdzTabele(db::Database& baza, const Table& t)
{
    // A failed create needs no answer of its own: a table that is not there fails the read below.
    (void)baza.exec(protocol::utworzTabele(t));
    auto kolumny = kolumnyTabeli(baza, t);
    if (!kolumny)
        return Status::failure(kolumny.error());

    QList<const Column*> dodawane;
    QString ostatniBlad;
    auto dodaj = [&](const Column& k) {
        dodawane.append(&k);
        // Adding a column that is already there fails; whether the column is there is checked at the end.
        if (auto s = baza.exec(
                QStringLiteral("alter table %1 add column %2 %3").arg(nazwa(t.nazwa), nazwa(k.nazwa), nazwa(k.typ)));
            !s)
            ostatniBlad = s.error();
    };
    if (!t.grupa.empty() && !ma(kolumny.value(), t.grupa.front())) {
        for (const Column& k : t.grupa)
            dodaj(k);
        kolumny = kolumnyTabeli(baza, t);
        if (!kolumny)
            return Status::failure(kolumny.error());
    }
    for (const Column& k : t.pojedyncze)
        if (!ma(kolumny.value(), k))
            dodaj(k);
    if (dodawane.isEmpty())
        return {};

    kolumny = kolumnyTabeli(baza, t);
    if (!kolumny)
        return Status::failure(kolumny.error());
    for (const Column* k : dodawane)
        if (!ma(kolumny.value(), *k))
            return Status::failure(QStringLiteral("Tabela %1: nie można dodać kolumny %2: %3")
                                       .arg(nazwa(t.nazwa), nazwa(k->nazwa), ostatniBlad));
    return {};
}

template <typename Tabele> Status sprawdzTabele(db::Database& baza, const Tabele& tabele)
{
    for (const Table* t : tabele)
        if (auto s = sprawdzTabele(baza, *t); !s)
            return s;
    return {};
}

} // namespace

Status sprawdzSchemat(db::Database& baza)
{
    return sprawdzTabele(baza, kTabeleWlasne);
}

Status sprawdzSchematHolmo(db::Database& baza)
{
    return sprawdzTabele(baza, protocol::kTabeleHolmo);
}

} // namespace kovrel
