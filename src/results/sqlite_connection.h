#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of SQLite's C handles: one connection, prepared statements, and failures as
// exceptions that carry SQLite's own code and text. Their callers turn them into messages.

namespace tsumugi {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& text) : std::runtime_error(text), m_code(code) {}
    // The primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...).
    int code() const { return m_code; }

private:
    int m_code;
};

class SqliteConnection {
public:
    // ReadOnlyImmutable: read-only, and SQLite is told that nobody changes the file, so it
    // needs no shared-memory file beside it (for a folder the user cannot write).
    enum class Mode { ReadOnly, ReadOnlyImmutable, OpenExisting, CreateWhenMissing };
    SqliteConnection(const std::filesystem::path& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    void execute(std::string_view sql);
    // The first column of the first row as text or integer ("" / 0 without a row).
    std::string textOf(std::string_view sql);
    std::int64_t integerOf(std::string_view sql);
    std::int64_t lastInsertId() const;
    void setBusyTimeout(int milliseconds);
    [[noreturn]] void fail(int code) const;

private:
    sqlite3* m_db = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(const SqliteConnection& db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are 1-based, as in SQL's "?".
    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);
    // NULL for nullopt.
    void bind(int index, std::optional<std::int64_t> value);
    // true while there is a row to read; false when done.
    bool step();
    void reset();
    std::int64_t integer(int column) const;
    // nullopt for NULL.
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::string text(int column) const;

private:
    const SqliteConnection& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// BEGIN IMMEDIATE (the write lock is taken at once, waiting up to the busy timeout) and
// ROLLBACK unless commit() was reached.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteConnection& m_db;
    bool m_open = true;
};

} // namespace tsumugi
