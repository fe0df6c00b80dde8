#pragma once

#include <QString>

namespace kovrel {

// The values of one record of "cer" as the certificate windows show and save them. The files themselves and the
// data the host reads from the certificate (serial number, validity) are kept apart: the windows never load the
// files, and only the date update writes the certificate's data. Nor do they load the stored password: a record read
// for a window says only whether it has one, and a save without a new password keeps it.
struct CertificateEntry
{
    int idx = 0;                // ce_idx; 0 for a record not saved yet
    QString nip;                // ce_nip: NIP key of the owning company
    int srodowisko = 0;         // ce_ksefmod: 0 test, 1 pre-production, 2 production
    int rodzaj = 0;             // ce_rodzaj: 0 authentication, 1 verification
    int sposob = 0;             // ce_sposuw: 0 certificate, 1 token
    QString nazwa;              // ce_nazwa
    QString token;              // ce_token
    QString plikPfx;            // ce_nazwapfx
    int modul = 0;              // ce_modul
    int uzytkownik = 0;         // ce_usmodul
    QString plikCertyfikatu;    // ce_crtfn
    QString plikKlucza;         // ce_pkeyfn
    QString haslo;              // ce_haslo, exactly as typed; empty in a record read for a window
    bool hasloZapisane = false; // the record has a stored password, which a save keeps while haslo is empty
};

} // namespace kovrel
