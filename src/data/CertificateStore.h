#pragma once

#include "CertificateOwner.h"
#include "CertificatePurpose.h"
#include "CertificateRecord.h"
#include "Sqlite.h"
#include "app/Result.h"

#include <optional>

namespace kovrel {

// The certificate records of the own table "cer" and their hand-over tables "c" and "cw" in the host's database.
class CertificateStore
{
public:
    CertificateStore(db::Database& wlasna, db::Database& holmo) : m_wlasna(wlasna), m_holmo(holmo) {}

    // The oldest record for the owner and the purpose; none when there is no such record or it cannot be read.
    std::optional<CertificateRecord> znajdzRekord(CertificatePurpose cel, const CertificateOwner& wlasciciel) const;
    // Rebuilds the owner's row of the purpose's hand-over table from the files (an empty file stays NULL). Every
    // statement runs; the first failure is answered.
    [[nodiscard]] Status przekazPliki(CertificatePurpose cel, const CertificateOwner& wlasciciel,
                                      const QByteArray& certyfikat, const QByteArray& klucz);

private:
    db::Database& m_wlasna;
    db::Database& m_holmo;
};

} // namespace kovrel
