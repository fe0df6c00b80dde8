#pragma once

#include <QByteArray>
#include <QString>

namespace kovrel::test {

// A string from a UTF-8 literal: the sources are UTF-8, and the implicit conversion is switched off.
inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Folder of the official KSeF schemas and examples.
QString ksefDir();
// An official example or schema by its path under that folder.
QString ksefExample(const QString& relative);
// The repository's root and the build's bin folder (kovrel, hostsim).
QString sourceDir();
QString binDir();
// The path of a program the build made in its bin folder, by its name without the system's suffix (".exe").
QString builtProgram(const QString& nazwa);
// build/artifacts, where widget tests leave their screenshots (created when missing).
QString artifactsDir();
// A PDF without what differs from run to run (the creation time and the file identifier made from it), so that
// two drawings of the same input compare equal.
QByteArray pdfBezCzasu(const QByteArray& pdf);

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// The bytes as the whole file, its folder made when missing; false when it could not be written.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace kovrel::test

#include <QStringList>
#include <ostream>

// Readable failure messages in GoogleTest for Qt's strings (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
