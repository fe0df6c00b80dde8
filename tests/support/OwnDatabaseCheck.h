#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kovrel::test {

// What a test of a failure checks afterwards in Kovrel's own database (the session's "dane/norvankf.sdb", opened as
// the settings say): that it passes the engine's integrity check, and that neither the file nor a journal beside it
// holds any of the secrets in its raw bytes. Empty when all is well, otherwise what is wrong.
QString sprawdzBazeWlasna(const QList<QByteArray>& sekrety);

} // namespace kovrel::test
