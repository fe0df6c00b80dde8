#pragma once

#include "CertificateEntry.h"
#include "CertificateOwner.h"
#include "CertificatePurpose.h"
#include "CertificateReading.h"
#include "CertificateRecord.h"
#include "Sqlite.h"
#include "app/Result.h"

#include <optional>
#include <vector>

namespace kovrel {

// The certificate records of the own table "cer" and their hand-over tables "c" and "cw" in the host's database.
// Every text goes to the engine as a bound parameter.
class CertificateStore
{
public:
    CertificateStore(db::Database& wlasna, db::Database& holmo) : m_wlasna(wlasna), m_holmo(holmo) {}

    // --- what the host is handed
    // Every record for the owner and the purpose, oldest first (which of them the session uses is
    // uzywanyRekord's); none when there is no such record or they cannot be read.
    std::vector<CertificateRecord> znajdzRekordy(CertificatePurpose cel, const CertificateOwner& wlasciciel) const;
    // One record by its id, whatever session it was saved for.
    std::optional<CertificateRecord> rekord(int idx) const;
    // Rebuilds the owner's row of the purpose's hand-over table from the files (an empty file stays NULL), all or
    // nothing: the first statement that fails ends it and is answered.
    [[nodiscard]] Status przekazPliki(CertificatePurpose cel, const CertificateOwner& wlasciciel,
                                      const QByteArray& certyfikat, const QByteArray& klucz);
    // The validity dates of the owner's hand-over row are emptied before the host reads a certificate again (no
    // row: nothing to do).
    [[nodiscard]] Status wyczyscDatyPrzekazania(CertificatePurpose cel, const CertificateOwner& wlasciciel);
    // What the host wrote into the owner's hand-over row after reading the certificate; all empty without a row.
    CertificateReading odczytPrzekazania(CertificatePurpose cel, const CertificateOwner& wlasciciel) const;

    // --- the certificate windows
    // The owner's certificate records (token records never; all environments and purposes) in record order,
    // with the columns a list shows: ce_idx, ce_nazwa, ce_ksefmod, ce_rodzaj, ce_nrsercrt, ce_od, ce_do, and ce_do
    // once more as dni_waznosci (for the days left).
    Result<db::Rows> lista(const CertificateOwner& wlasciciel) const;
    // The same columns of one record (no row when it is gone).
    Result<db::Rows> wiersz(int idx) const;
    // The record's values without its files and without its password (only whether it has one); nothing when there
    // is no such record or it cannot be read.
    std::optional<CertificateEntry> wczytaj(int idx) const;
    // Saves the record (an update when it has an id, else an insert) and, when given, the certificate and key
    // files, all or nothing. An update without a password keeps the stored one when the entry says there is one.
    // Answers the record's id: for a new record the largest id of the table.
    [[nodiscard]] Result<int> zapisz(const CertificateEntry& wpis, const QByteArray& certyfikat,
                                     const QByteArray& klucz);
    [[nodiscard]] Status usun(int idx);
    // The whole stored row of a record, its files and password included, kept in memory to put back an edit that
    // must not stay (przywroc); nothing when there is no such record or it cannot be read.
    std::optional<db::Rows> kopiaRekordu(int idx) const;
    [[nodiscard]] Status przywroc(const db::Rows& kopia);
    // Stores what the host read from the record's certificate.
    [[nodiscard]] Status zapiszOdczyt(int idx, const CertificateReading& odczyt);

private:
    db::Database& m_wlasna;
    db::Database& m_holmo;
};

} // namespace kovrel
