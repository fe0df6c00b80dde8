#pragma once

#include "Result.h"

#include <QString>

namespace kovrel {

// Values of the host's configuration file.
struct Configuration
{
    QString kseffv;  // list of handed-over files ("fv" elements)
    int ksefMod = 0; // environment named in the header
    int ksefRodz = 0;
    int prksef = 0;    // module number
    int ksefUs = 0;    // user number
    QString ksefUN;    // user login
    int ksefModul = 0; // calling host module
    int ksefKsieg = 0; // ledger number
    QString ksefIDwew; // internal identifier
    QString ksefNazwa; // company's full name
};

// The configuration of this run, read once when the window is first shown.
Configuration& konfiguracja();

// Reads the host's configuration file "Kovrel.ini" of the program folder into konfiguracja() and replaces the
// session NIP by the NIP key. A missing file gives every default; a file that cannot be read is an error.
Status czytajKonfiguracje();

// The values of a configuration file's text; the NIP key is left to the caller.
Configuration konfiguracjaZTekstu(QString tekst);

// The NIP key: the NIP, and "-" with the internal identifier when there is one.
QString kluczNip(const QString& nip, const QString& idWewnetrzny);

} // namespace kovrel
