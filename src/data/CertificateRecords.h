#pragma once

#include "CertificateRecord.h"
#include "Sqlite.h"
#include "app/Result.h"

#include <optional>

namespace kovrel {

// The statements of the certificate windows on the table "cer" of Kovrel's own database: the list of a
// company's records, one record read and saved, deleted, and the certificate's data written after the host
// has read it. Every text goes to the engine as a bound parameter.
class CertificateRecords
{
public:
    explicit CertificateRecords(db::Database& baza) : m_baza(baza) {}

    // The certificate records (token records never) of the company, module and user, in record order, with
    // the columns a list shows: ce_idx, ce_nazwa, ce_ksefmod, ce_rodzaj, ce_nrsercrt, ce_od, ce_do.
    Result<db::Rows> lista(const QString& nip, int modul, int uzytkownik) const;
    // The same columns of one record (no row when it is gone).
    Result<db::Rows> wiersz(int idx) const;

    // The record's values without its files; nothing when there is no such record or it cannot be read.
    std::optional<CertificateRecord> wczytaj(int idx) const;

    // Saves the record (an update when it has an id, else an insert) and, when given, the certificate and key
    // files, all or nothing. Answers the record's id: for a new record the largest id of the table.
    [[nodiscard]] Result<int> zapisz(const CertificateRecord& rekord, const QByteArray& certyfikat,
                                     const QByteArray& klucz);
    [[nodiscard]] Status usun(int idx);
    // Stores what the host read from the record's certificate.
    [[nodiscard]] Status zapiszOdczyt(int idx, const CertificateReading& odczyt);

private:
    db::Database& m_baza;
};

} // namespace kovrel
