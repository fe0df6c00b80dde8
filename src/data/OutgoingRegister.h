#pragma once

#include "Query.h"
#include "RegisterRow.h"
#include "SendState.h"
#include "Sqlite.h"
#include "app/Result.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace kovrel {

// The register of outgoing invoices, the host's table "fakturywysyl": the intake of the invoice files the host
// handed over, the register's rows, and the two lists the window shows. A row waits to be sent while its
// reference number is empty and counts as sent once the host has written one.
class OutgoingRegister
{
public:
    explicit OutgoingRegister(db::Database& holmo);

    static const QString kSqlDoWysylania;
    static const QString kSqlWyslane;

    // Reads both lists again (newest document first).
    [[nodiscard]] Status otworzListy();
    Query& listaDoWysylania() { return m_doWysylania; }
    Query& listaWyslanych() { return m_wyslane; }
    void zamknijListy();

    [[nodiscard]] Status dodajDoRejestru(const RegisterRow& w);
    [[nodiscard]] Status usunZRejestru(const QString& nazwaPliku);
    // Any version of the same document: the rows whose file name starts with those 25 characters (a LIKE pattern).
    [[nodiscard]] Status usunWersjeZRejestru(const QString& prefiks25);

    // Intake, first step: the unsent rows whose file is no longer in the handed-over folder are deleted.
    [[nodiscard]] Status usunBrakujace(const QString& folderPrzekazane);
    // Intake, second step: every file the list names ("fv" elements) that lies in the handed-over folder gets its
    // row, replacing any earlier version of the same document; an empty entry ends the list. Answers the names
    // that could not be registered (a name without the document's digits, a file that cannot be read); fails when
    // the rows could not be kept at all. A file the host refused (odrzucone: its name and the fingerprint of the
    // bytes refused, RefusedInvoices) that is listed again unchanged, for the same environment, keeps the host's
    // reason ("opis") in its new row: the host would refuse it for the same reason.
    [[nodiscard]] Result<QStringList> przyjmijFaktury(const QString& kseffv, const QString& folderPrzekazane,
                                                      int srodowisko, const QHash<QString, QByteArray>& odrzucone = {});
    // The unsent rows that carry a reason of the host, by file name.
    [[nodiscard]] Result<QSet<QString>> odrzuconeWRejestrze() const;

    // The rows KSeF has (a reference or a KSeF number), for the duplicate check: InvoiceFN, KsefNumber,
    // ReferenceNumber, nrfakt.
    [[nodiscard]] Result<db::Rows> wyslaneDoKontroli();

    // The row of the invoice file (an accepted one first, should there be two); jest is false when there is none or
    // the register cannot be read.
    SendState stanWysylki(const QString& nazwaPliku) const;

    // The name of a sent invoice's file in the sent folder: its file name, "." and its KSeF number, or the plain
    // file name while the number is not known (as Windows names it).
    static QString nazwaPlikuWyslanego(const QString& nazwaPliku, const QString& nrKsef);
    // The sent invoice's file in the sent folder: under nazwaPlikuWyslanego, or under the plain file name when the
    // file moved before the KSeF number was known; empty when neither is there or the name would lead out of the
    // folder.
    static QString plikWyslany(const QString& folderWyslane, const QString& nazwaPliku, const QString& nrKsef);
    // Where a sent invoice's file is: in the sent folder (plikWyslany), or still in the handed-over folder when its
    // move failed (no sent folder then, or a file of that name already there); empty when in neither.
    static QString plikFakturyWyslanej(const QString& folderWyslane, const QString& folderPrzekazane,
                                       const QString& nazwaPliku, const QString& nrKsef);
    // The name of an invoice's UPO in the UPO folder: file name, ".", KSeF number, ".upo".
    static QString nazwaPlikuUpo(const QString& nazwaPliku, const QString& nrKsef);

    // After a send: the files of the accepted invoices (a reference number) that still lie in the handed-over
    // folder move to the sent folder under nazwaPlikuWyslanego, also those accepted in an earlier batch. A file
    // is never lost: the source goes only once its copy is complete, a file already at the target is not
    // overwritten, and a missing sent folder leaves every file where it is. The preview PDF made beside a moved
    // file in the handed-over folder is deleted. Answers how many files moved; fails only when the register cannot
    // be read.
    [[nodiscard]] Result<int> przeniesWyslane(const QString& folderPrzekazane, const QString& folderWyslane);

private:
    // The host's reason in the unsent row of the file for the environment; empty when there is none.
    QString powodOdmowy(const QString& nazwaPliku, int srodowisko) const;

    db::Database& m_holmo;
    Query m_doWysylania;
    Query m_wyslane;
};

} // namespace kovrel
