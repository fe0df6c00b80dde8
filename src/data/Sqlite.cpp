/*
 * Wraps the SQLite C API so that the whole result of a query ends up in memory. A call prepares
 * its statement, binds parameters by name, steps to the end and answers a failure as text. Results
 * go into Rows, where texts and blobs lie in one byte buffer and cells refer to them by offset, so
 * they outlive the statement. Opening has a fixed order: the cipher is configured, the key is
 * given, and a first read shows whether both fit the file.
 */
#include "Sqlite.h"

#include <sqlite3.h>

#include <QHashFunctions>

#include <cstring>
#include <string>

namespace kovrel::db {

namespace {

// What a value given as a parameter or put in rows becomes in the engine: any other type is kept as its text.
Cell::Type typWartosci(const QVariant& v)
{
    // Only an invalid variant becomes NULL. A null QString is still a valid variant, so it is kept
    // as empty text.
    if (!v.isValid())
        return Cell::Null;
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return Cell::Blob;
    case QMetaType::Double:
    case QMetaType::Float:
        return Cell::Real;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Cell::Integer;
    default:
        return Cell::Text;
    }
}

} // namespace

int Rows::column(const QString& name) const
{
    // When a join gives two columns the same name, the first one is found.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Rows::value(int row, const QString& name) const
{
    const int c = column(name);
    // An unknown column or a row out of range gives an invalid variant, which looks the same to
    // the caller as a NULL cell.
    if (c < 0 || row < 0 || row >= rowCount())
        return {};
    return value(row, c);
}

QVariant Rows::value(const Cell& c) const
{
    switch (c.type) {
    case Cell::Integer:
        return QVariant(c.integer);
    case Cell::Real:
        return QVariant(c.real);
    case Cell::Text:
        if (c.size == 0)
            return QVariant(QStringLiteral("")); // empty text, never mistaken for NULL
        return QVariant(QString::fromUtf8(m_bytes.data() + c.offset, c.size));
    case Cell::Blob:
        return QVariant(c.size ? QByteArray(m_bytes.data() + c.offset, c.size) : QByteArray());
    case Cell::Null:
        break;
    }
    return {};
}

void Rows::clear()
{
    m_columns.clear();
    m_types.clear();
    m_cells.clear();
    m_bytes.clear();
    m_order.clear();
}

void Rows::setColumns(QStringList names, QStringList types)
{
    m_columns = std::move(names);
    m_types = std::move(types);
}

Cell Rows::storeBytes(const char* p, qsizetype size, Cell::Type type, bool likeAbove)
{
    Cell c;
    c.type = type;
    c.size = static_cast<quint32>(size);
    // Lists repeat many values row after row (the buyer, the currency, the schema...): such a text is kept once.
    if (likeAbove && m_cells.size() >= width() && width() > 0) {
        // The new cell is not in m_cells yet, so the cell width() back from the end is the same
        // column one row up. With 3 columns and 7 cells stored, the next is row 2, column 1, and
        // index 4 is row 1, column 1. This holds only while cells are appended row by row, in
        // column order.
        const Cell& above = m_cells[m_cells.size() - width()];
        if (above.type == type && above.size == c.size &&
            (size == 0 || std::memcmp(m_bytes.data() + above.offset, p, static_cast<size_t>(size)) == 0)) {
            c.offset = above.offset;
            return c;
        }
    }
    // An offset is kept and not a pointer, because the buffer may move as it grows.
    c.offset = m_bytes.size();
    m_bytes.append(p, static_cast<size_t>(size));
    return c;
}

Cell Rows::toCell(const QVariant& v)
{
    Cell c;
    c.type = typWartosci(v);
    switch (c.type) {
    case Cell::Null:
        break;
    case Cell::Integer:
        c.integer = v.toLongLong();
        break;
    case Cell::Real:
        c.real = v.toDouble();
        break;
    case Cell::Blob: {
        const QByteArray b = v.toByteArray();
        return store(b.constData(), b.size(), Cell::Blob);
    }
    case Cell::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        return store(utf8.constData(), utf8.size(), Cell::Text);
    }
    }
    return c;
}

void Rows::append(const QVariant& v)
{
    m_cells.push_back(toCell(v));
}

