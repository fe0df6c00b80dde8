/*
 * Lays out a button above a grid and leaves the grid unfilled until pokazListe hands it the rows
 * of SalesList; fitting the columns is a separate call, to be made once the rows are in.
 */
#include "SalesTab.h"
#include "ListBehaviour.h"
#include "MainWindowParts.h"
#include "PanelButton.h"
#include "controls/DataGrid.h"
#include "data/SalesList.h"

#include <QVBoxLayout>

namespace kovrel {

SalesTab::SalesTab(SalesList& sprzedaz, QWidget* parent) : QWidget(parent), m_sprzedaz(sprzedaz)
{
    setObjectName(S("kartaSprzedazowe"));
    setAccessibleName(tytul());
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_pobierzUpo = przyciskPanelu(S("Pobierz UPO"), S("pPobierzUPO"), this);
    nieczynny(m_pobierzUpo);
    v->addWidget(m_pobierzUpo, 0, Qt::AlignLeft);
    m_lista = new DataGrid(this);
    m_lista->setObjectName(S("dbgSprzedaz"));
    m_lista->setAccessibleName(S("Faktury sprzedażowe"));
    m_lista->pokazFiltrIStopke(true);
    podlaczListe(m_lista);
    v->addWidget(m_lista, 1);
}

QString SalesTab::tytul() const
{
    return S("Sprzedażowe");
}

void SalesTab::pokazListe()
{
    m_lista->ustawWiersze(m_sprzedaz.lista().wspoldzieloneWiersze());
}

int SalesTab::dopasujKolumny()
{
    // The qualifier picks the free function: the bare name would find this method, which takes no
    // argument, and would not compile.
    return kovrel::dopasujKolumny(m_lista);
}

} // namespace kovrel
