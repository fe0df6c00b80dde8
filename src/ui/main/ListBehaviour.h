#pragma once

#include <QPoint>
#include <Qt>

class QKeyEvent;

namespace kovrel {

class DataGrid;

// What every list of the main window does alike: keys and mouse clicks that tick rows, and column fitting.

// Installs the key and mouse handling below on the list.
void podlaczListe(DataGrid* grid);
// Space ticks or unticks the current row and moves to the next; on the numeric keypad "/" inverts, "+" ticks and
// "-" unticks all rows; Insert ticks the current row. True when the key was taken (Space is taken too).
bool obsluzKlawiszListy(DataGrid* grid, QKeyEvent* klawisz);
// On the title of the check-box column the left button ticks all rows and the right button inverts; true when
// the press was taken.
bool obsluzMyszListy(DataGrid* grid, Qt::MouseButton przycisk, QPoint punkt);
// Fits the columns to their contents; nothing while the list's statement is not open.
int dopasujKolumny(DataGrid* grid);

} // namespace kovrel
