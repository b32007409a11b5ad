/*
 * Wraps one SQLite connection, its prepared statements and its transactions, and turns every
 * failing call into a SqliteError holding the primary result code and SQLite's message. Statements
 * and transactions keep a reference to the connection they were made from and report failures
 * through its fail(), so the connection must outlive them. A statement runs prepare, bind, step,
 * read, then reset for reuse. A transaction begins in its constructor and rolls back in its
 * destructor unless commit() succeeded.
 */
#include "results/sqlite_connection.h"

#include <sqlite3.h>
#include <utility>

namespace tsumugi {

namespace {

// A file: URI for the path, every byte but the plain ones escaped.
std::string fileUri(const std::filesystem::path& path, const char* query) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : std::filesystem::absolute(path).string()) {
        const auto u = static_cast<unsigned char>(ch);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || ch == '/' ||
            ch == '-' || ch == '.' || ch == '_' || ch == '~')
            uri += ch;
        else {
            // Each escaped byte becomes two upper-case hex digits of its value: a space, 0x20, has
            // high nibble 2 and low nibble 0, giving "%20".
            uri += '%';
            uri += Hex[u >> 4];
            uri += Hex[u & 0xF];
        }
    }
    // The query is appended as given, so callers pass it already in URI form.
    return uri + query;
}

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& path, Mode mode) {
    const bool readOnly = mode == Mode::ReadOnly || mode == Mode::ReadOnlyImmutable;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    if (mode == Mode::CreateWhenMissing)
        flags |= SQLITE_OPEN_CREATE;
    std::string name = path.string();
    if (mode == Mode::ReadOnlyImmutable) {
        flags |= SQLITE_OPEN_URI;
        name = fileUri(path, "?immutable=1");
    }
    const int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still leave a handle, whose message is more specific than the generic
        // text for the code; it is closed before the throw so nothing leaks.
        const std::string text = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError(rc & 0xFF, text);
    }
    // With extended codes off, calls report primary codes, and the 0xFF mask in fail() keeps
    // code() primary either way.
    sqlite3_extended_result_codes(m_db, 0);
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close_v2(m_db);
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(m_db);
        // The old handle is closed before the other's is taken, and the other is left null so its
        // destructor closes nothing.
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

void SqliteConnection::fail(int code) const {
    throw SqliteError(code & 0xFF, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
}

void SqliteConnection::execute(std::string_view sql) {
    const std::string text(sql);
    // sqlite3_exec needs a terminated string and runs every statement in it, hence the copy into
    // text.
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

std::string SqliteConnection::textOf(std::string_view sql) {
    SqliteStatement statement(*this, sql);
    return statement.step() ? statement.text(0) : std::string();
}

std::int64_t SqliteConnection::integerOf(std::string_view sql) {
    SqliteStatement statement(*this, sql);
    return statement.step() ? statement.integer(0) : 0;
}

std::int64_t SqliteConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

void SqliteConnection::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(m_db, milliseconds);
}

SqliteStatement::SqliteStatement(const SqliteConnection& db, std::string_view sql) : m_db(db) {
    const int rc =
        sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        db.fail(rc);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, std::int64_t value) {
    if (const int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        m_db.fail(rc);
}

void SqliteStatement::bind(int index, std::string_view text) {
    if (const int rc =
            sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc != SQLITE_OK)
        m_db.fail(rc);
}

void SqliteStatement::bind(int index, std::optional<std::int64_t> value) {
    if (value) {
        bind(index, *value);
        return;
    }
    if (const int rc = sqlite3_bind_null(m_stmt, index); rc != SQLITE_OK)
        m_db.fail(rc);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other code, such as SQLITE_BUSY, throws here.
    m_db.fail(rc);
}

void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
    // Reset alone keeps the bound values; clearing sets every parameter back to NULL for the next
    // round.
    sqlite3_clear_bindings(m_stmt);
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(m_stmt, column);
}

std::string SqliteStatement::text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    // A NULL column yields a null pointer, returned as an empty string.
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

SqliteTransaction::SqliteTransaction(SqliteConnection& db) : m_db(db) {
    m_db.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (m_open)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    // If COMMIT fails, execute() throws before m_open is cleared, and the destructor rolls back.
    m_db.execute("COMMIT");
    m_open = false;
}

} // namespace tsumugi
