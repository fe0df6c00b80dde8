/*
 * Turns the list's current view into CSV bytes and, on request, saves them to a file. csv takes
 * the column order and the shown rows from the grid, then writes a title line and one line per
 * row, choosing for each column kind where its text comes from. zapiszCsv builds the whole text
 * before it opens the file.
 */
#include "ListExport.h"

#include "DataGrid.h"
#include "app/CsvWriter.h"

#include <QSaveFile>

#include <charconv>

namespace kovrel {

QByteArray ListExport::csv(const DataGrid& lista)
{
    const RowsModel& model = *lista.model();
    const QList<GridColumn>& kolumny = model.kolumny();
    QList<int> pola;
    for (int c : lista.kolumnyWKolejnosci())
        if (kolumny.at(c).rodzaj != GridColumn::Zaznaczenie)
            pola.append(c);
    const std::vector<int> wiersze = lista.wierszePokazane();

    CsvWriter csv;
    // A guess of 16 bytes a field plus 4096 for the titles, to spare repeated growth; longer texts
    // still fit.
    csv.reserve(static_cast<qsizetype>(wiersze.size()) * pola.size() * 16 + 4096);
    for (int c : std::as_const(pola))
        csv.tekst(kolumny.at(c).tytul.toUtf8());
    csv.koniecWiersza();

    QByteArray bufor, liczba;
    for (size_t p = 0; p < wiersze.size(); ++p) {
        const int w = wiersze[p];
        for (int c : std::as_const(pola)) {
            const GridColumn& k = kolumny.at(c);
            if (k.rodzaj == GridColumn::AutoNumer) {
                char cyfry[16];
                // The number is the place in the shown order, starting at 1, not the source row w:
                // a filtered list still counts 1, 2, 3.
                const auto koniec = std::to_chars(cyfry, cyfry + sizeof cyfry, p + 1).ptr;
                csv.liczba(QByteArrayView(cyfry, koniec - cyfry));
                continue;
            }
            if (k.rodzaj == GridColumn::Wyliczana) {
                // No stored text: what the list shows is made by the tab for each row.
                csv.tekst(model.tekstWyswietlany(w, c).toUtf8());
                continue;
            }
            const QByteArrayView tekst = model.tekstUtf8(w, c, bufor);
            if (!model.kolumnaLiczbowa(c)) {
                csv.tekst(tekst);
                continue;
            }
            // An amount as the list shows it, without the no-break spaces between its thousands.
            liczba.clear();
            for (qsizetype i = 0; i < tekst.size(); ++i) {
                // C2 A0 is the UTF-8 form of the no-break space. Both bytes are skipped, the
                // second by the loop's own step, so "1 234,56" with such a space becomes
                // "1234,56".
                if (tekst[i] == '\xC2' && i + 1 < tekst.size() && tekst[i + 1] == '\xA0')
                    ++i;
                else
                    liczba.append(tekst[i]);
            }
            csv.liczba(liczba);
        }
        csv.koniecWiersza();
    }
    return csv.dane();
}

Status ListExport::zapiszCsv(const DataGrid& lista, const QString& sciezka)
{
    const QByteArray dane = csv(lista);
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return Status::failure(plik.errorString());
    // commit puts the new file in place of the old. After a short write it is never reached, and
    // QSaveFile drops its temporary file on destruction.
    if (plik.write(dane) != dane.size() || !plik.commit())
        return Status::failure(plik.errorString());
    return {};
}

} // namespace kovrel
