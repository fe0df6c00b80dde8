#pragma once

#include "controls/RowsModel.h"

#include <QList>
#include <QString>

namespace kovrel {

// The columns of the main window's lists (title, field, visibility), in the order the lists show them.
QList<GridColumn> kolumnyZakupow();
QList<GridColumn> kolumnyDoWysylania();
QList<GridColumn> kolumnyWyslanych();

// A long text as a cell's tooltip: in lines of at most about 90 characters, broken between words (a tooltip runs a
// plain text across the screen in one line).
QString tekstPodpowiedzi(const QString& tekst);

// Cell text of a column holding a host module's number: the module's name (empty for a number without one).
QString tekstModulu(const QString& tekst);

} // namespace kovrel
