#pragma once

#include "app/Platform.h"
#include "app/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>
#include <utility>
#include <vector>

struct sqlite3;

namespace kovrel::db {

// Named parameters (":name" or "name") with their values. QString binds as text (an empty QString as ''),
// QByteArray as a blob, integral types as integers, double as real, an invalid QVariant as NULL.
using Params = std::vector<std::pair<QString, QVariant>>;

// Allocator of the cells of Rows: a list's cells are one large block (see platform::duzyBlok).
template <typename T>
struct CellAllocator
{
    using value_type = T;
    CellAllocator() = default;
    template <typename U>
    CellAllocator(const CellAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(platform::duzyBlok(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { platform::zwolnijDuzyBlok(p, n * sizeof(T)); }
    friend bool operator==(const CellAllocator&, const CellAllocator&) = default;
};

using Cells = std::vector<QVariant, CellAllocator<QVariant>>;

// All rows of one statement, fetched at once. Values: qint64, double, QString, QByteArray, or invalid for NULL.
// The cells lie in one block, row after row: a list of 100,000 rows is one allocation, not 100,000.
class Rows
{
public:
    const QStringList& columns() const { return m_columns; }
    // Declared type of each column ("TEXT", "DATE", …; empty for expressions).
    const QStringList& declaredTypes() const { return m_types; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const { return m_columns.isEmpty() ? 0 : static_cast<int>(m_cells.size() / width()); }
    bool isEmpty() const { return m_cells.empty(); }
    // Column index by name (case-insensitive, as SQLite compares names), -1 when missing.
    int column(const QString& name) const;
    bool hasColumn(const QString& name) const { return column(name) >= 0; }
    const QVariant& value(int row, int col) const { return m_cells[index(row, col)]; }
    QVariant value(int row, const QString& name) const;
    QString text(int row, const QString& name) const { return value(row, name).toString(); }
    std::span<const QVariant> row(int r) const { return {m_cells.data() + index(r, 0), width()}; }
    std::span<QVariant> row(int r) { return {m_cells.data() + index(r, 0), width()}; }
    void clear();

    // Filled by Database::query: the columns first, then the cells row after row. The names can be given again
    // for the same number of columns.
    void setColumns(QStringList names, QStringList types);
    Cells& cells() { return m_cells; }

private:
    size_t width() const { return static_cast<size_t>(m_columns.size()); }
    size_t index(int row, int col) const { return static_cast<size_t>(row) * width() + static_cast<size_t>(col); }

    QStringList m_columns;
    QStringList m_types;
    Cells m_cells;
};

// How a database file is opened: the cipher scheme is set on every open, the key only when given.
struct OpenOptions
{
    bool create = true;           // create the file when it does not exist
    QByteArray key;               // empty: plain file
    int busyTimeoutMs = 5000;     // wait this long for a lock held by the other program
    bool synchronousNormal = true;
};

// One connection to an SQLite file (SQLite3 Multiple Ciphers, SQLCipher v4 scheme when keyed).
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;

    // Opens the file and proves the key by reading the schema: a wrong key or a file that is no database
    // fails here, not at the first statement.
    Status open(const QString& path, const OpenOptions& options = {});
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    Status exec(const QString& sql, const Params& params = {});
    Result<Rows> query(const QString& sql, const Params& params = {});
    // The same with room for cells of the caller's own before each row's columns: unnamed, NULL until it fills
    // them (a list that adds columns it derives outside the engine, without copying the rows once more).
    Result<Rows> query(const QString& sql, const Params& params, int wolneNaPoczatku);
    // Runs several statements without parameters (schema scripts).
    Status execScript(const QString& sql);

    Status begin();
    Status commit();
    void rollback();

    // Changes the key of the open file in place; an empty key removes the encryption. SQLite runs it as one
    // journaled transaction: a failure leaves the file as it was.
    Status rekey(const QByteArray& newKey);

    qint64 lastInsertRowId() const;
    int changes() const;
    QString lastError() const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

// Configures the SQLCipher v4 scheme (AES-256, HMAC-SHA512) on a connection before its key is given.
Status configureCipher(sqlite3* db);

// Engine version texts, for diagnostics.
QString engineVersion();

} // namespace kovrel::db
