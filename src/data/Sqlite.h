#pragma once

#include "app/Platform.h"
#include "app/Result.h"
#include "data/BlockArray.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kovrel::db {

// Named parameters (":name" or "name") with their values. QString binds as text (an empty QString as ''),
// QByteArray as a blob, integral types as integers, double as real, an invalid QVariant as NULL.
using Params = std::vector<std::pair<QString, QVariant>>;

// One stored value of Rows, kept small: a number in place, a text (UTF-8) or blob as its place among the rows'
// bytes.
struct Cell
{
    enum Type : quint8 { Null, Integer, Real, Text, Blob };
    union {
        qint64 integer = 0;
        double real;
        quint64 offset;
    };
    quint32 size = 0; // bytes of a text or blob
    Type type = Null;

    bool isNull() const { return type == Null; }
};

// All rows of one statement, fetched at once. Values: qint64, double, QString, QByteArray, or invalid for NULL.
// A list of 100,000 rows is two allocations, not one per value: the cells lie in one block, row after row, and
// the texts and blobs in another; a value becomes a QVariant only when it is asked for (a grid asks for the rows
// it shows).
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
    QVariant value(int row, int col) const { return value(cell(row, col)); }
    QVariant value(int row, const QString& name) const;
    QString text(int row, const QString& name) const { return value(row, name).toString(); }
    const Cell& cell(int row, int col) const { return m_cells[index(row, col)]; }
    // The value of a cell of these rows.
    QVariant value(const Cell& c) const;
    // The bytes of a text (UTF-8) or blob cell of these rows; empty for others.
    QByteArrayView bytes(const Cell& c) const
    {
        return c.type >= Cell::Text ? QByteArrayView(m_bytes.data() + c.offset, c.size) : QByteArrayView();
    }
    void clear();

    // Filled by Database::query: the columns first, then the cells row after row. The names can be given again
    // for the same number of columns.
    void setColumns(QStringList names, QStringList types);
    void append(const QVariant& v);
    void appendNull() { m_cells.push_back(Cell{}); }
    // A cell whose bytes, if any, are kept in these rows already.
    void appendCell(const Cell& c) { m_cells.push_back(c); }
    // A text that repeats the one above it in its column is kept once.
    void appendText(const char* utf8, qsizetype size) { m_cells.push_back(storeBytes(utf8, size, Cell::Text, true)); }
    // Keeps the bytes of a text or blob without adding a cell: the cell can then be set, in any number of rows.
    Cell store(const char* p, qsizetype size, Cell::Type type) { return storeBytes(p, size, type, false); }
    void setCell(int row, int col, const Cell& c) { m_cells[index(row, col)] = c; }
    void setValue(int row, int col, const QVariant& v);
    // Appends the rows of the other, which has as many columns, as they are stored (whatever order it shows).
    void append(const Rows& other);
    // Shows the stored rows in this order: row i is stored row order[i] (each stored row once).
    void setOrder(std::vector<int> order);

private:
    size_t width() const { return static_cast<size_t>(m_columns.size()); }
    size_t index(int row, int col) const
    {
        const size_t r = m_order.empty() ? static_cast<size_t>(row) : static_cast<size_t>(m_order[size_t(row)]);
        return r * width() + static_cast<size_t>(col);
    }
    Cell storeBytes(const char* p, qsizetype size, Cell::Type type, bool likeAbove);
    Cell toCell(const QVariant& v);

    QStringList m_columns;
    QStringList m_types;
    BlockArray<Cell> m_cells;
    BlockArray<char> m_bytes;
    std::vector<int> m_order;
};

// How a database file is opened: the cipher scheme is set on every open, the key only when given.
struct OpenOptions
{
    bool create = true;       // create the file when it does not exist
    QByteArray key;           // empty: plain file
    int busyTimeoutMs = 5000; // wait this long for a lock held by the other program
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

// Column i of the statement's current row as a cell of the rows, its bytes kept there.
Cell columnCell(Rows& rows, sqlite3_stmt* stmt, int i);

// Configures the SQLCipher v4 scheme (AES-256, HMAC-SHA512) on a connection before its key is given.
Status configureCipher(sqlite3* db);

// Engine version texts, for diagnostics.
QString engineVersion();

} // namespace kovrel::db
