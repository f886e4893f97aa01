// The book's file: opening whatever lies there (moving a damaged file aside, or keeping the book
// in memory), bringing an older book up to this game's schema, and the transactions every write
// runs in.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "book/book.h"
#include "book/columns.h"
#include "book/schema.h"
#include "state/folders.h"

namespace pekorina {

namespace fs = std::filesystem;

namespace {

// The tables the opening check reads through: the career in progress, which start-up offers to
// take up. The stud book, thousands of mice and their races, is read when it is opened; damage
// there shows as a mouse or a race that cannot be read, never as a game that cannot start.
constexpr const char* kCheckedTables[] = {"career", "career_race", "script_run", "kept"};

// Why the file at `path` cannot be a book, from what it is; empty when it may be one (or is
// missing, or empty: both become a fresh book, nothing lost). Its contents are SQLite's to judge.
std::string fileDamage(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a file";
    return "";
}

// The file's size, without opening it: a second descriptor of the file, closed again, would drop
// the locks SQLite holds on it.
std::int64_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Renames the file (and a journal beside it) out of the way; the new name, or empty.
std::string moveAside(const std::string& path) {
    const std::string base = path + ".broken-" + columns::nowAs("%Y%m%d-%H%M%S");
    std::string to = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(to, ec)); ++n)
        to = base + "-" + std::to_string(n);
    fs::rename(path, to, ec);
    if (ec) return {};
    const std::string journal = path + "-journal";
    if (fs::exists(fs::symlink_status(journal, ec))) fs::rename(journal, to + "-journal", ec);
    return to;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

}  // namespace

// --- Opening ------------------------------------------------------------------------------------

Book::Book() {
    opening_.kind = BookOpening::Kind::InMemory;
    opening_.path = ":memory:";
    db_.open(":memory:");
    prepare();
    migrate();
}

Book::Book(const std::string& path, BookAccess access) {
    opening_.path = path;
    if (access == BookAccess::ReadOnly) {
        openToRead(path);
        return;
    }
    try {
        // A folder that cannot be written holds no lock file either; openFile says why.
        if (mayWriteInto(folderOf(path))) {
            std::string error;
            switch (lock_.take(path, error)) {
                case WriterLock::Outcome::Taken:
                    break;
                case WriterLock::Outcome::HeldElsewhere:
                    opening_.kind = BookOpening::Kind::InUse;
                    opening_.reason = "in use by another writer";
                    openNothing();
                    return;
                case WriterLock::Outcome::Failed:
                    throw sql::Error(SQLITE_CANTOPEN, error);
            }
        }
        openFile(path);
        return;
    } catch (const sql::Error& e) {
        opening_.kind = BookOpening::Kind::InMemory;
        opening_.reason = e.what();
    }
    db_.close();
    db_.open(":memory:");
    prepare();
    migrate();
}

Book::~Book() = default;

