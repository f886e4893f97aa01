/*
 * Wraps SQLite's handles in owning objects and turns its failing result codes into Error. A
 * Connection owns the database handle; a Statement owns its prepared statement but only borrows
 * the handle, so it has to go before the connection closes. A statement is prepared, bound,
 * stepped and then read, and its columns belong to the row the last step returned.
 */
#include "book/sqlite.h"

namespace pekorina::sql {

namespace {

// sqlite3_errmsg tells of the latest call on the connection, so nothing unrelated may run on it
// between the failure and this.
[[noreturn]] void fail(sqlite3* db, int code) {
    throw Error(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

}  // namespace

Connection::~Connection() {
    close();
}

void Connection::open(const std::string& path, int flags) {
    close();
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, and the message lives in it: copy it before
        // close lets it go.
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        throw Error(rc, why);
    }
    // Later errors carry extended codes, whose low byte is the plain code; compare that byte to
    // test for a whole family such as SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 1);
}

void Connection::close() {
    // Every statement is finalised by its owner before this; close_v2 would wait for a stray one.
    if (db_) sqlite3_close_v2(db_);
    // Makes a second close do nothing, as when the destructor follows an explicit one.
    db_ = nullptr;
}

bool Connection::readOnly() const {
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

void Connection::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw Error(rc, why);
    }
}

std::int64_t Connection::integer(const char* sql) {
    Statement s(*this, sql);
    // No row gives 0, and so does a NULL.
    return s.step() ? s.integer(0) : 0;
}

std::string Connection::text(const char* sql) {
    Statement s(*this, sql);
    return s.step() ? s.text(0) : std::string();
}

std::int64_t Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

Statement::Statement(Connection& c, std::string_view sql) : db_(c.handle()) {
    const int rc =
        sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int at, std::int64_t v) {
    if (const int rc = sqlite3_bind_int64(stmt_, at, v); rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bind(int at, double v) {
    if (const int rc = sqlite3_bind_double(stmt_, at, v); rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bind(int at, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
    const int rc =
        sqlite3_bind_text64(stmt_, at, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bindNull(int at) {
    if (const int rc = sqlite3_bind_null(stmt_, at); rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Frees the statement for another run; the reset repeats the step's error, so fail still finds
    // the right message.
    sqlite3_reset(stmt_);
    fail(db_, rc);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old parameters; clearing makes them NULL, so no value leaks into the
    // next run.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::integer(int col) const {
    return sqlite3_column_int64(stmt_, col);
}

double Statement::real(int col) const {
    return sqlite3_column_double(stmt_, col);
}

std::string Statement::text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // The length is asked for after the text, because the conversion to text can change it.
    // Passing it keeps text with zero bytes inside whole.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
}

bool Statement::isNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

int Statement::type(int col) const {
    return sqlite3_column_type(stmt_, col);
}

std::size_t Statement::textBytes(int col) const {
    return static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col));
}

}  // namespace pekorina::sql
