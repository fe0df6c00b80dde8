/*
 * Builds a db::Rows of random but repeatable invoices. listaZakupow seeds one generator and passes
 * it by reference to the helpers for digits, hex strings and company names, so each draw moves the
 * same sequence on. Adding, dropping or reordering a draw therefore changes the data that follows
 * it, and with it what the benchmarks measure. The field names stand in one table and each row is
 * written value by value in the order of that table; nothing but this order ties a value to its
 * name.
 */
#pragma once

// A purchase list as the grid gets it, made in memory without a database: 26 fields of the purchase list's statement,
// varied the way a company's invoices vary (Polish company names, dates over three years, amounts, statuses, a
// currency now and then). Shared by the benchmarks of the grid and of the lists.

#include "data/Sqlite.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

namespace kovrel::bench {

// The order is a contract: listaZakupow pushes its values in exactly this sequence, and the grid
// benchmark turns the first 24 names into columns, so IssueDate and InvoicingDate have to stay
// last to remain row fields without a column.
inline const char* const kPola[] = {"KsefNumber",
                                    "pobor",
                                    "odrzut",
                                    "status",
                                    "NrRefSesji",
                                    "datawydania",
                                    "datawystawienia",
                                    "datanabycia",
                                    "InvoiceNumber",
                                    "SellerName",
                                    "SellerNIP",
                                    "NetAmount",
                                    "VatAmount",
                                    "GrossAmount",
                                    "BuyerIdentifierType",
                                    "BuyerIdentifierValue",
                                    "BuyerName",
                                    "Currency",
                                    "SchemaVersion",
                                    "SystemCode",
                                    "InvoiceHash",
                                    "InvoiceType",
                                    "FakturaMod",
                                    "modulpob",
                                    "IssueDate",
                                    "InvoicingDate"};
// Has to equal the length of kPola: the names given to setColumns come from the array, the types
// from this count.
inline constexpr int kLiczbaPol = 26;

// Draws digit by digit and keeps leading zeros, so cyfry(los, 10) has ten characters whatever is
// drawn; with n = 0 it returns an empty string and leaves the generator where it was.
inline QString cyfry(QRandomGenerator& los, int n)
{
    QString t;
    for (int i = 0; i < n; ++i)
        t += QChar(u'0' + static_cast<char16_t>(los.bounded(10)));
    return t;
}

inline QString hex(QRandomGenerator& los, int n)
{
    static const QString znaki = QString::fromUtf8("0123456789ABCDEF");
    QString t;
    for (int i = 0; i < n; ++i)
        t += znaki.at(static_cast<int>(los.bounded(16)));
    return t;
}

// Joins a form, a quoted core, in about one name of three a second core, and an ending, e.g.
// Hurtownia „Wawel” Zając S.A. It takes four draws, or five with the second core.
inline QString nazwaFirmy(QRandomGenerator& los)
{
    static const QStringList formy{QString::fromUtf8("Przedsiębiorstwo Handlowo-Usługowe"),
                                   QString::fromUtf8("Zakład Usług Technicznych"),
                                   QString::fromUtf8("Hurtownia"),
                                   QString::fromUtf8("Biuro Rachunkowe"),
                                   QString::fromUtf8("P.P.H.U."),
                                   QString::fromUtf8("Firma Transportowa"),
                                   QString::fromUtf8("Spółdzielnia Mleczarska"),
                                   QString::fromUtf8("Apteka"),
                                   QString::fromUtf8("Kancelaria Radcy Prawnego"),
                                   QString()};
    static const QStringList rdzenie{QString::fromUtf8("Żółw"),
                                     QString::fromUtf8("Łąka"),
                                     QString::fromUtf8("Świętokrzyskie Kruszywa"),
                                     QString::fromUtf8("AVATAR"),
                                     QString::fromUtf8("Tobruk"),
                                     QString::fromUtf8("Wawel"),
                                     QString::fromUtf8("Gęś i Kaczka"),
                                     QString::fromUtf8("Ogrody Fińskie"),
                                     QString::fromUtf8("Effi"),
                                     QString::fromUtf8("Mazowsze"),
                                     QString::fromUtf8("Kowalski i Wspólnicy"),
                                     QString::fromUtf8("Nowak"),
                                     QString::fromUtf8("Przybysz-Wójcik"),
                                     QString::fromUtf8("Zając"),
                                     QString::fromUtf8("Śnieżka"),
                                     QString::fromUtf8("Orlen Paliwa"),
                                     QString::fromUtf8("TeleKom"),
                                     QString::fromUtf8("Vistula"),
                                     QString::fromUtf8("Dąbrowa")};
    // Two of the six entries are empty, so about a third of the names end without a company type.
    static const QStringList spolki{QString::fromUtf8(" Sp. z o.o."),
                                    QString::fromUtf8(" S.A."),
                                    QString::fromUtf8(" Sp.j."),
                                    QString::fromUtf8(" s.c."),
                                    QString(),
                                    QString()};
    QString t = formy.at(static_cast<int>(los.bounded(formy.size())));
    // One entry of formy is empty; the test keeps such a name from starting with a space.
    if (!t.isEmpty())
        t += u' ';
    t += QString::fromUtf8("„") + rdzenie.at(static_cast<int>(los.bounded(rdzenie.size()))) + QString::fromUtf8("”");
    if (los.bounded(3) == 0)
        t += u' ' + rdzenie.at(static_cast<int>(los.bounded(rdzenie.size())));
    return t + spolki.at(static_cast<int>(los.bounded(spolki.size())));
}

// The same n and ziarno give the same list again, and n only ends the loop, so a shorter list is
// the beginning of a longer one with that seed. With n = 0 the result has its columns but no rows.
inline db::Rows listaZakupow(int n, quint32 ziarno)
{
    QRandomGenerator los(ziarno);
    db::Rows r;
    QStringList nazwy;
    for (const char* p : kPola)
        nazwy.append(QString::fromUtf8(p));
    // All columns are declared TEXT, although the variants pushed below hold strings, integers,
    // doubles and nulls.
    r.setColumns(nazwy, QStringList(kLiczbaPol, QString::fromUtf8("TEXT")));
    // Drawn once, before the loop: all rows share one buyer, while the seller is drawn afresh for
    // each.
    const QString nabywca = cyfry(los, 10);
    const QString nazwaNabywcy = nazwaFirmy(los);
    for (int i = 0; i < n; ++i) {
        const int rok = 2023 + static_cast<int>(los.bounded(3));
        const int mies = 1 + static_cast<int>(los.bounded(12));
        // Stops at 28, a day that all months have, so no drawn date can be invalid.
        const int dzien = 1 + static_cast<int>(los.bounded(28));
        auto dd = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
        const QString nipSprzedawcy = cyfry(los, 10);
        // Year first and zero-padded, so text order is date order; dataDmr is the same day turned
        // round: 2024.03.07 and 07-03-2024.
        const QString data = QString::number(rok) + u'.' + dd(mies) + u'.' + dd(dzien);
        const QString dataDmr = dd(dzien) + u'-' + dd(mies) + u'-' + QString::number(rok);
        // Drawn in hundredths, so netto lies between 0.00 and 20000.00; rows 0, 50, 100 and so on
        // get a million more, which puts a few much wider amounts among the rest.
        const double netto = std::round(los.bounded(2000000.0)) / 100.0 + (i % 50 == 0 ? 1e6 : 0);
        // 23% rounded to hundredths: netto 12.34 gives 283.82, rounded to 284, so vat is 2.84.
        const double vat = std::round(netto * 23.0) / 100.0;
        // Ties three fields together: 1 sets pobor and modulpob, 2 sets odrzut, 0 sets none of
        // them. Unset, pobor and modulpob are null but odrzut is 0.
        const int status = static_cast<int>(los.bounded(3));
        std::vector<QVariant> w;
        w.reserve(kLiczbaPol);
        w.emplace_back(nipSprzedawcy + u'-' + QString::number(rok) + dd(mies) + dd(dzien) + u'-' + hex(los, 12) + u'-' +
                       hex(los, 2));
        w.emplace_back(status == 1 ? QVariant(qint64(1)) : QVariant());
        w.emplace_back(status == 2 ? QVariant(qint64(1)) : QVariant(qint64(0)));
        w.emplace_back(qint64(status));
        w.emplace_back(QString::number(rok) + dd(mies) + dd(dzien) + QString::fromUtf8("-SE-") + hex(los, 10) + u'-' +
                       hex(los, 10) + u'-' + hex(los, 2));
        w.emplace_back(data);
        w.emplace_back(data);
        w.emplace_back(data);
        w.emplace_back((los.bounded(2) ? QString::fromUtf8("FV/") : QString::fromUtf8("F/")) +
                       QString::number(los.bounded(5000)) + u'/' + dd(mies) + u'/' + QString::number(rok));
        w.emplace_back(nazwaFirmy(los));
        w.emplace_back(nipSprzedawcy);
        w.emplace_back(netto);
        w.emplace_back(vat);
        w.emplace_back(netto + vat);
        w.emplace_back(QString::fromUtf8("Nip"));
        w.emplace_back(nabywca);
        w.emplace_back(nazwaNabywcy);
        w.emplace_back(los.bounded(20) == 0 ? QString::fromUtf8("EUR") : QString::fromUtf8("PLN"));
        w.emplace_back(QString::fromUtf8("1-0E"));
        w.emplace_back(los.bounded(4) == 0 ? QString::fromUtf8("FA (2)") : QString::fromUtf8("FA (3)"));
        // 32 random bytes become 44 Base64 characters, so this field has a constant length and
        // practically no repeats.
        QByteArray skrot(32, '\0');
        for (char& b : skrot)
            b = static_cast<char>(los.bounded(256));
        w.emplace_back(QString::fromLatin1(skrot.toBase64()));
        w.emplace_back(los.bounded(10) == 0 ? QString::fromUtf8("Kor") : QString::fromUtf8("Vat"));
        w.emplace_back(qint64(1));
        // 18 + 11 * 0 or 1 gives 18 or 29, the two numbers the grid benchmark has names for.
        w.emplace_back(status == 1 ? QVariant(qint64(18 + 11 * static_cast<int>(los.bounded(2)))) : QVariant());
        w.emplace_back(dataDmr);
        w.emplace_back(dataDmr);
        for (const QVariant& v : w)
            r.append(v);
    }
    return r;
}

} // namespace kovrel::bench
