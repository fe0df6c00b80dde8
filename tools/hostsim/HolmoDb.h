#pragma once

#include "data/Sqlite.h"

#include <QString>

namespace kovrel::hostsim {

// The host's own database "holmodb" (plain SQLite) and Kovrel's database as the host reaches them.
namespace holmodb {

// Opens (creating when missing) the host database and makes sure the tables Kovrel exchanges data through
// exist, with the columns Kovrel's schema check gives them. Existing tables are left as they are.
Status open(db::Database& db, const QString& path);
Status ensureTables(db::Database& db);

// Option rows of `opcje`: a missing key reads as empty text; setting replaces every earlier row of the key.
QString option(db::Database& db, const QString& key);
Status setOption(db::Database& db, const QString& key, const QString& value);

} // namespace holmodb

// Opens Kovrel's own database with the password and scheme of Kovrel's settings file; when that fails, the
// other state (plain instead of keyed, or the reverse) is tried once.
Status openOwnDatabase(db::Database& db, const QString& path, const QString& settingsPath);

} // namespace kovrel::hostsim
