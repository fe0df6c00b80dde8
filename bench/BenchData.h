/*
 * Fills an open database with invoice rows computed from the row index alone, so two runs with the
 * same count insert the same data. Each function wraps its inserts in one transaction, and the
 * register function also writes one small file per row into the program folder. The results of the
 * inserts are discarded, so a caller that depends on the number of rows has to count them itself.
 */
#pragma once

// Data sets of the benchmarks, made by the benchmarks themselves in a temporary program folder: the host's
// purchase invoices of one company and the register of outgoing invoices with its handed-over files.

#include "ProgramFolder.h"
#include "data/Sqlite.h"

#include <QString>

namespace kovrel::bench {

// Every purchase row carries this value as the buyer's identifier. A query for the purchase list
// must bind the same one, or it finds none of these rows.
inline const QString kNipFirmy = QStringLiteral("1111111111");

// Purchase invoices of the company: 500 sellers, dates over a year, KSeF numbers whose sort keys repeat (1,200
// distinct), some taken over and some rejected.
inline void wstawZakupy(db::Database& b, int liczba)
{
    (void)b.begin();
    // One transaction spans the loop, since SQLite would otherwise commit after every insert.
    // Amounts grow with i and keep VAT at 23% of net: row 100 has 1100, 253 and 1353. The two
    // flags are independent, so a row whose index divides by both 10 and 17, such as 0 or 170,
    // carries both.
    for (int i = 0; i < liczba; ++i) {
        // The day stays within 1 to 28, so the date exists in every month. Row 27 gives
        // 28-04-2026, and the pairs repeat after 84 rows.
        const QString data = QStringLiteral("%1-%2-2026")
                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        // The four digits after the year repeat every 1,200 rows, while the index in hexadecimal
        // keeps the whole number unique. Rows 0 and 1200 both have 1000 there, followed by
        // 000000000000 and 0000000004B0.
        const QString nr = QStringLiteral("2222222222-2026%1-%2-AB")
                               .arg(1000 + i % 1200, 4, 10, QLatin1Char('0'))
                               .arg(i, 12, 16, QLatin1Char('0'))
                               .toUpper();
        (void)b.exec(
            QStringLiteral(
                "insert into faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, SellerName, "
                "SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, Currency, SchemaVersion, SystemCode, "
                "NetAmount, VatAmount, GrossAmount, InvoiceHash, InvoiceNumber, InvoiceType, InvoicingMode, "
                "FakturaMod, "
                "pobor, modulpob, odrzut, linkwer) values (:nr, '20260101-SE-1234567890-1234567890-AB', :d, :d, :d, "
                ":s, '2222222222', 'Nip', :nip, 'Nabywca Sp. z o.o.', 'PLN', '1-0E', 'FA (3)', :n, :v, :b, "
                "'X+wQflQVyRs1fImlI+xDPnWk1V37hys4O1lkx9iJbSA=', :f, 'VAT', 'Online', 1, :p, :m, :o, :l)"),
            {{QStringLiteral(":nr"), nr},
             {QStringLiteral(":d"), data},
             {QStringLiteral(":s"), QStringLiteral("Sprzedawca %1 Spółka Akcyjna").arg(i % 500)},
             {QStringLiteral(":nip"), kNipFirmy},
             {QStringLiteral(":n"), 1000.0 + i},
             {QStringLiteral(":v"), 230.0 + i * 0.23},
             {QStringLiteral(":b"), 1230.0 + i * 1.23},
             {QStringLiteral(":f"), QStringLiteral("FV/%1/2026").arg(i)},
             {QStringLiteral(":p"), i % 10 == 0 ? QVariant(1) : QVariant()},
             {QStringLiteral(":m"), i % 10 == 0 ? QVariant(18) : QVariant()},
             {QStringLiteral(":o"), i % 17 == 0 ? QVariant(1) : QVariant()},
             {QStringLiteral(":l"), QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/2222222222/01-02-2026/"
                                                   "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA")}});
    }
    (void)b.commit();
}

// Register rows with their files in the handed-over folder; every second one already sent.
inline void wstawRejestr(db::Database& b, test::ProgramFolder& folder, int liczba)
{
    (void)b.begin();
    // Odd rows get a reference number and even rows an empty one, which is what tells sent from
    // unsent here.
    for (int i = 0; i < liczba; ++i) {
        // The index is padded to eight digits, so row 7 ends in 00000007.xml. The same name goes
        // into the row and onto the disk, which ties the two together.
        const QString plik = QStringLiteral("FksefFA1800001001%1.xml").arg(i, 8, 10, QLatin1Char('0'));
        folder.zapisz(QStringLiteral("FA_VAT/przekazane/") + plik, "<Faktura/>");
        (void)b.exec(
            QStringLiteral("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, "
                           "InvoiceFN, ModulFaktury, KsiegaFaktury, ZbiorFaktury, RekordFaktury, nazwa, nip, "
                           "adres, datawyst, nrfakt, brutto, vat, netto, ksefmode) values (:r, '', '', :f, "
                           "18, 1, 1, :i, 'Kontrahent Sp. z o.o.', '3333333333', 'ul. Długa 1 00-001 "
                           "Warszawa', '2026-02-15', :f, '123.00', '23.00', '100.00', 0)"),
            {{QStringLiteral(":r"), i % 2 ? QStringLiteral("20260101-EE-1234567890-1234567890-AB") : QString()},
             {QStringLiteral(":f"), plik},
             {QStringLiteral(":i"), i}});
    }
    (void)b.commit();
}

} // namespace kovrel::bench