void Rows::setValue(int row, int col, const QVariant& v)
{
    // The new bytes are stored apart from the old ones, which are not overwritten: other cells may
    // share their offset.
    setCell(row, col, toCell(v));
}

void Rows::append(const Rows& other)
{
    // Both sizes are taken before anything is appended: they mark the first new cell and the shift
    // of its bytes. With 100 bytes already here, a text at offset 5 in the other rows moves to
    // 105. Numbers and NULLs have no offset to shift. Column names and the order of the other rows
    // are not taken over, so both sides must have the same columns.
    const size_t start = m_cells.size();
    const quint64 przesuniecie = m_bytes.size();
    m_cells.append(other.m_cells.data(), other.m_cells.size());
    m_bytes.append(other.m_bytes.data(), other.m_bytes.size());
    for (size_t i = start; i < m_cells.size(); ++i)
        if (m_cells[i].type >= Cell::Text)
            m_cells[i].offset += przesuniecie;
}

void Rows::setOrder(std::vector<int> order)
{
    m_order = std::move(order);
}

namespace {

// The mask reduces an extended code to its primary one: SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
// which is SQLITE_BUSY.
QString errorText(sqlite3* db, int rc)
{
    // The one failure a user can do something about: the other program holds the file past the wait.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return QStringLiteral("baza jest zajęta przez inny program (na przykład przez Holmo); spróbuj ponownie za "
                              "chwilę");
    // This text belongs to the latest call on the connection, so it has to be fetched before
    // another call is made or the handle is closed.
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// A prepared statement that finalizes itself.
class Stmt
{
public:
    // Finalizing a null statement does nothing, so this also suits a prepare that failed or an
    // empty statement.
    ~Stmt() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* m_stmt = nullptr;
};

Status bindAll(sqlite3* db, sqlite3_stmt* stmt, const Params& params)
{
    // A name may come without its prefix: "nip" is looked up as ":nip". A name the statement does
    // not have is a failure, while a parameter of the statement that is not given here stays NULL.
    for (const auto& [name, value] : params) {
        QByteArray key = name.toUtf8();
        if (!key.startsWith(':') && !key.startsWith('@') && !key.startsWith('$'))
            key.prepend(':');
        const int idx = sqlite3_bind_parameter_index(stmt, key.constData());
        if (idx == 0)
            return Status::failure(QStringLiteral("Nieznany parametr %1").arg(name));
        int rc = SQLITE_OK;
        switch (typWartosci(value)) {
        case Cell::Null:
            rc = sqlite3_bind_null(stmt, idx);
            break;
        case Cell::Integer:
            rc = sqlite3_bind_int64(stmt, idx, value.toLongLong());
            break;
        case Cell::Real:
            rc = sqlite3_bind_double(stmt, idx, value.toDouble());
            break;
        case Cell::Blob: {
            const QByteArray b = value.toByteArray();
            // A null pointer would bind NULL, so an empty blob gets a pointer to an empty string.
            // SQLITE_TRANSIENT makes the engine copy the bytes, as the local array is gone before
            // the statement runs.
            rc = sqlite3_bind_blob64(stmt, idx, b.isEmpty() ? "" : b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case Cell::Text: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, idx, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            return Status::failure(errorText(db, rc));
    }
    return {};
}

void appendColumn(Rows& rows, sqlite3_stmt* stmt, int i)
{
    if (sqlite3_column_type(stmt, i) == SQLITE_TEXT) {
        // The text is fetched before its size, so that the size counts the bytes of the UTF-8
        // form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        rows.appendText(p, sqlite3_column_bytes(stmt, i));
    } else {
        rows.appendCell(columnCell(rows, stmt, i));
    }
}

} // namespace

Cell columnCell(Rows& rows, sqlite3_stmt* stmt, int i)
{
    Cell c;
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        c.type = Cell::Integer;
        c.integer = sqlite3_column_int64(stmt, i);
        break;
    case SQLITE_FLOAT:
        c.type = Cell::Real;
        c.real = sqlite3_column_double(stmt, i);
        break;
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return rows.store(p, sqlite3_column_bytes(stmt, i), Cell::Text);
    }
    case SQLITE_BLOB: {
        // The engine's pointer is valid only until the next step, so the bytes are copied into the
        // rows. For a zero-length blob it is null, and storeBytes compares no bytes when the size
        // is 0.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return rows.store(p, sqlite3_column_bytes(stmt, i), Cell::Blob);
    }
    default:
        break;
    }
    return c;
}

Status configureCipher(sqlite3* db)
{
    // Has to run before the key is given, because the key is derived by the scheme chosen here.
    const int cipher = sqlite3mc_cipher_index("sqlcipher");
    if (cipher < 0 || sqlite3mc_config(db, "cipher", cipher) < 0)
        return Status::failure(QStringLiteral("Szyfr SQLCipher jest niedostępny"));
    // Version 4 of the SQLCipher scheme: AES-256-CBC, PBKDF2-HMAC-SHA512, HMAC-SHA512, 4096-byte pages.
    if (sqlite3mc_config_cipher(db, "sqlcipher", "legacy", 4) < 0)
        return Status::failure(QStringLiteral("Nie można ustawić schematu SQLCipher 4"));
    return {};
}

QString engineVersion()
{
    return QStringLiteral("SQLite %1, %2")
        .arg(QString::fromLatin1(sqlite3_libversion()), QString::fromLatin1(SQLITE3MC_VERSION_STRING));
}

Database::~Database()
{
    close();
}

Database::Database(Database&& other) noexcept : m_db(other.m_db), m_path(std::move(other.m_path))
{
    // The source gives up the handle, otherwise both destructors would close it.
    other.m_db = nullptr;
}

Database& Database::operator=(Database&& other) noexcept
{
    // Without this test, assigning an object to itself would close the connection it is meant to
    // keep.
    if (this != &other) {
        close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        other.m_db = nullptr;
    }
    return *this;
}

Status Database::open(const QString& path, const OpenOptions& options)
{
    // An earlier connection is closed first, so a failed open leaves the object closed and not on
    // the old file.
    close();
    // A connection is only ever used by the thread that opened it: no per-call locking.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    if (options.create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The engine usually hands out a handle even when opening fails. It supplies the message
        // and must then be closed.
        QString e = errorText(db, rc);
        sqlite3_close_v2(db);
        return Status::failure(QStringLiteral("Nie można otworzyć bazy \"%1\": %2").arg(path, e));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    if (auto s = configureCipher(db); !s) {
        sqlite3_close_v2(db);
        return s;
    }
    // Without a key the file is read as a plain one. Giving a key does not test it; a wrong one
    // shows only at the first read.
    if (!options.key.isEmpty()) {
        rc = sqlite3_key_v2(db, "main", options.key.constData(), static_cast<int>(options.key.size()));
        if (rc != SQLITE_OK) {
            QString e = errorText(db, rc);
            sqlite3_close_v2(db);
            return Status::failure(e);
        }
    }
    // query() works on m_db, so the handle is handed over before the probe. Earlier failures close
    // the local handle, later ones go through close().
    m_db = db;
    m_path = path;
    // Reading the schema proves the key (or that a plain file really is plain).
    auto probe = query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!probe) {
        QString e = probe.error();
        close();
        return Status::failure(QStringLiteral("Nie można otworzyć bazy \"%1\": %2").arg(path, e));
    }
    // Neither is needed for correctness: a connection that keeps the engine's own setting still works.
    (void)exec(QStringLiteral("PRAGMA locking_mode=NORMAL"));
    if (options.synchronousNormal)
        (void)exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return {};
}

