#pragma once

#include "Result.h"

#include <QString>

namespace kovrel {

// Deployment settings of Kovrel, kept in a file of its own in the program folder (the host's "Kovrel.ini" is
// only ever read). A missing file or key means the default. The host simulator reads the same file for the
// database password and the encryption switch, as the real host must.
struct Settings
{
    static constexpr const char* kNazwaPliku = "kovrel-ustawienia.ini";

    QString kodUruchomienia = QStringLiteral("pQr5310");
    QString hasloBazy = QStringLiteral("rc4x512_907Kmop]+LtDbx");
    bool szyfrowanie = true;
    QString node;                                          // Node.js executable; empty = the platform default
    QString stronaKodowa = QStringLiteral("windows-1250"); // stands for the system's ANSI code page off Windows
    bool numeryPoWysylce = true;                           // fetch the KSeF numbers once after a send batch

    QString nodeWykonywalny() const;

    // Reads "key=value" lines; the value is taken verbatim up to the end of the line, so passwords may hold any
    // character. Lines starting with '#' or ';' and unknown keys are ignored.
    static Result<Settings> wczytaj(const QString& sciezkaPliku);
};

Settings& ustawienia();

} // namespace kovrel
