#pragma once

#include "app/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

// Values kept as "<name>value</name>" in a text: the host's configuration file and invoice XML are read this way.
// Names match exactly, nothing is unescaped, and the first closing tag of a name ends its value.
namespace kovrel {

// The whole file as text: a byte-order mark chooses UTF-8 or UTF-16, otherwise the ANSI code page. A missing
// file reads as empty text; a file that exists but cannot be read is an error.
Result<QString> wczytajPlikTekstowy(const QString& sciezka);
// The text of bytes that start with a byte-order mark (UTF-8, UTF-16 LE/BE), the mark left out; none without one.
std::optional<QString> tekstWedlugZnacznika(const QByteArray& bajty);
// The text of a file's bytes as wczytajPlikTekstowy decodes them.
QString tekstPliku(const QByteArray& bajty);

QString wartoscZnacznika(const QString& nazwa, const QString& tekst);
// Cuts the first element of that name (tags included) out of the text and returns it.
QString wytnijZnacznik(const QString& nazwa, QString& tekst);
// Cuts the first element of that name out of the text and returns its value.
QString pobierzZnacznik(const QString& nazwa, QString& tekst);
// The values that repeated pobierzZnacznik calls take from the text, up to the first empty one, in time linear in
// the text (a list of thousands of file names would otherwise be copied once per name).
QStringList pobierzWszystkie(const QString& nazwa, const QString& tekst);

} // namespace kovrel
