/*
 * Builds a register row from an invoice file: the name gives the numeric identifiers, the XML the
 * buyer, the date and the amounts. The name is tested first, and one that fails yields no row.
 */
#include "RegisterRow.h"
#include "app/Helpers.h"
#include "app/TaggedText.h"

#include <QRegularExpression>

namespace kovrel {

namespace {

// Only the first four net and VAT fields count, added in order.
QString kwota(const QString& xml, const QString& prefiks)
{
    double suma = 0.0;
    for (int i = 1; i <= 4; ++i)
        suma += naLiczbeRzeczywista(wartoscZnacznika(prefiks + QString::number(i), xml));
    return liczbaNaTekst(suma, 0, 2);
}

} // namespace

std::optional<RegisterRow> RegisterRow::zFaktury(const QString& nazwaPliku, const QString& xml, int srodowisko)
{
    static const QRegularExpression cyfry(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{18}")));
    // The digits start at index 7 and end at index 24, hence the minimum of 25 characters.
    if (nazwaPliku.size() < 25 || !cyfry.match(nazwaPliku.mid(7, 18)).hasMatch())
        return std::nullopt;
    RegisterRow w;
    // Name, NIP and address are searched inside this fragment, so the same tags in the seller's
    // part are not picked up.
    const QString podmiot2 = wartoscZnacznika(QStringLiteral("Podmiot2"), xml);
    w.nazwa = wartoscZnacznika(QStringLiteral("Nazwa"), podmiot2);
    w.nip = wartoscZnacznika(QStringLiteral("NIP"), podmiot2);
    w.adres = wartoscZnacznika(QStringLiteral("AdresL1"), podmiot2) + QLatin1Char(' ') +
              wartoscZnacznika(QStringLiteral("AdresL2"), podmiot2);
    w.datawyst = wartoscZnacznika(QStringLiteral("P_1"), xml);
    w.nrfakt = wartoscZnacznika(QStringLiteral("P_2"), xml);
    w.brutto = wartoscZnacznika(QStringLiteral("P_15"), xml);
    w.netto = kwota(xml, QStringLiteral("P_13_"));
    w.vat = kwota(xml, QStringLiteral("P_14_"));
    // The 18 digits split as 2, 5, 3 and 8: 120000300400000005 gives module 12, ledger 3, table 4
    // and record 5.
    w.ModulFaktury = nazwaPliku.mid(7, 2).toLongLong();
    w.KsiegaFaktury = nazwaPliku.mid(9, 5).toLongLong();
    w.ZbiorFaktury = nazwaPliku.mid(14, 3).toLongLong();
    w.RekordFaktury = nazwaPliku.mid(17, 8).toLongLong();
    w.InvoiceFN = nazwaPliku;
    w.ksefmode = srodowisko;
    // ReferenceNumber, SessionReferenceNumber and KsefNumber are still empty here.
    return w;
}

// Invoice files are UTF-8 (KSeF accepts nothing else); a byte-order mark, when present, is honoured.
QString RegisterRow::tekstFaktury(const QByteArray& bajty)
{
    if (auto tekst = tekstWedlugZnacznika(bajty))
        return *tekst;
    return QString::fromUtf8(bajty);
}

} // namespace kovrel
