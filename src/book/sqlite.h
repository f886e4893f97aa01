#pragma once
// A thin hold on the SQLite C library: a connection, prepared statements, and one exception for
// every failure, so the book's operations read as the SQL they run.

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pekorina::sql {

// Any failure of SQLite: its result code and message.
struct Error : std::runtime_error {
    Error(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
};

class Statement;

class Connection {
  public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (or creates) the file; ":memory:" gives a database that lives with the connection.
    void open(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool readOnly() const;

    // Runs statements that return nothing.
    void exec(const char* sql);
    // The first column of the first row of a one-value query as a whole number or text.
    std::int64_t integer(const char* sql);
    std::string text(const char* sql);
    std::int64_t lastInsertId() const;
    sqlite3* handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(Connection& c, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters from 1, as SQL numbers them.
    Statement& bind(int at, std::int64_t v);
    Statement& bind(int at, int v) { return bind(at, static_cast<std::int64_t>(v)); }
    Statement& bind(int at, double v);
    Statement& bind(int at, std::string_view v);
    Statement& bindNull(int at);

    // The next row: true while there is one.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    // Columns from 0.
    std::int64_t integer(int col) const;
    double real(int col) const;
    std::string text(int col) const;
    bool isNull(int col) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL: what the column holds,
    // whatever the table declares.
    int type(int col) const;
    // The length of a text column in bytes, without copying it.
    std::size_t textBytes(int col) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace pekorina::sql
