/*
 * Ticks rows by key and mouse through two handlers that podlaczListe hangs on the list, and fits
 * the columns. A handler returns true for input it has used up and false for the rest.
 */
#include "ListBehaviour.h"
#include "controls/DataGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kovrel {

void podlaczListe(DataGrid* grid)
{
    grid->obslugaKlawisza = [grid](QKeyEvent* e) { return obsluzKlawiszListy(grid, e); };
    grid->obslugaMyszy = [grid](QMouseEvent* e) { return obsluzMyszListy(grid, e->button(), e->position().toPoint()); };
}

int dopasujKolumny(DataGrid* grid)
{
    if (!grid || grid->wiersze().columnCount() == 0)
        return 0; // the list's statement is not open
    return grid->dopasujKolumny();
}

bool obsluzKlawiszListy(DataGrid* grid, QKeyEvent* klawisz)
{
    if (!grid || grid->wiersze().columnCount() == 0)
        return false;
    // The main keys give the same key codes as the numeric keypad; this flag alone tells them
    // apart.
    const bool numeryczna = klawisz->modifiers() & Qt::KeypadModifier;
    switch (klawisz->key()) {
    case Qt::Key_Space: {
        const int w = grid->biezacyWiersz();
        if (w >= 0) {
            grid->przelaczZaznaczenie(w);
            // The next row is the next one shown, not w + 1. If the filter shows rows 4, 9 and 12,
            // Space on 9 (position 1) moves to 12, and on 12 it stays, as 2 + 1 is not below 3.
            const int pozycja = grid->pozycjaPokazana(w);
            if (pozycja + 1 < grid->liczbaPokazanych())
                grid->ustawBiezacyWiersz(grid->wierszPokazany(pozycja + 1));
        }
        return true;
    }
    case Qt::Key_Slash:
        if (!numeryczna)
            return false;
        grid->odwrocZaznaczenie();
        return true;
    case Qt::Key_Plus:
        if (!numeryczna)
            return false;
        grid->zaznaczWszystkie();
        return true;
    case Qt::Key_Minus:
        if (!numeryczna)
            return false;
        grid->wyczyscZaznaczenie();
        return true;
    case Qt::Key_Insert:
        if (grid->biezacyWiersz() >= 0)
            grid->zaznacz(grid->biezacyWiersz());
        return true;
    default:
        return false;
    }
}

bool obsluzMyszListy(DataGrid* grid, Qt::MouseButton przycisk, QPoint punkt)
{
    const DataGrid::Cell k = grid->komorkaWPunkcie(punkt);
    const QList<GridColumn> kolumny = grid->kolumny();
    // The range is tested before kolumny is indexed.
    if (!k.tytul || k.kolumna < 0 || k.kolumna >= kolumny.size() ||
        kolumny[k.kolumna].rodzaj != GridColumn::Zaznaczenie)
        return false;
    if (przycisk == Qt::RightButton)
        grid->odwrocZaznaczenie();
    else if (przycisk == Qt::LeftButton)
        grid->zaznaczWszystkie();
    // Other buttons on this title are taken too, without effect.
    return true;
}

} // namespace kovrel
