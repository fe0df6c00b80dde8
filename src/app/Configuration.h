#pragma once

#include "Result.h"

namespace kovrel {

// Reads the host's configuration file "Kovrel.ini" of the program folder into konfiguracja() and replaces the
// session NIP by the NIP key. A missing file gives every default; a file that cannot be read is an error.
Status czytajKonfiguracje();

// The NIP key: the NIP, and "-" with the internal identifier when there is one.
QString kluczNip(const QString& nip, const QString& idWewnetrzny);

} // namespace kovrel
