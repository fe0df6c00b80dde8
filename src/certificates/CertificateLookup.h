#pragma once

#include <QString>

namespace kovrel {

// What a certificate record is for: authentication in KSeF (hand-over table "c") or verification of the
// issuer (hand-over table "cw").
enum class CertificatePurpose { Uwierzytelnienie, Weryfikacja };

// The two key passwords that the next host command line carries; cleared before every operation.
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

KeyPasswords& haslaKluczy();

// Finds the oldest record that fits the session and the purpose, hands its certificate and key files over to
// the host (certificate method only) and makes its password ready for the command line. False when there is
// no such record.
bool przygotujCertyfikat(CertificatePurpose cel);
// The same for one given record, whatever environment it was saved for: its files go to the hand-over table at
// the session's address, where the host reads them. False when there is no such record.
bool przygotujCertyfikat(CertificatePurpose cel, int idRekordu);

} // namespace kovrel
