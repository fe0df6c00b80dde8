/*
 * Shows the rows of one query in a grid and, when the check box is on, the XML file of the current
 * row beside it. The first showing and later readings both end by passing the query's rows to the
 * grid and calling poPokazaniuWierszy, the hook for derived tabs. Clicks on cells and on the check
 * box lead to pokazBiezacyPlik, which loads the path that the virtual plikBiezacy returns, so a
 * derived tab changes the file shown by overriding that one method. A derived constructor adds its
 * buttons before it calls dodajPoleXml, which closes the row with a stretch.
 */
#include "RegisterListTab.h"
#include "MainWindowParts.h"
#include "controls/DataGrid.h"
#include "data/Query.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>

#include <algorithm>

namespace kovrel {

RegisterListTab::RegisterListTab(const QString& tytul, const Names& nazwy, Query& lista, QList<GridColumn> kolumny,
                                 const QString& folder, const QString& nazwaPolaXml, QWidget* parent)
    : InvoiceListTab(tytul, nazwy, parent), m_zapytanie(lista), m_kolumny(std::move(kolumny)), m_folder(folder)
{
    // One row of the register per invoice file.
    ustawPoleKlucza(S("InvoiceFN"));
    m_poleXml = poleWyboru(S("Podgląd pliku XML"), nazwaPolaXml, panel());
    // QCheckBox::clicked is not emitted by setChecked, so code that sets the box has to call
    // ukladPodgladu itself.
    connect(m_poleXml, &QCheckBox::clicked, this, &RegisterListTab::ukladPodgladu);
    connect(this->lista(), &DataGrid::klikniecieKomorki, this, &RegisterListTab::pokazBiezacyPlik);
}

void RegisterListTab::dodajPoleXml()
{
    rzadPanelu()->addWidget(m_poleXml);
    rzadPanelu()->addStretch();
}

QString RegisterListTab::nazwaFaktury(int wiersz) const
{
    const db::Rows& w = lista()->wiersze();
    QString nazwa = w.text(wiersz, S("nrfakt"));
    // Number "FV 7" and buyer "ABC" give "FV 7, ABC"; without a number the file name takes its
    // place.
    if (nazwa.isEmpty())
        nazwa = w.text(wiersz, S("InvoiceFN"));
    const QString kontrahent = w.text(wiersz, S("nazwa"));
    if (!kontrahent.isEmpty())
        nazwa += S(", ") + kontrahent;
    return nazwa;
}

std::optional<QList<int>> RegisterListTab::zaznaczoneWKolejnosci()
{
    std::optional<QList<int>> wiersze = zaznaczoneDoAkcji();
    if (!wiersze)
        return wiersze;
    const DataGrid* grid = lista();
    // The rows are source row numbers, which need not follow the order on screen once the list is
    // sorted.
    std::sort(wiersze->begin(), wiersze->end(),
              [grid](int a, int b) { return grid->pozycjaPokazana(a) < grid->pozycjaPokazana(b); });
    return wiersze;
}

void RegisterListTab::dodajAkcje(QWidget* przycisk)
{
    m_akcje.append(przycisk);
    rzadPanelu()->addWidget(przycisk);
}

void RegisterListTab::wstrzymajAkcje(bool wstrzymaj)
{
    for (QWidget* w : std::as_const(m_akcje))
        w->setEnabled(!wstrzymaj);
}

void RegisterListTab::odswiezPoAkcji()
{
    czytajPonownie([this] { czytajListe(); }, KeptTicks::Ukryte);
    dopasujKolumny();
}

void RegisterListTab::pokazListe()
{
    lista()->ustawKolumny(m_kolumny);
    for (const char* pole : {"brutto", "vat", "netto"})
        lista()->ustawFormat(S(pole), kFormatKwoty);
    lista()->ustawPolaSum(S("netto"), S("vat"), S("brutto"));
    pokazWiersze(m_zapytanie);
    poPokazaniuWierszy();
}

void RegisterListTab::odswiezListe()
{
    czytajPonownie([this] { czytajListe(); }, KeptTicks::Wszystkie);
}

void RegisterListTab::czytajListe()
{
    // A list that cannot be read again keeps showing its last rows.
    (void)m_zapytanie.odswiez();
    pokazWiersze(m_zapytanie);
    poPokazaniuWierszy();
}

void RegisterListTab::ukladPodgladu()
{
    if (m_poleXml->isChecked()) {
        otworzPodglad();
        pokazBiezacyPlik();
    } else {
        zamknijPodglad();
    }
}

QString RegisterListTab::plikBiezacy() const
{
    return m_folder + biezacePole(S("InvoiceFN"));
}

void RegisterListTab::pokazBiezacyPlik()
{
    // Rows without InvoiceFN cannot name a file, so nothing is loaded then.
    if (m_poleXml->isChecked() && lista()->wiersze().hasColumn(S("InvoiceFN")))
        wczytajPlik(plikBiezacy());
}

} // namespace kovrel
