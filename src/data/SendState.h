#pragma once

#include <QString>

namespace kovrel {

// What the register holds of one invoice's sending: the host's reference and KSeF numbers, and what it wrote in
// "opis" (the service's reason when it refused the invoice or gave no number).
struct SendState
{
    bool jest = false; // the register has a row of that file
    QString ReferenceNumber;
    QString KsefNumber;
    QString opis;
};

} // namespace kovrel
