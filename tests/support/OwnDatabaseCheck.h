#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kovrel::test {

// What is wrong with Kovrel's own database file after a test; empty text when nothing is. The file must open with
// the key (empty: as a plain file), pass the engine's integrity check, and hold none of the secrets in its bytes,
// nor in a journal left beside it.
QString bladBazyWlasnej(const QString& sciezka, const QByteArray& klucz, const QList<QByteArray>& sekrety);

} // namespace kovrel::test
