#pragma once

#include "data/Sqlite.h"

#include <QList>
#include <QString>

namespace kovrel {

// Net, VAT and gross totals of a list's rows, kept in hundredths so that the sum of many amounts is exact, and kept
// apart by currency where the list has one (a total of złoty and euro would be no amount at all).
class AmountTotals
{
public:
    // Field indices in the rows; -1 for none.
    struct Fields
    {
        int netto = -1;
        int vat = -1;
        int brutto = -1;
        int waluta = -1;
    };
    struct Sum
    {
        QString waluta;
        qint64 netto = 0;
        qint64 vat = 0;
        qint64 brutto = 0;
    };

    void dodaj(const db::Rows& wiersze, int wiersz, const Fields& pola);
    const QList<Sum>& sumy() const { return m_sumy; }
    // "Netto: 1 234,56   VAT: 284,06   Brutto: 1 518,62", each with its currency when the rows have one.
    QString opis() const;

    // A stored amount in hundredths, rounded half away from zero as the list shows it; false for a value that is no
    // amount (empty, NULL, a text that is not a number).
    static bool setne(const db::Rows& wiersze, const db::Cell& komorka, qint64& wynik);
    // "-1 234,56", thousands grouped by no-break spaces as in the list.
    static QString tekstKwoty(qint64 setne);

private:
    Sum& suma(const db::Rows& wiersze, int wiersz, int pole);

    QList<Sum> m_sumy;
    int m_ostatnia = -1;
    QByteArray m_ostatnieBajty; // the stored currency of the sum last added to
};

} // namespace kovrel
