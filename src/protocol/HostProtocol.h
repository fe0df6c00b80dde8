#pragma once

#include <QString>
#include <QStringList>

#include <span>

// What Kovrel and the host agree on: the operation numbers of the host's command line, the action words and option
// keys of the request channel, and the tables of the host's database. Kovrel and the host simulator both take them
// from here.
namespace kovrel::protocol {

// Operation numbers on the host's command line.
enum HostOperation : int {
    OperacjaListaZakupow = 1,
    OperacjaZObuCertyfikatami = 2, // needs the verification record besides the authentication record
    OperacjaAkcja = 4,             // the action named by the request option "zrob"
    OperacjaDatyCertyfikatu = 5,
    OperacjaDatyCertyfikatuWeryfikacji = 6,
};

// Values of the request option "zrob": the action operation 4 performs.
namespace zrob {
inline const QString wyslijfvdoksef = QStringLiteral("wyslijfvdoksef");
inline const QString pobierznryksefwysl = QStringLiteral("pobierznryksefwysl");
inline const QString pobierzupoxml = QStringLiteral("pobierzupoxml");
inline const QString pobierzfvxml = QStringLiteral("pobierzfvxml");
} // namespace zrob

// Option keys. Request and answer keys live in the host's "opcje", the own keys in Kovrel's.
namespace klucz {
inline const QString zrob = QStringLiteral("zrob");
// Sending one invoice.
inline const QString fnwyslijfvxml = QStringLiteral("fnwyslijfvxml");
// Fetching the UPO of one invoice.
inline const QString pobierzupoxml = QStringLiteral("pobierzupoxml");
inline const QString pobierzupoxmlsesja = QStringLiteral("pobierzupoxmlsesja");
inline const QString fnpobierzupofvxml = QStringLiteral("fnpobierzupofvxml");
inline const QString pobraneupofvxml = QStringLiteral("pobraneupofvxml");
// Fetching one purchase invoice.
inline const QString pobierzfvxml = QStringLiteral("pobierzfvxml");
inline const QString fnpobierzfvxml = QStringLiteral("fnpobierzfvxml");
inline const QString pobranafvxml = QStringLiteral("pobranafvxml");
inline const QString pobranafvlinlwer = QStringLiteral("pobranafvlinlwer");
// Own options: the range of operation 1, and copies of answers.
inline const QString ksefOd = QStringLiteral("ksefOd");
inline const QString ksefDo = QStringLiteral("ksefDo");
inline const QString upofaktury = QStringLiteral("upofaktury");
inline const QString faktura = QStringLiteral("faktura");
} // namespace klucz

// A column and its declared type, exactly as the table is created (the type decides how a value is presented).
struct Column
{
    const char* nazwa;
    const char* typ;
};

// A table as Kovrel creates it, and the columns that later versions added: an older table gets the group when
// the group's first column is missing (its other columns came with it), then each single column it lacks.
struct Table
{
    const char* nazwa;
    std::span<const Column> kolumny;
    const char* ograniczenie = nullptr; // table constraint, if any
    std::span<const Column> grupa = {};
    std::span<const Column> pojedyncze = {};
};

namespace detail {
inline constexpr Column kFa[] = {
    {"fa_rodzaj", "INTEGER"},
    {"fa_status", "INTEGER"},
    {"fa_ksefReferenceNumber", "TEXT"},
    {"fa_invoiceReferenceNumber", "TEXT"},
    {"fa_invoicingDate", "DATE"},
    {"fa_acquisitionTimestamp", "TEXT"},
    {"fa_net", "REAL"},
    {"fa_vat", "REAL"},
    {"fa_gross", "REAL"},
    {"fa_currency", "TEXT"},
    {"fa_invoiceType", "TEXT"},
    {"fa_schemaVersion", "TEXT"},
    {"fa_hidden", "INTEGER"},
    {"fa_xmlf", "TEXT"},
    {"fa_hasfv", "TEXT"},
};
inline constexpr Column kOpcje[] = {{"op_u", "INTEGER"}, {"op_opcja", "TEXT"}, {"op_wartosc", "TEXT"}};
inline constexpr Column kPrzekazanie[] = {
    {"mod", "INTEGER"}, {"us", "INTEGER"}, {"nip", "TEXT"},  {"cr", "blob"},   {"pk", "blob"},      {"blc", "blob"},
    {"prg", "INTEGER"}, {"crnr", "TEXT"},  {"crod", "DATE"}, {"crdo", "DATE"}, {"arch", "INTEGER"},
};
inline constexpr Column kPrzekazanieDodane[] = {
    {"us", "INTEGER"}, {"cr", "blob"},   {"pk", "blob"},   {"prg", "INTEGER"},
    {"crnr", "TEXT"},  {"crod", "DATE"}, {"crdo", "DATE"}, {"arch", "INTEGER"},
};
inline constexpr Column kFaktury[] = {
    {"KsefNumber", "TEXT NOT NULL"},
    {"NrRefSesji", "TEXT NOT NULL"},
    {"IssueDate", "DATE"},
    {"InvoicingDate", "DATE"},
    {"AcquisitionDate", "DATE"},
    {"SellerName", "TEXT NOT NULL"},
    {"SellerNIP", "TEXT NOT NULL"},
    {"BuyerIdentifierType", "TEXT NOT NULL"},
    {"BuyerIdentifierValue", "TEXT NOT NULL"},
    {"BuyerName", "TEXT NOT NULL"},
    {"Currency", "TEXT NOT NULL"},
    {"SchemaVersion", "TEXT NOT NULL"},
    {"SystemCode", "TEXT NOT NULL"},
    {"NetAmount", "REAL"},
    {"VatAmount", "REAL"},
    {"GrossAmount", "REAL"},
    {"InvoiceHash", "TEXT NOT NULL"},
    {"InvoiceNumber", "TEXT NOT NULL"},
    {"InvoiceType", "TEXT NOT NULL"},
    {"InvoicingMode", "TEXT NOT NULL"},
    {"FakturaMod", "SMALLINT"},
    {"odrzut", "SMALLINT"},
    {"pobor", "SMALLINT"},
    {"modulpob", "SMALLINT"},
    {"linkwer", "TEXT"},
    {"ksefmode", "SMALLINT"},
};
// "modulpob" came with "pobor": a table that already has "pobor" is not given "modulpob".
inline constexpr Column kFakturyGrupa[] = {{"pobor", "SMALLINT"}, {"modulpob", "SMALLINT"}};
inline constexpr Column kFakturyPojedyncze[] = {
    {"InvoicingMode", "TEXT"}, {"odrzut", "SMALLINT"}, {"linkwer", "TEXT"}, {"ksefmode", "SMALLINT"}};
inline constexpr Column kFakturywysyl[] = {
    {"ReferenceNumber", "TEXT NOT NULL"},
    {"SessionReferenceNumber", "TEXT NOT NULL"},
    {"KsefNumber", "TEXT NOT NULL"},
    {"InvoiceFN", "TEXT NOT NULL"},
    {"ModulFaktury", "INT"},
    {"KsiegaFaktury", "BIGINT"},
    {"ZbiorFaktury", "INT"},
    {"RekordFaktury", "BIGINT"},
    {"opis", "TEXT"},
    {"jestupo", "INT"},
    {"InvoicingMode", "TEXT"},
    {"datawysl", "DATE"},
    {"InvoiceLinkWer", "TEXT"},
    {"ksefmode", "INT"},
};
// The buyer and amount columns arrived together in one version of the register.
inline constexpr Column kFakturywysylGrupa[] = {
    {"nazwa", "TEXT"},  {"nip", "TEXT"}, {"adres", "TEXT"}, {"datawyst", "TEXT"},   {"nrfakt", "TEXT"},
    {"brutto", "TEXT"}, {"vat", "TEXT"}, {"netto", "TEXT"}, {"jestupo", "INTEGER"},
};
inline constexpr Column kFakturywysylPojedyncze[] = {
    {"jestupo", "INTEGER"},     {"InvoicingMode", "TEXT"}, {"datawysl", "DATE"},
    {"InvoiceLinkWer", "TEXT"}, {"ksefmode", "INTEGER"},
};
} // namespace detail

// The tables of the host's database that Kovrel relies on ("fa" and "opcje" exist in Kovrel's own database too).
inline constexpr Table kTabelaFa{"fa", detail::kFa};
inline constexpr Table kTabelaOpcje{"opcje", detail::kOpcje};
// Hand-over of the authentication ("c") and verification ("cw") certificate.
inline constexpr Table kTabelaC{"c", detail::kPrzekazanie, nullptr, {}, detail::kPrzekazanieDodane};
inline constexpr Table kTabelaCw{"cw", detail::kPrzekazanie, nullptr, {}, detail::kPrzekazanieDodane};
// Invoices known to KSeF for the company (purchases and sales), filled by the host.
inline constexpr Table kTabelaFaktury{"faktury", detail::kFaktury, "CONSTRAINT id_UNIQUE UNIQUE (KsefNumber)",
                                      detail::kFakturyGrupa, detail::kFakturyPojedyncze};
// The register of outgoing invoices.
inline constexpr Table kTabelaFakturywysyl{"fakturywysyl", detail::kFakturywysyl, nullptr, detail::kFakturywysylGrupa,
                                           detail::kFakturywysylPojedyncze};

inline constexpr const Table* kTabeleHolmo[] = {&kTabelaFa, &kTabelaOpcje,   &kTabelaC,
                                                &kTabelaCw, &kTabelaFaktury, &kTabelaFakturywysyl};

// "create table if not exists" of the table as Kovrel creates it; with the later columns as well when asked, which
// gives the table as it stands today in one statement.
inline QString utworzTabele(const Table& t, bool zPozniejszymi = false)
{
    QStringList kolumny;
    QStringList nazwy;
    auto dodaj = [&](std::span<const Column> lista) {
        for (const Column& k : lista) {
            const QString nazwa = QString::fromLatin1(k.nazwa);
            if (nazwy.contains(nazwa, Qt::CaseInsensitive))
                continue;
            nazwy.append(nazwa);
            kolumny.append(nazwa + QLatin1Char(' ') + QString::fromLatin1(k.typ));
        }
    };
    dodaj(t.kolumny);
    if (zPozniejszymi) {
        dodaj(t.grupa);
        dodaj(t.pojedyncze);
    }
    if (t.ograniczenie)
        kolumny.append(QString::fromLatin1(t.ograniczenie));
    return QStringLiteral("create table if not exists ") + QString::fromLatin1(t.nazwa) + QStringLiteral(" (") +
           kolumny.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace kovrel::protocol
