#pragma once

#include "CertificateCode.h"

#include <QString>

namespace kovrel {

// One file whose PDF is to be made, with what generujPdf takes beside it.
struct PdfRequest
{
    QString wejscie;
    QString nrKsef;
    QString link;
    CertificateCode kodCertyfikatu;
};

} // namespace kovrel
