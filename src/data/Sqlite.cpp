#include "Sqlite.h"

#include <sqlite3.h>

#include <QHashFunctions>

#include <cstring>
#include <string>

namespace kovrel::db {

int Rows::column(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Rows::value(int row, const QString& name) const
{
    const int c = column(name);
    if (c < 0 || row < 0 || row >= rowCount())
        return {};
    return value(row, c);
}

void Rows::clear()
{
    m_columns.clear();
    m_types.clear();
    m_cells.clear();
}

void Rows::setColumns(QStringList names, QStringList types)
{
    m_columns = std::move(names);
    m_types = std::move(types);
}

namespace {

QString errorText(sqlite3* db, int rc)
{
    // The one failure a user can do something about: the other program holds the file past the wait.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return QStringLiteral("baza jest zajęta przez inny program (na przykład przez Holmo); spróbuj ponownie za "
                              "chwilę");
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// A prepared statement that finalizes itself.
class Stmt
{
public:
    ~Stmt() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* m_stmt = nullptr;
};

Status bindAll(sqlite3* db, sqlite3_stmt* stmt, const Params& params)
{
    for (const auto& [name, value] : params) {
        QByteArray key = name.toUtf8();
        if (!key.startsWith(':') && !key.startsWith('@') && !key.startsWith('$'))
            key.prepend(':');
        const int idx = sqlite3_bind_parameter_index(stmt, key.constData());
        if (idx == 0)
            return Status::failure(QStringLiteral("Nieznany parametr %1").arg(name));
        int rc = SQLITE_OK;
        if (!value.isValid()) {
            rc = sqlite3_bind_null(stmt, idx);
        } else {
            switch (value.typeId()) {
            case QMetaType::QString: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, idx, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = value.toByteArray();
                rc = sqlite3_bind_blob64(stmt, idx, b.isEmpty() ? "" : b.constData(),
                                         static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, idx, value.toDouble());
                break;
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, idx, value.toLongLong());
                break;
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, idx, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        }
        if (rc != SQLITE_OK)
            return Status::failure(errorText(db, rc));
    }
    return {};
}

// Lists repeat many values (the buyer, the currency, the schema, the session...). A small direct-mapped cache
// per column hands out the same shared string for the same bytes, which saves an allocation per cell and much
// memory. A column whose values hardly ever repeat stops using it.
class StringPool
{
public:
    QVariant tekst(const char* p, int n)
    {
        if (n == 0)
            return QVariant(QStringLiteral("")); // empty text, never mistaken for NULL
        if (m_wylaczona)
            return QVariant(QString::fromUtf8(p, n));
        ++m_proby;
        const size_t h = qHashBits(p, static_cast<size_t>(n)) & (kRozmiar - 1);
        Entry& w = m_wpisy[h];
        if (w.bajty.size() == static_cast<size_t>(n) && std::memcmp(w.bajty.data(), p, static_cast<size_t>(n)) == 0) {
            ++m_trafienia;
            return w.wartosc;
        }
        QVariant wartosc(QString::fromUtf8(p, n));
        if (m_proby >= 2048 && m_trafienia < m_proby / 8) {
            m_wylaczona = true;
            m_wpisy.clear();
            return wartosc;
        }
        w.bajty.assign(p, static_cast<size_t>(n));
        w.wartosc = wartosc;
        return wartosc;
    }

private:
    static constexpr size_t kRozmiar = 64;
    struct Entry
    {
        std::string bajty;
        QVariant wartosc;
    };
    std::vector<Entry> m_wpisy = std::vector<Entry>(kRozmiar);
    int m_proby = 0;
    int m_trafienia = 0;
    bool m_wylaczona = false;
};

QVariant columnValue(sqlite3_stmt* stmt, int i, StringPool& pamiec)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return pamiec.tekst(p, sqlite3_column_bytes(stmt, i));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, i)));
    }
    default:
        return {};
    }
}

} // namespace

Status configureCipher(sqlite3* db)
{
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
    return QStringLiteral("SQLite %1, %2").arg(QString::fromLatin1(sqlite3_libversion()),
                                               QString::fromLatin1(SQLITE3MC_VERSION_STRING));
}

Database::~Database()
{
    close();
}

Database::Database(Database&& other) noexcept : m_db(other.m_db), m_path(std::move(other.m_path))
{
    other.m_db = nullptr;
}

Database& Database::operator=(Database&& other) noexcept
{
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
    close();
    // A connection is only ever used by the thread that opened it: no per-call locking.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    if (options.create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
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
    if (!options.key.isEmpty()) {
        rc = sqlite3_key_v2(db, "main", options.key.constData(), static_cast<int>(options.key.size()));
        if (rc != SQLITE_OK) {
            QString e = errorText(db, rc);
            sqlite3_close_v2(db);
            return Status::failure(e);
        }
    }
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
        const char* t = sqlite3_column_decltype(s.m_stmt, i);
        types.append(t ? QString::fromUtf8(t) : QString());
    }
    rows.setColumns(std::move(names), std::move(types));
    auto& cells = rows.cells();
    std::vector<StringPool> pamiec(static_cast<size_t>(n));
    while ((rc = sqlite3_step(s.m_stmt)) == SQLITE_ROW) {
        cells.resize(cells.size() + static_cast<size_t>(wolneNaPoczatku));
        for (int i = 0; i < n; ++i)
            cells.push_back(columnValue(s.m_stmt, i, pamiec[static_cast<size_t>(i)]));
    }
    if (rc != SQLITE_DONE)
        return Result<Rows>::failure(errorText(m_db, rc));
    return rows;
}

Status Database::execScript(const QString& sql)
{
    if (!m_db)
        return Status::failure(QStringLiteral("Baza nie jest otwarta"));
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString e = err ? QString::fromUtf8(err) : errorText(m_db, rc);
        sqlite3_free(err);
        return Status::failure(e);
    }
    return {};
}

Status Database::begin()
{
    return exec(QStringLiteral("BEGIN"));
}

Status Database::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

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
    const int rc = sqlite3_rekey_v2(m_db, "main", newKey.isEmpty() ? nullptr : newKey.constData(),
                                    static_cast<int>(newKey.size()));
    if (rc != SQLITE_OK)
        return Status::failure(errorText(m_db, rc));
    return {};
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

QString Database::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

} // namespace kovrel::db
