#pragma once

#include "app/Result.h"

#include <QByteArray>
#include <QString>

namespace kovrel {

class DataGrid;

// What a list shows, written out for a spreadsheet: the rows the filter shows in the order shown, the columns shown in
// the order of their titles, each field as the list shows it (dates and all), amounts without the thousands spaces so
// that a spreadsheet reads them as numbers. The check-box column is left out; the auto-number column gives each
// row's number. CSV as CsvWriter makes it.
class ListExport
{
public:
    static QByteArray csv(const DataGrid& lista);
    // Writes the file whole or not at all (a file that was there stays until the new one is complete).
    [[nodiscard]] static Status zapiszCsv(const DataGrid& lista, const QString& sciezka);
};

} // namespace kovrel
