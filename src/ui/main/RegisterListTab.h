#pragma once

#include "InvoiceListTab.h"
#include "controls/RowsModel.h"

class QCheckBox;

namespace kovrel {

class Query;

// A tab that shows one list of the register of outgoing invoices, with the check box "Podgląd pliku XML" that
// keeps the current invoice's XML beside the list.
class RegisterListTab : public InvoiceListTab
{
    Q_OBJECT
public:
    // Columns, formats and rows of the list.
    void pokazListe();
    // Reads the list again and shows it; the ticked rows still in it stay ticked.
    void odswiezListe();
    // Opens or closes the XML view as the check box asks; an open view shows the current row's file again
    // (cbPodglXmlClick, cbWyslanePodglXmlClick).
    void ukladPodgladu();
    // With the XML view open, shows the current row's file (InvoiceFN) from the tab's folder (dbgDoWysyluCellClick,
    // dbgWyslaneCellClick).
    void pokazBiezacyPlik();

protected:
    // The list of the register, its columns, the folder its files lie in, and the object name of the check box.
    RegisterListTab(const QString& tytul, const Names& nazwy, Query& lista, QList<GridColumn> kolumny,
                    const QString& folder, const QString& nazwaPolaXml, QWidget* parent);

    // The current row's file as the XML view shows it: InvoiceFN in the tab's folder.
    virtual QString plikBiezacy() const;
    void podgladZaBiezacym() override { pokazBiezacyPlik(); }

    // The check box goes last in the panel's row.
    void dodajPoleXml();

    // How a summary names the row's invoice: its number (or file name) and buyer, as the list shows them.
    QString nazwaFaktury(int wiersz) const;
    QString opisWiersza(int wiersz) const override { return nazwaFaktury(wiersz); }
    // The ticked rows an action works on (zaznaczoneDoAkcji), in the order the list shows them; nothing when the
    // action is to stop.
    std::optional<QList<int>> zaznaczoneWKolejnosci();
    // The tab's buttons that start an action; they wait while an action of the tab runs.
    void dodajAkcje(QWidget* przycisk);
    void wstrzymajAkcje(bool wstrzymaj);
    // After an action on the ticked rows the filter shows: the list read again, its columns fitted; only the
    // rows the filter hid keep their ticks.
    void odswiezPoAkcji();
    // Each time the list shows rows read anew (at first and after every reading again).
    virtual void poPokazaniuWierszy() {}

private:
    void czytajListe();

    Query& m_zapytanie;
    QList<GridColumn> m_kolumny;
    QString m_folder;
    QCheckBox* m_poleXml = nullptr;
    QList<QWidget*> m_akcje;
};

} // namespace kovrel
