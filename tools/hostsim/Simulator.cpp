/*
 * Plays the host's side of one call: run() logs and parses the arguments, checks the launch code,
 * applies a configured fault and hands over to one operation. Operations leave their results in
 * the host database or in target files, and the caller has to look there. The exit code tells
 * less: 0 also covers a refused invoice or a missing document, 1 a call that cannot be served and
 * 2 a database or store failure that stops the operation. Sent invoices live in the Store, which
 * links send, fetchKsefNumbers, fetchUpo and fetchInvoice across separate runs.
 */
#include "Simulator.h"

#include "CertificateReader.h"
#include "HolmoDb.h"
#include "InvoiceXml.h"
#include "Kod1Link.h"
#include "KsefNumber.h"
#include "KsefVerification.h"
#include "UpoWriter.h"

#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay functions
#endif
#include <windows.h>
#endif

namespace kovrel::hostsim {

namespace {

QString text(const char* t)
{
    return QString::fromUtf8(t);
}

// Dates with the local offset, as the service writes them into its receipts.
QString isoWithOffset(const QDateTime& t)
{
    // Local time by itself is written without an offset; converting to its own offset first adds
    // one such as +02:00 and leaves the clock time unchanged.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves no
// half file at the path. An empty path counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

// The clock is read once, so the stamps of a run agree with each other even when a fault makes it
// wait.
Simulator::Simulator(const QString& folder) : m_folder(folder), m_now(QDateTime::currentDateTime()) {}

QString Simulator::path(const char* relative) const
{
    return QDir(m_folder).filePath(QString::fromLatin1(relative));
}

// The folder beside the host's data wins over the one named by KOVREL_KSEF_DIR. With neither
// present the answer is empty, which makes KsefVerification skip its schema check.
QString Simulator::schemaFolder() const
{
    const QString own = path("schematy/FA");
    if (QFileInfo(own).isDir())
        return own;
    const QString official = qEnvironmentVariable("KOVREL_KSEF_DIR");
    if (!official.isEmpty() && QFileInfo(official + QStringLiteral("/schemas/FA")).isDir())
        return official + QStringLiteral("/schemas/FA");
    return {};
}

void Simulator::note(const QString& t) const
{
    std::fprintf(stderr, "holmo: %s\n", t.toLocal8Bit().constData());
}

// A write of the host that fails is only noted: Kovrel then misses the result, as with the real host.
void Simulator::noteFailure(const Status& s) const
{
    if (!s)
        note(s.error());
}

int Simulator::run(const QStringList& args)
{
    // Logged before parsing, so calls that are turned away below are recorded too.
    appendLog(m_folder, args);
    HostCall call;
    if (!HostCall::parse(args, call)) {
        note(QStringLiteral("nieprawidłowe wywołanie"));
        return 1;
    }
    auto settings = Settings::wczytaj(path(Settings::kNazwaPliku));
    if (!settings || call.launchCode != settings->kodUruchomienia) {
        note(QStringLiteral("nieprawidłowy kod uruchomienia"));
        return 1;
    }

    Fault fault = Fault::current(m_folder);
    // With atRun above 0 the fault is dropped unless actsOn accepts the logged run count;
    // otherwise it stays in force for this run.
    if (fault.atRun > 0 && !fault.actsOn(loggedRuns(m_folder)))
        fault = {};
    switch (fault.kind) {
    // Ends with success before any work, so the caller finds no result behind the code 0.
    case Fault::Exit:
        return 0;
    case Fault::Crash:
#ifdef Q_OS_WIN
        // abort() ends a Windows process with exit code 3, which looks like an orderly exit; a crash ends it with
        // an exception's status (and shows no dialog box doing so).
        TerminateProcess(GetCurrentProcess(), 0xC0000409); // STATUS_STACK_BUFFER_OVERRUN, as a failed check ends
#endif
        std::abort();
    case Fault::Sleep:
        // A negative amount becomes 0; cast to unsigned it would turn into a huge wait. The amount
        // is in seconds here and in milliseconds for Lock. The operation still runs afterwards.
        QThread::sleep(static_cast<unsigned long>(qMax(0, fault.amount)));
        break;
    case Fault::RefuseSend:
        // The refusal flags do not end the run; send and fetchInvoice answer them in their own
        // way.
        m_refuseSend = true;
        break;
    case Fault::RefuseFetch:
        m_refuseFetch = true;
        break;
    case Fault::Lock: {
        db::Database lock;
        // The exclusive transaction keeps other connections from writing to the host database for
        // the given time. It is over before this run's own operation opens that database.
        if (holmodb::open(lock, path(kHolmoDb)) && lock.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
            QThread::msleep(static_cast<unsigned long>(qMax(0, fault.amount)));
            noteFailure(lock.exec(QStringLiteral("COMMIT")));
        }
        break;
    }
    case Fault::None:
        break;
    }

    switch (call.operation) {
    case protocol::OperacjaListaZakupow:
        return purchaseListOperation(call);
    case protocol::OperacjaAkcja:
        return actionOperation(call);
    case protocol::OperacjaDatyCertyfikatu:
    case protocol::OperacjaDatyCertyfikatuWeryfikacji:
        return certificateOperation(call);
    default:
        note(QStringLiteral("nieznana operacja %1").arg(call.operation));
        return 1;
    }
}

int Simulator::purchaseListOperation(const HostCall& call)
{
    QDate from, to;
    {
        db::Database own;
        if (auto s = openOwnDatabase(own, path(kOwnDb), path(Settings::kNazwaPliku)); !s) {
            note(s.error());
            return 2;
        }
        const QString format = QStringLiteral("dd/MM/yyyy");
        from = QDate::fromString(holmodb::option(own, protocol::klucz::ksefOd), format);
        to = QDate::fromString(holmodb::option(own, protocol::klucz::ksefDo), format);
    }
    Store store(m_folder);
    if (auto s = store.open(); !s) {
        note(s.error());
        return 2;
    }
    db::Database holmo;
    if (auto s = holmodb::open(holmo, path(kHolmoDb)); !s) {
        note(s.error());
        return 2;
    }
    // Attaching the store's index lets one INSERT copy rows straight from it into the host's
    // table.
    if (auto s = holmo.exec(QStringLiteral("ATTACH DATABASE :p AS ksef"), {{QStringLiteral("p"), store.indexPath()}});
        !s) {
        note(s.error());
        return 2;
    }
    // A date that does not read leaves that end of the range open. Rows already in the table stay as they are:
    // Kovrel keeps its take-over and rejection marks in them.
    const db::Params params{
        {QStringLiteral("klucz"), call.nipKey},
        {QStringLiteral("nip"), call.nip()},
        {QStringLiteral("od"), from.isValid() ? from.toString(Qt::ISODate) : QStringLiteral("0000-00-00")},
        {QStringLiteral("dd"), to.isValid() ? to.toString(Qt::ISODate) : QStringLiteral("9999-99-99")},
        {QStringLiteral("host"), qrHost(call.environment)},
        {QStringLiteral("env"), call.environment},
    };
    noteFailure(holmo.begin());
    // Rows are matched by call.nip() but stored under call.nipKey. Dates are compared as ISO text,
    // both ends included. NOT EXISTS leaves out numbers the table already has, so repeating the
    // call adds nothing twice.
    auto s = holmo.exec(
        QStringLiteral(
            "INSERT INTO faktury (KsefNumber, NrRefSesji, IssueDate, InvoicingDate, AcquisitionDate, SellerName,"
            " SellerNIP, BuyerIdentifierType, BuyerIdentifierValue, BuyerName, NetAmount, VatAmount, GrossAmount,"
            " Currency, SchemaVersion, SystemCode, InvoiceHash, InvoiceNumber, InvoiceType, InvoicingMode,"
            " FakturaMod, linkwer, ksefmode)"
            " SELECT z.KsefNumber, z.nrRefSesji, z.wystawiono, z.wystawiono, z.wystawiono, z.sellerName,"
            " z.sellerNip, 'Nip', :klucz, z.buyerName, z.netto, z.vat, z.brutto,"
            " z.waluta, z.wersjaSchemy, z.kodSystemowy, z.hash, z.numer, z.rodzaj, 'Online',"
            " 1, :host || z.linkPath, :env"
            " FROM ksef.zakupy z"
            " WHERE z.buyerNip = :nip AND z.data >= :od AND z.data <= :dd"
            " AND NOT EXISTS (SELECT 1 FROM faktury f WHERE f.KsefNumber = z.KsefNumber)"),
        params);
    if (!s) {
        holmo.rollback();
        note(s.error());
        return 2;
    }
    const int added = holmo.changes();
    noteFailure(holmo.commit());
    // SQLite does not detach a database inside a transaction, so this follows the commit.
    noteFailure(holmo.exec(QStringLiteral("DETACH DATABASE ksef")));
    note(QStringLiteral("operacja 1: dodano %1 faktur").arg(added));
    return 0;
}

int Simulator::actionOperation(const HostCall& call)
{
    db::Database holmo;
    if (auto s = holmodb::open(holmo, path(kHolmoDb)); !s) {
        note(s.error());
        return 2;
    }
    // The action is named by an option row, not by the arguments; the file names and numbers it
    // needs come from option rows too.
    const QString zrob = holmodb::option(holmo, protocol::klucz::zrob);
    if (zrob == protocol::zrob::wyslijfvdoksef)
        return send(call, holmo);
    if (zrob == protocol::zrob::pobierznryksefwysl)
        return fetchKsefNumbers(call, holmo);
    if (zrob == protocol::zrob::pobierzupoxml)
        return fetchUpo(call, holmo);
    if (zrob == protocol::zrob::pobierzfvxml)
        return fetchInvoice(call, holmo);
    note(QStringLiteral("nieznane działanie \"%1\"").arg(zrob));
    return 1;
}

// Checks the file, stores it and marks its row in the register as sent. No KSeF number is given
// yet; fetchKsefNumbers assigns it in a later call.
int Simulator::send(const HostCall& call, db::Database& holmo)
{
    const QString file = holmodb::option(holmo, protocol::klucz::fnwyslijfvxml);
    // Kovrel writes the path in its platform's form; the register holds the bare name.
    const QString name = file.mid(qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\'))) + 1);
    // An empty ReferenceNumber marks a row not yet sent. If one file name is registered more than
    // once, the lowest rowid goes first.
    auto rows = holmo.query(QStringLiteral("SELECT rowid FROM fakturywysyl WHERE InvoiceFN = :fn AND "
                                           "ReferenceNumber = '' ORDER BY rowid LIMIT 1"),
                            {{QStringLiteral("fn"), name}});
    if (!rows || rows->isEmpty()) {
        note(QStringLiteral("brak faktury \"%1\" w rejestrze").arg(name));
        return 1;
    }
    const qint64 rowid = rows->value(0, 0).toLongLong();
    // A refusal is an answer, not a failure: the reason goes into opis and the exit code is 0.
    // ReferenceNumber stays empty, so the same row can be sent again.
    auto refuse = [&](const QString& opis) {
        noteFailure(holmo.exec(QStringLiteral("UPDATE fakturywysyl SET opis = :o WHERE rowid = :id"),
                               {{QStringLiteral("o"), opis}, {QStringLiteral("id"), rowid}}));
        note(opis);
        return 0;
    };
    if (m_refuseSend)
        return refuse(text(odpowiedzi::kSesja));
    const auto bytes = readFile(file);
    if (!bytes)
        return refuse(text(odpowiedzi::kPlik) + QStringLiteral(" Nie można odczytać pliku %1.").arg(name));
    const InvoiceFacts facts = readInvoice(*bytes);
    const QString semantics = text(odpowiedzi::kSemantyka);
    if (auto r = KsefVerification(call.environment, m_now.date(), schemaFolder()).refusal(*bytes, facts))
        return refuse(*r);
    if (!facts.wellFormed)
        return refuse(semantics + QStringLiteral(" Dokument nie jest poprawnym dokumentem XML: %1 (wiersz %2).")
                                      .arg(facts.error)
                                      .arg(facts.errorLine));
    if (facts.root != u"Faktura")
        return refuse(semantics +
                      QStringLiteral(" Element główny dokumentu to %1, oczekiwano Faktura.").arg(facts.root));
    if (facts.sellerNip.isEmpty())
        return refuse(semantics + QStringLiteral(" Brak NIP sprzedawcy (Podmiot1)."));
    // KsefVerification lets an unreadable date through, but the record and the link path built
    // below need a valid one.
    if (!facts.issueDate.isValid())
        return refuse(semantics + QStringLiteral(" Nieprawidłowa data wystawienia (P_1)."));
    if (facts.sellerNip != call.nip())
        return refuse(
            text(odpowiedzi::kUprawnienia) +
            QStringLiteral(" NIP sprzedawcy %1 nie odpowiada kontekstowi %2.").arg(facts.sellerNip, call.nip()));

    Store store(m_folder);
    if (auto s = store.open(); !s) {
        note(s.error());
        return 2;
    }
    // The lookup covers seller, kind and number within the environment of the call. The message
    // names the KSeF number of the earlier invoice, or its reference while it has none.
    if (auto d = store.findDuplicate(facts.sellerNip, facts.rodzaj, facts.p2, call.environment))
        return refuse(
            text(odpowiedzi::kDuplikat) +
            QStringLiteral(" Faktura o tym samym NIP sprzedawcy, rodzaju i numerze została już przyjęta (%1).")
                .arg(d->ksefNumber.isEmpty() ? d->reference : d->ksefNumber));
    Store::Sent sent;
    sent.reference = referenceNumber(m_now.date(), QStringLiteral("EE"));
    sent.sessionReference = referenceNumber(m_now.date(), QStringLiteral("SO"));
    sent.context = call.nipKey;
    sent.environment = call.environment;
    sent.sellerNip = facts.sellerNip;
    sent.issueDate = facts.issueDate.toString(Qt::ISODate);
    sent.invoiceNumber = facts.p2;
    sent.kind = facts.rodzaj;
    sent.formCode = facts.kodSystemowy.isEmpty() ? QStringLiteral("FA (3)") : facts.kodSystemowy;
    // Hash, link and stored copy come from the same bytes in memory, so a later change to the file
    // on disk cannot make them differ.
    sent.hash = sha256Base64(*bytes);
    sent.linkPath = kod1Path(facts.sellerNip, facts.issueDate, *bytes);
    sent.sentAt = isoWithOffset(m_now);
    // The store comes before the register, so a reference written there stands for an invoice that
    // has been stored.
    if (auto s = store.addSent(sent, *bytes); !s) {
        note(s.error());
        return 2;
    }
    // The filled ReferenceNumber takes the row out of send's query and into that of
    // fetchKsefNumbers; opis loses the text of an earlier refusal.
    auto s = holmo.exec(QStringLiteral("UPDATE fakturywysyl SET ReferenceNumber = :r, SessionReferenceNumber = :s,"
                                       " datawysl = :d, InvoicingMode = 'Online', opis = NULL WHERE rowid = :id"),
                        {{QStringLiteral("r"), sent.reference},
                         {QStringLiteral("s"), sent.sessionReference},
                         {QStringLiteral("d"), m_now.date().toString(Qt::ISODate)},
                         {QStringLiteral("id"), rowid}});
    if (!s) {
        note(s.error());
        return 2;
    }
    return 0;
}

// Works through the sent rows that have no KSeF number, whichever company they belong to, as the
// call's own data is not used.
int Simulator::fetchKsefNumbers(const HostCall&, db::Database& holmo)
{
    auto rows = holmo.query(QStringLiteral("SELECT rowid, ReferenceNumber FROM fakturywysyl WHERE ReferenceNumber <> ''"
                                           " AND (KsefNumber IS NULL OR KsefNumber = '')"));
    if (!rows) {
        note(rows.error());
        return 2;
    }
    if (rows->isEmpty())
        return 0;
    Store store(m_folder);
    if (auto s = store.open(); !s) {
        note(s.error());
        return 2;
    }
    noteFailure(holmo.begin());
    for (int r = 0; r < rows->rowCount(); ++r) {
        const qint64 rowid = rows->value(r, 0).toLongLong();
        const QString reference = rows->value(r, 1).toString();
        auto sent = store.findSentByReference(reference);
        // An unknown reference gets a message but still has no number, so the next call asks for
        // it again.
        if (!sent) {
            noteFailure(
                holmo.exec(QStringLiteral("UPDATE fakturywysyl SET opis = :o WHERE rowid = :id"),
                           {{QStringLiteral("o"), text(odpowiedzi::kBrakFaktury)}, {QStringLiteral("id"), rowid}}));
            continue;
        }
        // A number already in the store is used again, so an invoice keeps its number even if an
        // earlier run failed to write it into the register.
        if (sent->ksefNumber.isEmpty()) {
            auto counter = store.reserveCounter(1);
            if (!counter) {
                note(counter.error());
                continue;
            }
            // The first ten characters of sentAt are the date, so an invoice numbered days later
            // still carries the day it was sent. Today steps in if that text is no date.
            QDate accepted = QDate::fromString(sent->sentAt.left(10), Qt::ISODate);
            if (!accepted.isValid())
                accepted = m_now.date();
            sent->ksefNumber = ksefNumber(sent->sellerNip, accepted, technicalPart(counter.value()));
            sent->numberedAt = isoWithOffset(m_now);
            // Stored before the register is updated; a number that could not be kept is not shown
            // to the host.
            if (auto s = store.setKsefNumber(sent->reference, sent->ksefNumber, sent->numberedAt); !s) {
                note(s.error());
                continue;
            }
        }
        // The link uses the environment the invoice was sent to, which may differ from that of
        // this call.
        noteFailure(
            holmo.exec(QStringLiteral("UPDATE fakturywysyl SET KsefNumber = :n, InvoiceLinkWer = :l, opis = NULL"
                                      " WHERE rowid = :id"),
                       {{QStringLiteral("n"), sent->ksefNumber},
                        {QStringLiteral("l"), QString(qrHost(sent->environment) + sent->linkPath)},
                        {QStringLiteral("id"), rowid}}));
    }
    if (auto s = holmo.commit(); !s) {
        note(s.error());
        return 2;
    }
    return 0;
}

int Simulator::fetchUpo(const HostCall&, db::Database& holmo)
{
    const QString number = holmodb::option(holmo, protocol::klucz::pobierzupoxml);
    const QString session = holmodb::option(holmo, protocol::klucz::pobierzupoxmlsesja);
    const QString target = holmodb::option(holmo, protocol::klucz::fnpobierzupofvxml);
    QString result;
    Store store(m_folder);
    // An unknown number and a session that does not match share the last branch. An empty session
    // option matches whatever session the invoice has.
    if (auto s = store.open(); !s)
        note(s.error());
    else if (auto sent = store.findSentByKsefNumber(number);
             sent && (session.isEmpty() || session == sent->sessionReference)) {
        UpoData upo;
        upo.sessionReference = sent->sessionReference;
        upo.contextId = sent->context;
        // Computed from context and session alone, so fetching the receipt again gives the same
        // digest.
        upo.authDigest = sha256Base64((sent->context + QLatin1Char('|') + sent->sessionReference).toUtf8());
        upo.logicalStructure = logicalStructureName(sent->formCode);
        upo.formCode = sent->formCode;
        upo.sellerNip = sent->sellerNip;
        upo.ksefNumber = sent->ksefNumber;
        upo.invoiceNumber = sent->invoiceNumber;
        upo.issueDate = sent->issueDate;
        upo.sentAt = sent->sentAt;
        upo.numberedAt = sent->numberedAt;
        upo.documentDigest = sent->hash;
        if (writeFile(target, upoXml(upo))) {
            result = target;
            noteFailure(holmo.exec(QStringLiteral("UPDATE fakturywysyl SET jestupo = 1 WHERE KsefNumber = :n"),
                                   {{QStringLiteral("n"), number}}));
        } else {
            note(QStringLiteral("nie można zapisać UPO do \"%1\"").arg(target));
        }
    } else {
        note(QStringLiteral("brak UPO dla numeru \"%1\"").arg(number));
    }
    // Written on failure too, as an empty text, so a path from an earlier call is not taken for
    // the answer to this one.
    noteFailure(holmodb::setOption(holmo, protocol::klucz::pobraneupofvxml, result));
    return 0;
}

// Looks among the purchases first, then among the sent invoices. A refusal, an unknown number and
// a failed copy leave both answer options empty.
int Simulator::fetchInvoice(const HostCall& call, db::Database& holmo)
{
    const QString number = holmodb::option(holmo, protocol::klucz::pobierzfvxml);
    const QString target = holmodb::option(holmo, protocol::klucz::fnpobierzfvxml);
    QString file, link;
    Store store(m_folder);
    // With a refusal the store is not opened and file stays empty, which leads to the empty
    // answers at the end.
    if (m_refuseFetch) {
        note(QStringLiteral("usługa odmówiła wydania faktury \"%1\"").arg(number));
    } else if (auto s = store.open(); !s) {
        note(s.error());
    } else if (auto p = store.findPurchase(number)) {
        file = p->file;
        link = p->linkPath;
    } else if (auto sent = store.findSentByKsefNumber(number)) {
        file = sent->file;
        link = sent->linkPath;
    }
    QString written, writtenLink;
    if (file.isEmpty()) {
        if (!m_refuseFetch)
            note(QStringLiteral("brak faktury o numerze \"%1\"").arg(number));
    } else if (const auto bytes = readFile(store.absolute(file)); bytes && writeFile(target, *bytes)) {
        // The link is answered only together with a written file. Its host follows the environment
        // of this call, unlike in fetchKsefNumbers.
        written = target;
        writtenLink = qrHost(call.environment) + link;
    } else {
        note(QStringLiteral("nie można zapisać faktury do \"%1\"").arg(target));
    }
    noteFailure(holmodb::setOption(holmo, protocol::klucz::pobranafvxml, written));
    noteFailure(holmodb::setOption(holmo, protocol::klucz::pobranafvlinlwer, writtenLink));
    return 0;
}

int Simulator::certificateOperation(const HostCall& call)
{
    // Operation 6 works on table cw, the other certificate operation on c; passwordCandidates gets
    // the same choice.
    const bool verification = call.operation == 6;
    // The table name is one of two fixed names.
    const QString table = verification ? QStringLiteral("cw") : QStringLiteral("c");
    db::Database holmo;
    if (auto s = holmodb::open(holmo, path(kHolmoDb)); !s) {
        note(s.error());
        return 2;
    }
    // A table name cannot be a bound parameter, hence the joined text; the values are bound.
    auto rows = holmo.query(QStringLiteral("SELECT rowid, cr, pk FROM ") + table +
                                QStringLiteral(" WHERE mod = :m AND nip = :n AND prg = :p AND us = :u"),
                            db::Params{{QStringLiteral("m"), call.environment},
                                       {QStringLiteral("n"), call.nipKey},
                                       {QStringLiteral("p"), call.module},
                                       {QStringLiteral("u"), call.user}});
    if (!rows) {
        note(rows.error());
        return 2;
    }
    if (rows->isEmpty())
        note(QStringLiteral("brak certyfikatu w tabeli %1").arg(table));
    for (int r = 0; r < rows->rowCount(); ++r) {
        const qint64 rowid = rows->value(r, 0).toLongLong();
        auto data = readCertificate(rows->value(r, 1).toByteArray(), rows->value(r, 2).toByteArray(),
                                    call.passwordCandidates(verification), m_now);
        db::Params p{{QStringLiteral("id"), rowid}};
        if (data) {
            p.emplace_back(QStringLiteral("nr"), data->serial);
            p.emplace_back(QStringLiteral("od"), data->notBefore.toString(Qt::ISODate));
            p.emplace_back(QStringLiteral("dd"), data->notAfter.toString(Qt::ISODate));
            p.emplace_back(QStringLiteral("a"), data->expired ? 1 : 0);
        } else {
            note(data.error());
            // An unreadable certificate gets nulls in the four columns, so dates from an earlier
            // reading do not remain.
            for (const char* k : {"nr", "od", "dd", "a"})
                p.emplace_back(QString::fromLatin1(k), QVariant());
        }
        auto s = holmo.exec(QStringLiteral("UPDATE ") + table +
                                QStringLiteral(" SET crnr = :nr, crod = :od, crdo = :dd, arch = :a WHERE rowid = :id"),
                            p);
        if (!s)
            note(s.error());
    }
    return 0;
}

} // namespace kovrel::hostsim
