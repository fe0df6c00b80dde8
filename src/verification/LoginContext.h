#pragma once

#include <QString>

namespace kovrel {

// The context a session logs in to KSeF in, as KOD II names it: its type ("Nip", "InternalId") and its value.
struct LoginContext
{
    QString typ;
    QString wartosc;

    // From the session's NIP key: a NIP followed by "-" and five digits is the company's internal identifier
    // (InternalId, the whole key); any other key logs in with its NIP (Nip, the part before a "-").
    static LoginContext zKluczaNip(const QString& kluczNip);
};

} // namespace kovrel
