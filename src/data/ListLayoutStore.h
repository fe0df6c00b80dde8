#pragma once

#include "Sqlite.h"
#include "app/Result.h"

#include <QList>
#include <QString>

#include <utility>

namespace kovrel {

// Which columns of each list the user chose to see, kept in Kovrel's own table "kolumnylist" (one row per list and
// column title), so that a list opens as it was left. A list with no rows shows its columns as built.
class ListLayoutStore
{
public:
    // A column's title and whether it is visible.
    using ColumnStates = QList<std::pair<QString, bool>>;

    explicit ListLayoutStore(db::Database& wlasna) : m_wlasna(wlasna) {}

    // The list's columns as last chosen (by the list's name); empty when none was chosen or it cannot be read.
    ColumnStates czytaj(const QString& lista) const;
    // Replaces what is kept of the list by the state given, in one transaction.
    [[nodiscard]] Status zapisz(const QString& lista, const ColumnStates& stan);

private:
    db::Database& m_wlasna;
};

} // namespace kovrel
