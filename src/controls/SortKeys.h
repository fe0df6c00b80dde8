#pragma once

#include "app/Helpers.h"

#include <QString>

// How the sortable string grid compares the texts of a column: as numbers, as dates, or by a text key that lets a
// number at the end of a text sort by its value ("Faktura 9" before "Faktura 10").
namespace kovrel {

// A number column's text as a number: thousands dots and spaces dropped, the first comma is the decimal point;
// 0 when it does not read.
double liczbaKolumny(const QString& tekst);

// A date column's text dd/mm/yyyy as a packed date; 0 for an incomplete one.
PackedDate dataKolumny(const QString& tekst);

// Sort key of a text column's text, compared code unit by code unit.
QString kluczSortowania(const QString& tekst);

} // namespace kovrel
