#pragma once

#include "data/CertificateEntry.h"

#include <QByteArray>
#include <QString>

namespace kovrel {

class HostRunner;

inline const QString kProblemWpisu = QStringLiteral("UWAGA\rWystąpił problem wpisu do bazy. Proszę ponowić wpis.");
inline const QString kNieOdczytanoCertyfikatu =
    QStringLiteral("UWAGA\rProgram Holmo nie podał numeru seryjnego ani dat ważności certyfikatu: przerwał pracę albo "
                   "nie odczytał certyfikatu lub klucza (na przykład przy złym haśle).\rDane certyfikatu zapisane "
                   "wcześniej pozostały bez zmian.");

// Asks the host to read the certificate of the record (of the runner's store) (operation 5 for authentication, 6 for
// verification) and stores the serial number, the validity dates and the archive mark it reports in the record. The
// record itself is handed over, so that what is stored always describes its own certificate. When the host cannot be
// run the record keeps what it had (the runner has told the user why); so it does, with a warning, when the host ended
// without a complete reading (it broke off, or could not read the certificate); a failed write is warned about.
// Answers false when the host ran but reported no complete reading.
bool aktualizujDatyCertyfikatu(HostRunner& host, int idRekordu, int rodzaj);

// Saves a record with the files picked for it (empty: the stored file stays) and then has its certificate's data
// read. An edit of a stored record whose certificate the host then cannot read (a mistyped password, a key that
// does not open) is undone: the record keeps the password and files it had, as the warning says. Answers the
// record's id, 0 when the save failed (after the warning).
int zapiszCertyfikat(HostRunner& host, const CertificateEntry& wpis, const QByteArray& certyfikat,
                     const QByteArray& klucz);

} // namespace kovrel
