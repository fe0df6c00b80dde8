#include "Store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kovrel::hostsim {

// Run on each open(), hence IF NOT EXISTS throughout: existing rows survive, but a column added
// here does not reach a table that already exists. KsefNumber and nadano in wyslane are nullable
// because a row is inserted before its number is known. Keep the text ASCII, since open() converts
// it as Latin-1.
static const char kIndexSchema[] =
    "CREATE TABLE IF NOT EXISTS licznik (nazwa TEXT PRIMARY KEY, wartosc INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS zakupy (KsefNumber TEXT PRIMARY KEY, plik TEXT NOT NULL, data TEXT NOT NULL,"
    " wystawiono TEXT NOT NULL, sellerNip TEXT NOT NULL, sellerName TEXT NOT NULL, buyerNip TEXT NOT NULL,"
    " buyerName TEXT NOT NULL, netto REAL, vat REAL, brutto REAL, waluta TEXT NOT NULL, numer TEXT NOT NULL,"
    " rodzaj TEXT NOT NULL, kodSystemowy TEXT NOT NULL, wersjaSchemy TEXT NOT NULL, hash TEXT NOT NULL,"
    " linkPath TEXT NOT NULL, nrRefSesji TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS zakupy_nabywca ON zakupy (buyerNip, data);"
    "CREATE TABLE IF NOT EXISTS wyslane (ReferenceNumber TEXT PRIMARY KEY, SessionReferenceNumber TEXT NOT NULL,"
    " plik TEXT NOT NULL, kontekst TEXT NOT NULL, srodowisko INTEGER NOT NULL, sellerNip TEXT NOT NULL,"
    " data TEXT NOT NULL, numer TEXT NOT NULL, kodSystemowy TEXT NOT NULL, hash TEXT NOT NULL,"
    " linkPath TEXT NOT NULL, wyslano TEXT NOT NULL, KsefNumber TEXT, nadano TEXT);"
    "CREATE INDEX IF NOT EXISTS wyslane_numer ON wyslane (KsefNumber);";

Store::Store(const QString& programFolder) : m_folder(QDir(programFolder).filePath(QLatin1String(kFolderName))) {}

QString Store::indexPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("index.sqlite"));
}

// QDir::filePath() returns an absolute argument unchanged, so pass paths relative to the store, as
// the plik columns hold them.
QString Store::absolute(const QString& relativePath) const
{
    return QDir(m_folder).filePath(relativePath);
}

Status Store::open()
{
    if (!QDir().mkpath(m_folder) || !QDir().mkpath(absolute(QStringLiteral("wyslane"))))
        return Status::failure(QStringLiteral("Nie można utworzyć folderu %1").arg(m_folder));
    db::OpenOptions o;
    o.create = true;
    if (auto s = m_index.open(indexPath(), o); !s)
        return s;
    if (auto s = m_index.execScript(QString::fromLatin1(kIndexSchema)); !s)
        return s;
    // Stores made before the duplicate check knew the kind get the column; their rows count as of no kind.
    auto columns = m_index.query(QStringLiteral("SELECT 1 FROM pragma_table_info('wyslane') WHERE name = 'rodzaj'"));
    if (!columns)
        return Status::failure(columns.error());
    if (columns->isEmpty())
        return m_index.exec(QStringLiteral("ALTER TABLE wyslane ADD COLUMN rodzaj TEXT NOT NULL DEFAULT ''"));
    return {};
}

// The counter row holds the next free value. On a fresh store it starts at 1: reserving 5 moves it
// to 6 and answers 6 - 5 = 1, so the caller owns 1 to 5, and a following request for 3 answers 6
// and leaves 9.
Result<quint64> Store::reserveCounter(quint64 count)
{
    const db::Params p{{QStringLiteral("n"), static_cast<qint64>(count)}};
    if (auto s = m_index.exec(QStringLiteral("INSERT INTO licznik (nazwa, wartosc) VALUES ('numer', 1) "
                                             "ON CONFLICT(nazwa) DO NOTHING"));
        !s)
        return Result<quint64>::failure(s.error());
    // Advancing and reading in one statement keeps two callers from getting the same range.
    // RETURNING sees the row after the update, so :n is subtracted again to get the first reserved
    // value.
    auto rows = m_index.query(
        QStringLiteral("UPDATE licznik SET wartosc = wartosc + :n WHERE nazwa = 'numer' RETURNING wartosc - :n"), p);
    if (!rows)
        return Result<quint64>::failure(rows.error());
    if (rows->isEmpty())
        return Result<quint64>::failure(QStringLiteral("Brak licznika numerów"));
    return static_cast<quint64>(rows->value(0, 0).toLongLong());
}

