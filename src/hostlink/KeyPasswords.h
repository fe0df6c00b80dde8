#pragma once

#include <QString>

namespace kovrel {

// The two key passwords one command line of the host carries: held for the length of one host run only.
struct KeyPasswords
{
    QString uwierzytelniajace;
    QString weryfikacyjne;

    void wyczysc()
    {
        uwierzytelniajace.clear();
        weryfikacyjne.clear();
    }
};

} // namespace kovrel