void Book::openFile(const std::string& path) {
    // A book that cannot be written where it lies cannot keep anything: it stays as it is, and
    // this run keeps its book in memory.
    if (!mayWriteInto(folderOf(path))) throw sql::Error(SQLITE_READONLY, "the folder is read-only");
    std::string damage = fileDamage(path);
    for (int attempt = 0;; ++attempt) {
        if (!damage.empty()) {
            // Never twice: a fresh file that is damaged at once means the folder is no place
            // for a book.
            if (attempt > 1) throw sql::Error(SQLITE_CANTOPEN, damage);
            const std::string to = moveAside(path);
            if (to.empty()) throw sql::Error(SQLITE_CANTOPEN, damage + ", and it cannot be moved");
            opening_.kind = BookOpening::Kind::MovedAside;
            opening_.movedTo = to;
            opening_.reason = damage;
        }
        try {
            db_.open(path);
            if (db_.readOnly()) throw sql::Error(SQLITE_READONLY, "the file is read-only");
            prepare();
            // Under a shared lock no other copy is half-way through writing the file.
            db_.exec("BEGIN");
            db_.integer("SELECT count(*) FROM sqlite_master");
            // SQLite finds a file shorter than its header says; one cut inside a page, this.
            const std::int64_t pageSize = db_.integer("PRAGMA page_size");
            if (pageSize > 0 && fileSize(path) % pageSize != 0)
                throw sql::Error(SQLITE_CORRUPT, "cut short");
            schema::check(db_);
            for (const char* table : kCheckedTables) {
                sql::Statement exists(
                    db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
                exists.bind(1, std::string_view(table));
                if (!exists.step()) continue;
                const std::string verdict =
                    db_.text((std::string("PRAGMA quick_check(") + table + ")").c_str());
                if (verdict != "ok") throw sql::Error(SQLITE_CORRUPT, "damaged: " + verdict);
            }
            db_.exec("COMMIT");
            migrate();
            return;
        } catch (const sql::Error& e) {
            db_.close();
            // Another copy of the game holding the book is no damage: it is kept as it is.
            if ((e.code & 0xFF) == SQLITE_BUSY || (e.code & 0xFF) == SQLITE_LOCKED) throw;
            damage = e.what();
        }
    }
}

// To read a book the game does not change it: no lock, no repair, no move. A file that cannot be
// read as this game's book is told, and nothing is read from it.
void Book::openToRead(const std::string& path) {
    try {
        if (const std::string damage = fileDamage(path); !damage.empty())
            throw sql::Error(SQLITE_CANTOPEN, damage);
        db_.open(path, SQLITE_OPEN_READONLY);
        guard();
        db_.exec("BEGIN");
        db_.integer("SELECT count(*) FROM sqlite_master");
        schema::check(db_);
        if (db_.integer("PRAGMA user_version") > 0) schema::require(db_);
        db_.exec("COMMIT");
    } catch (const sql::Error& e) {
        opening_.kind = BookOpening::Kind::Unreadable;
        opening_.reason = e.what();
        openNothing();
    }
}

// A book with nothing in it that takes nothing: every read finds no row, every write fails.
void Book::openNothing() {
    db_.close();
    db_.open(":memory:");
    guard();
    db_.exec("PRAGMA query_only = ON");
}

// A book is a file from anywhere: what its schema holds never runs with the game's rights, and
// no statement may write the schema or the file's structure behind SQLite's back.
void Book::guard() {
    sqlite3_db_config(db_.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    db_.exec("PRAGMA trusted_schema = OFF");
    db_.exec("PRAGMA foreign_keys = ON");
    sqlite3_busy_timeout(db_.handle(), kBookBusyTimeoutMs);
}

void Book::prepare() {
    guard();
    // Every save is on the disk before the act that made it is over.
    db_.exec("PRAGMA journal_mode = DELETE");
    db_.exec("PRAGMA synchronous = FULL");
    // The file grows a megabyte at a time, so a save seldom changes its size: a commit that
    // changes it costs the file system a second flush.
    int chunk = 1 << 20;
    sqlite3_file_control(db_.handle(), "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
}

void Book::migrate() {
    for (;;) {
        const std::int64_t version = db_.integer("PRAGMA user_version");
        if (version >= kBookSchemaVersion) {
            schema::require(db_);
            return;
        }
        db_.exec("BEGIN IMMEDIATE");
        try {
            // Another copy may have migrated while this one waited for the lock.
            const std::int64_t now = db_.integer("PRAGMA user_version");
            if (now == version) {
                db_.exec(schema::migrationFrom(static_cast<int>(version)));
                db_.exec(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
            }
            db_.exec("COMMIT");
        } catch (...) {
            db_.exec("ROLLBACK");
            throw;
        }
    }
}

// --- Transactions -------------------------------------------------------------------------------

Book::Batch::Batch(Book& book) : book_(book) {
    outer_ = book_.batchDepth_ == 0;
    if (outer_) book_.db_.exec("BEGIN IMMEDIATE");
    ++book_.batchDepth_;
}

Book::Batch::~Batch() {
    --book_.batchDepth_;
    if (done_) return;
    if (outer_) {
        try {
            book_.db_.exec("ROLLBACK");
        } catch (const sql::Error&) {
        }
    } else {
        // An inner batch that failed spoils the whole transaction.
        book_.spoiled_ = true;
    }
}

bool Book::Batch::commit() {
    done_ = true;
    if (!outer_) return !book_.spoiled_;
    if (book_.spoiled_) {
        book_.spoiled_ = false;
        try {
            book_.db_.exec("ROLLBACK");
        } catch (const sql::Error&) {
        }
        return false;
    }
    try {
        book_.db_.exec("COMMIT");
        return true;
    } catch (const sql::Error&) {
        try {
            book_.db_.exec("ROLLBACK");
        } catch (const sql::Error&) {
        }
        return false;
    }
}

}  // namespace pekorina
