#pragma once

#include "Sqlite.h"
#include "app/Result.h"

#include <QList>
#include <QString>

#include <utility>

namespace kovrel {

// Option keys with their values, in the order they are to be written.
using OptionList = QList<std::pair<QString, QString>>;

// The key/value table "opcje" of one database. In the host's database it is the channel of requests and answers;
// in Kovrel's own it keeps a few of Kovrel's values. Keys compare exactly; a key has at most one row.
class OptionStore
{
public:
    explicit OptionStore(db::Database& baza) : m_baza(baza) {}

    // The key's value; empty text when the key is not stored or cannot be read.
    QString czytajOpcje(const QString& klucz) const;
    // Makes the value the only value of the key.
    [[nodiscard]] Status ustawOpcje(const QString& klucz, const QString& wartosc);
    // Each key in turn; the first that cannot be written ends it (the keys before it stay written).
    [[nodiscard]] Status ustawOpcje(const OptionList& opcje);
    [[nodiscard]] Status usunOpcje(const QString& klucz);

private:
    db::Database& m_baza;
};

} // namespace kovrel
