#pragma once

#include "Sqlite.h"
#include "app/Result.h"

namespace kovrel {

// Schema checks of both databases, run on every connect: a missing table is created and a missing column added;
// nothing is ever dropped or altered. A failure the check cannot work around (a table that cannot be created or
// read, a column that cannot be added) is answered; a statement whose failure changes nothing is not.
[[nodiscard]] Status sprawdzSchemat(db::Database& baza);
[[nodiscard]] Status sprawdzSchematHolmo(db::Database& baza);

} // namespace kovrel