std::optional<Store::Purchase> Store::findPurchase(const QString& ksefNumber)
{
    auto rows = m_index.query(QStringLiteral("SELECT KsefNumber, plik, linkPath FROM zakupy WHERE KsefNumber = :n"),
                              {{QStringLiteral("n"), ksefNumber}});
    // A failed query and an unknown number both come back as nullopt, so the caller cannot tell
    // them apart.
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return Purchase{rows->text(0, QStringLiteral("KsefNumber")), rows->text(0, QStringLiteral("plik")),
                    rows->text(0, QStringLiteral("linkPath"))};
}

std::optional<Store::Sent> Store::findSent(const QString& column, const QString& value)
{
    // `column` is one of two names fixed by the callers below, never outside input.
    auto rows = m_index.query(QStringLiteral("SELECT * FROM wyslane WHERE ") + column + QStringLiteral(" = :v"),
                              {{QStringLiteral("v"), value}});
    if (!rows || rows->isEmpty())
        return std::nullopt;
    auto t = [&](const char* name) { return rows->text(0, QLatin1String(name)); };
    Sent s;
    s.reference = t("ReferenceNumber");
    s.sessionReference = t("SessionReferenceNumber");
    s.file = t("plik");
    s.context = t("kontekst");
    s.environment = rows->value(0, QStringLiteral("srodowisko")).toInt();
    s.sellerNip = t("sellerNip");
    s.issueDate = t("data");
    s.invoiceNumber = t("numer");
    s.kind = t("rodzaj");
    s.formCode = t("kodSystemowy");
    s.hash = t("hash");
    s.linkPath = t("linkPath");
    s.sentAt = t("wyslano");
    s.ksefNumber = t("KsefNumber");
    s.numberedAt = t("nadano");
    return s;
}

std::optional<Store::Sent> Store::findSentByReference(const QString& reference)
{
    return findSent(QStringLiteral("ReferenceNumber"), reference);
}

std::optional<Store::Sent> Store::findSentByKsefNumber(const QString& ksefNumber)
{
    // An empty number marks an invoice that has not been numbered yet, so it cannot identify one.
    if (ksefNumber.isEmpty())
        return std::nullopt;
    return findSent(QStringLiteral("KsefNumber"), ksefNumber);
}

std::optional<Store::Sent> Store::findDuplicate(const QString& sellerNip, const QString& kind, const QString& number,
                                                int environment)
{
    auto rows = m_index.query(QStringLiteral("SELECT ReferenceNumber FROM wyslane WHERE sellerNip = :n AND rodzaj = :k"
                                             " AND numer = :p2 AND srodowisko = :e LIMIT 1"),
                              {{QStringLiteral("n"), sellerNip},
                               {QStringLiteral("k"), kind},
                               {QStringLiteral("p2"), number},
                               {QStringLiteral("e"), environment}});
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return findSentByReference(rows->value(0, 0).toString());
}

Status Store::addSent(Sent& sent, const QByteArray& bytes)
{
    sent.file = QStringLiteral("wyslane/") + sent.reference + QStringLiteral(".xml");
    QSaveFile f(absolute(sent.file));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return Status::failure(QStringLiteral("Nie można zapisać %1: %2").arg(f.fileName(), f.errorString()));
    return m_index.exec(
        QStringLiteral("INSERT INTO wyslane (ReferenceNumber, SessionReferenceNumber, plik, kontekst, srodowisko,"
                       " sellerNip, data, numer, rodzaj, kodSystemowy, hash, linkPath, wyslano)"
                       " VALUES (:r, :s, :f, :k, :e, :n, :d, :p2, :rodzaj, :kod, :h, :l, :w)"),
        {{QStringLiteral("r"), sent.reference},
         {QStringLiteral("s"), sent.sessionReference},
         {QStringLiteral("f"), sent.file},
         {QStringLiteral("k"), sent.context},
         {QStringLiteral("e"), sent.environment},
         {QStringLiteral("n"), sent.sellerNip},
         {QStringLiteral("d"), sent.issueDate},
         {QStringLiteral("p2"), sent.invoiceNumber},
         {QStringLiteral("rodzaj"), sent.kind},
         {QStringLiteral("kod"), sent.formCode},
         {QStringLiteral("h"), sent.hash},
         {QStringLiteral("l"), sent.linkPath},
         {QStringLiteral("w"), sent.sentAt}});
}

Status Store::setKsefNumber(const QString& reference, const QString& ksefNumber, const QString& numberedAt)
{
    // Number and time are set together, so a reader does not see one without the other. An unknown
    // reference changes no row, which SQL does not treat as an error.
    return m_index.exec(
        QStringLiteral("UPDATE wyslane SET KsefNumber = :n, nadano = :t WHERE ReferenceNumber = :r"),
        {{QStringLiteral("n"), ksefNumber}, {QStringLiteral("t"), numberedAt}, {QStringLiteral("r"), reference}});
}

} // namespace kovrel::hostsim
