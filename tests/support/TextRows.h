#pragma once

#include "data/Sqlite.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace kovrel::test {

// Rows of the given columns, every column of type TEXT, the values given row by row.
inline db::Rows wierszeTekstowe(const QStringList& kolumny, const std::vector<std::vector<QVariant>>& dane)
{
    db::Rows r;
    r.setColumns(kolumny, QStringList(kolumny.size(), QStringLiteral("TEXT")));
    for (const auto& w : dane)
        for (const QVariant& v : w)
            r.append(v);
    return r;
}

} // namespace kovrel::test
