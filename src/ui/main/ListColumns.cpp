/*
 * Describes the columns of the three invoice lists and prepares two kinds of text for their cells.
 * The order of the returned entries is the order on screen. The lists to send and sent are put
 * together from their own leading columns and two shared groups, so a change in a group reaches
 * both.
 */
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "app/Helpers.h"

namespace kovrel {

namespace {

GridColumn kolumna(const char* tytul, const char* pole, bool widoczna = true)
{
    GridColumn k;
    k.tytul = S(tytul);
    k.pole = S(pole);
    k.widoczna = widoczna;
    return k;
}

// No field is set here; kolumnyZakupow adds one to its copy.
GridColumn kolumnaLp()
{
    GridColumn k;
    k.rodzaj = GridColumn::AutoNumer;
    k.tytul = S("Lp.");
    return k;
}

GridColumn kolumnaSel()
{
    GridColumn k;
    k.rodzaj = GridColumn::Zaznaczenie;
    k.tytul = S("Sel.");
    return k;
}

// Columns both lists of the register show: the buyer and the document's amounts…
QList<GridColumn> kolumnyKontrahenta()
{
    return {kolumna("Kontrahent", "nazwa"),
            kolumna("NIP kontrah.", "nip"),
            kolumna("Adres kontrah.", "adres"),
            kolumna("Data wyst.", "datawyst"),
            kolumna("Nr faktury", "nrfakt"),
            kolumna("Brutto", "brutto"),
            kolumna("VAT", "vat"),
            kolumna("Netto", "netto")};
}

// …and the references of the send and the document in the host.
QList<GridColumn> kolumnyDokumentu()
{
    return {kolumna("Nr referencyjny wysyłu faktury", "ReferenceNumber"),
            kolumna("Nr referencyjny sesji wysyłu faktury", "SessionReferenceNumber"),
            kolumna("Plik faktury", "InvoiceFN"),
            kolumna("Moduł generujący fakturę", "ModulFaktury"),
            kolumna("ID księgi", "KsiegaFaktury"),
            kolumna("ID tabeli", "ZbiorFaktury"),
            kolumna("Nr rekordu", "RekordFaktury")};
}

} // namespace

// Columns passed false start hidden.
QList<GridColumn> kolumnyZakupow()
{
    GridColumn lp = kolumnaLp();
    lp.pole = S("fa_idx");
    return {lp,
            kolumnaSel(),
            kolumna("Nr KSeF", "KsefNumber"),
            kolumna("Przekazana", "pobor", false),
            kolumna("Odrzut", "odrzut", false),
            kolumna("Status", "status"),
            kolumna("NrRefSesji", "NrRefSesji", false),
            kolumna("Data wystawienia faktury", "datawydania"),
            kolumna("Data faktury", "datawystawienia"),
            kolumna("Data nabycia", "datanabycia"),
            kolumna("Nr faktury", "InvoiceNumber"),
            kolumna("Sprzedawca", "SellerName"),
            kolumna("NIP sprzedającego", "SellerNIP"),
            kolumna("Netto", "NetAmount"),
            kolumna("VAT", "VatAmount"),
            kolumna("Brutto", "GrossAmount"),
            kolumna("Typ identyfikatora nabywcy", "BuyerIdentifierType"),
            kolumna("Identyfikator nabywcy", "BuyerIdentifierValue"),
            kolumna("Nabywca", "BuyerName"),
            kolumna("waluta", "Currency"),
            kolumna("Wersja schemy", "SchemaVersion"),
            kolumna("Kod schemy", "SystemCode"),
            kolumna("Hash faktury", "InvoiceHash", false),
            kolumna("Typ faktury", "InvoiceType"),
            kolumna("FM", "FakturaMod"),
            kolumna("Moduł przekazu", "modulpob")};
}

QList<GridColumn> kolumnyDoWysylania()
{
    // The status, in sight before the buyer, says whether KSeF refused the invoice and why (the host's "opis"); the
    // outcome of the invoice checks follows it (no field holds that, the tab gives each row's text).
    GridColumn kontrola = kolumna("Kontrola", "kontrola");
    kontrola.rodzaj = GridColumn::Wyliczana;
    // The field "opis" is in this list twice, as "Status" near the front and as "Opis" after the
    // amounts, so a field name does not identify one column here.
    return QList<GridColumn>{kolumnaLp(), kolumnaSel(), kolumna("Status", "opis"), kontrola,
                             kolumna("Nr KSeF", "KsefNumber")} +
           kolumnyKontrahenta() + QList<GridColumn>{kolumna("Opis", "opis")} + kolumnyDokumentu();
}

QList<GridColumn> kolumnyWyslanych()
{
    return QList<GridColumn>{kolumnaLp(), kolumnaSel(), kolumna("Nr KSeF", "KsefNumber"),
                             kolumna("Tryb wysłania", "InvoicingMode"), kolumna("UPO", "jestupo")} +
           kolumnyKontrahenta() +
           QList<GridColumn>{kolumna("Odpowiedź KSeF API, gdy nie można pobrać numeru KSeF", "opis")} +
           kolumnyDokumentu();
}

QString tekstPodpowiedzi(const QString& tekst)
{
    // simplified() turns line breaks and runs of spaces into single spaces, so the text's own
    // lines are not kept.
    constexpr qsizetype kDlugoscLinii = 90;
    QStringList linie;
    QString linia;
    for (const QString& slowo : tekst.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. A line of 84 characters still takes a word of 5,
        // making 90; a word of 6 would make 91 and starts a new line. A word longer than the limit
        // is not cut and gets a line of its own, and the isEmpty test keeps an empty line from
        // being put before it.
        if (!linia.isEmpty() && linia.size() + 1 + slowo.size() > kDlugoscLinii) {
            linie << linia;
            linia.clear();
        }
        linia += (linia.isEmpty() ? QString() : QStringLiteral(" ")) + slowo;
    }
    // The loop stores a line only when the next word does not fit, so the last one is added here.
    // A blank text has no words and gives an empty string.
    if (!linia.isEmpty())
        linie << linia;
    return linie.join(QLatin1Char('\n'));
}

QString tekstModulu(const QString& tekst)
{
    // An empty text is returned before the conversion, so a cell without a number is not looked up
    // as a module.
    return tekst.isEmpty() ? tekst : nazwaModulu(naLiczbe(tekst));
}

} // namespace kovrel
