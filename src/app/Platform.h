#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>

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

namespace kovrel::platform {

// A path as the host reads it in a request, and as the system writes it: with the system's separators (on Windows
// backslashes, so that a folder ends in "\").
QString sciezkaSystemu(const QString& sciezka);

// Folder of the running executable, known before any application object exists.
QString folderWykonywalnego(const char* argv0);
// The process's arguments as text, without the program's own name.
QStringList argumentyProcesu(int argc, char** argv);

// Makes the file's content durable: written through to the disk, not only handed to the system's cache. False
// when the file cannot be opened or the system refuses.
bool zapiszNaDysk(const QString& sciezka);

// Memory for one large block, such as the cells of a long list. Where the system offers huge pages on request,
// the block asks for them: first touching 100 MB in 4 KB pages costs a page fault each, which on a virtual machine
// takes longer than reading the rows. Freed with zwolnijDuzyBlok, given the same size.
void* duzyBlok(std::size_t bajty);
void zwolnijDuzyBlok(void* blok, std::size_t bajty);
// Grows (or shrinks) a block of the given size to the new one, keeping its contents; the block may move. A null
// block is a new one.
void* powiekszDuzyBlok(void* blok, std::size_t bajty, std::size_t nowe);

} // namespace kovrel::platform
