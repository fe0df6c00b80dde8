#pragma once

#include <QByteArray>
#include <QString>

// The few things that differ between Windows (where Kovrel is deployed) and the other systems it is built on.
namespace kovrel::platform {

// Node.js executable used when the settings name none.
QString domyslnyNode();

// The system's ANSI code page: on Windows the real one, elsewhere the code page of the settings.
QString zAnsi(const QByteArray& bajty);
QByteArray naAnsi(const QString& tekst);
// Round trip through the ANSI code page: characters it cannot hold are lost, as on the host's side.
QString przezAnsi(const QString& tekst);

} // namespace kovrel::platform