void Database::close()
{
    if (m_db) {
        // This form of close accepts statements that are not finalized yet and frees the
        // connection after the last of them.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

Status Database::exec(const QString& sql, const Params& params)
{
    if (!m_db)
        return Status::failure(QStringLiteral("Baza nie jest otwarta"));
    Stmt s;
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of the text is compiled and the rest is ignored; execScript runs
    // several.
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &s.m_stmt, nullptr);
    if (rc != SQLITE_OK)
        return Status::failure(errorText(m_db, rc));
    if (!s.m_stmt)
        return {}; // empty statement
    if (auto b = bindAll(m_db, s.m_stmt, params); !b)
        return b;
    while ((rc = sqlite3_step(s.m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return Status::failure(errorText(m_db, rc));
    return {};
}

Result<Rows> Database::query(const QString& sql, const Params& params)
{
    return query(sql, params, 0);
}

// Puts wolneNaPoczatku unnamed NULL columns before those of the statement. With 2 of them and a
// statement of 3 columns, a row has 5 cells and the statement's first column is at index 2.
Result<Rows> Database::query(const QString& sql, const Params& params, int wolneNaPoczatku)
{
    if (!m_db)
        return Result<Rows>::failure(QStringLiteral("Baza nie jest otwarta"));
    Stmt s;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &s.m_stmt, nullptr);
    if (rc != SQLITE_OK)
        return Result<Rows>::failure(errorText(m_db, rc));
    Rows rows;
    if (!s.m_stmt)
        return rows;
    if (auto b = bindAll(m_db, s.m_stmt, params); !b)
        return Result<Rows>::failure(b.error());
    const int n = sqlite3_column_count(s.m_stmt);
    QStringList names, types;
    names.reserve(wolneNaPoczatku + n);
    types.reserve(wolneNaPoczatku + n);
    for (int i = 0; i < wolneNaPoczatku; ++i) {
        names.append(QString());
        types.append(QString());
    }
    for (int i = 0; i < n; ++i) {
        names.append(QString::fromUtf8(sqlite3_column_name(s.m_stmt, i)));
        // The engine knows a declared type only for a plain table column; for an expression such
        // as count(*) it answers null, kept here as an empty string.
        const char* t = sqlite3_column_decltype(s.m_stmt, i);
        types.append(t ? QString::fromUtf8(t) : QString());
    }
    rows.setColumns(std::move(names), std::move(types));
    while ((rc = sqlite3_step(s.m_stmt)) == SQLITE_ROW) {
        for (int i = 0; i < wolneNaPoczatku; ++i)
            rows.appendNull();
        for (int i = 0; i < n; ++i)
            appendColumn(rows, s.m_stmt, i);
    }
    // A failure halfway discards the rows read so far, so a partial list is never answered.
    if (rc != SQLITE_DONE)
        return Result<Rows>::failure(errorText(m_db, rc));
    return rows;
}

Status Database::execScript(const QString& sql)
{
    if (!m_db)
        return Status::failure(QStringLiteral("Baza nie jest otwarta"));
    char* err = nullptr;
    // Statements run one after another up to the first that fails. The effects of the earlier ones
    // stay unless the caller has opened a transaction.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The message is allocated by the engine, so it is copied before being freed; freeing null
        // does nothing.
        QString e = err ? QString::fromUtf8(err) : errorText(m_db, rc);
        sqlite3_free(err);
        return Status::failure(e);
    }
    return {};
}

Status Database::begin()
{
    // A plain BEGIN takes no lock yet, so a busy file shows up at a later statement.
    return exec(QStringLiteral("BEGIN"));
}

Status Database::commit()
{
    // A commit refused because the file is busy leaves the transaction open, to be tried again or
    // rolled back.
    return exec(QStringLiteral("COMMIT"));
}

// Outside a transaction the engine is in autocommit mode and nothing is run, so an error path may
// call this without knowing whether begin succeeded.
void Database::rollback()
{
    // A rollback that fails leaves nothing more to undo: the engine has ended the transaction itself.
    if (m_db && !sqlite3_get_autocommit(m_db))
        (void)exec(QStringLiteral("ROLLBACK"));
}

Status Database::rekey(const QByteArray& newKey)
{
    if (!m_db)
        return Status::failure(QStringLiteral("Baza nie jest otwarta"));
    // An empty key goes in as a null pointer of length 0, which turns the file into a plain one.
    const int rc = sqlite3_rekey_v2(m_db, "main", newKey.isEmpty() ? nullptr : newKey.constData(),
                                    static_cast<int>(newKey.size()));
    if (rc != SQLITE_OK)
        return Status::failure(errorText(m_db, rc));
    return {};
}

qint64 Database::lastInsertRowId() const
{
    // Concerns this connection only, and a failed insert does not change it.
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    // Counts the rows of the latest INSERT, UPDATE or DELETE, so it must be read before the next
    // one runs.
    return m_db ? sqlite3_changes(m_db) : 0;
}

QString Database::lastError() const
{
    // Empty while closed. After a failed open the reason is found only in the returned Status.
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

} // namespace kovrel::db
