#pragma once
// The player's book: one SQLite database in the game's folder that keeps the career in progress
// (saved after every act, so it can be taken up again) and the stud book, every mouse that
// retired or was read from a registration file, with its races and its dam line.
//
// Nothing about the book may stop the game: a damaged file is moved aside and a fresh one made;
// when no file can be kept at all the book lives in memory for the run. Every operation that
// fails returns false (or an empty answer) and leaves the book as it was.
//
// One writer at a time: a book opened for writing holds the lock beside it (book/lock.h) as long
// as it is open, and a second writer finds it InUse and touches nothing. A book opened to read
// is neither locked, nor mended, nor moved.
//
// Its rooms: opening.cpp opens, mends and migrates the file (schema.cpp: what each version of
// the file holds) and runs the transactions; careerShelf.cpp keeps the career in progress;
// studBook.cpp keeps the mice and their races and writes their files. columns.h is how their
// rows are written and read back, column by column.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/lock.h"
#include "book/rows.h"
#include "book/sqlite.h"
#include "files/registration.h"
#include "files/safeFile.h"
#include "race/replay.h"
#include "state/GameState.h"

namespace pekorina {

inline constexpr const char* kBookFile = "pekorina.db";
// PRAGMA user_version of the schema this game writes; older books are brought up to it.
inline constexpr int kBookSchemaVersion = 2;
// How long a save waits for another running copy of the game to finish its own.
inline constexpr int kBookBusyTimeoutMs = 3000;

// How the book came to be open, for the one message the player may need.
struct BookOpening {
    enum class Kind {
        Opened,      // the file (maybe new) is open and kept on disk
        MovedAside,  // the file was damaged or unusable: renamed to movedTo, a fresh one started
        InMemory,    // no file can be kept: the book lasts for this run only
        InUse,       // another writer holds the book: nothing is open, nothing was changed
        Unreadable,  // (read-only) the file cannot be read as a book: nothing is open
    };
    Kind kind = Kind::Opened;
    std::string path;     // the book's file
    std::string movedTo;  // MovedAside: where the old file went
    std::string reason;   // MovedAside, InMemory and Unreadable: why, in a few words (for the tool)
};

// Writing takes the lock and mends what it finds; reading leaves the file as it lies.
enum class BookAccess { Writing, ReadOnly };

class Book {
  public:
    // --- The file (opening.cpp) ------------------------------------------------------------------
    // Opens the book at `path` (created when missing, to write). Never fails: see BookOpening.
    explicit Book(const std::string& path, BookAccess access = BookAccess::Writing);
    // A book that lives in memory only.
    Book();
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    const BookOpening& opening() const { return opening_; }

    // A second connection to this book's file, for a thread of its own (a connection is never
    // used by two threads at once): the same guards, and this book's writer lock, shared, so it
    // stays held until both have closed. Nothing when this book is no file held for writing (in
    // memory, in use, read-only) or the file cannot be opened again. (book/companion.cpp)
    std::unique_ptr<Book> companion() const;

    // Writes made inside one Batch are one transaction: all of them land, or none. Batches nest;
    // the outermost commits when commit() is called on it, and rolls back when it ends without.
    class Batch {
      public:
        explicit Batch(Book& book);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        bool commit();

      private:
        Book& book_;
        bool done_ = false;
        bool outer_ = false;
    };

    // --- The career in progress (careerShelf.cpp) ----------------------------------------------
    // A new career replaces whatever was kept before; its dam and generation are written here
    // once, and stay with the career row.
    bool startCareer(const KeptCareer& career);
    // The career after an act; a race it ran goes with it. One write, nothing read: the row keeps
    // the dam and generation it was started with (career.damMouse and generation are not used).
    bool saveCareer(const KeptCareer& career, const BookRace* race = nullptr);
    // The career's last week is over: the mouse goes into the stud book with the career's races,
    // its dam and generation taken from the career row (a dam deleted meanwhile is none), and the
    // career stays in progress at its retirement window until finishCareer. Returns the mouse's
    // id, or 0 on failure.
    std::int64_t retireCareer(const KeptCareer& career);
    // The retirement window is done with: the career is over and nothing is left to take up.
    bool finishCareer();
    // The stud-book mouse of the career kept at its retirement window, 0 for none (or deleted).
    std::int64_t retiredMouse();
    bool giveUpCareer();
    // Forgets the career and its script progress altogether.
    bool forgetCareer();
    std::optional<KeptCareer> keptCareer();
    // The kept career, taken up to be played on: from now on a save lands only over the career
    // row as it was read here (or as this book last wrote it), never over one written elsewhere.
    std::optional<KeptCareer> takeUpCareer();
    // True once a save found the career row changed by another writer since this book started
    // or took up the career, and so wrote nothing.
    bool careerChangedElsewhere() const { return careerChanged_; }
    bool hasCareerInProgress();
    // The races the career in progress has run so far.
    std::vector<BookRace> careerRaces();

    bool saveScriptProgress(const ScriptProgress& p);
    std::optional<ScriptProgress> scriptProgress();

    // --- The stud book (studBook.cpp) ----------------------------------------------------------
    // Every mouse, in the order they were recorded.
    std::vector<BookMouse> mice();
    std::optional<BookMouse> mouse(std::int64_t id);
    // Its races in order (no more than a career runs), without their starts unless asked; a row
    // the game could not have written is left out.
    std::vector<BookRace> races(std::int64_t id, bool withStarts = false);
    // A race as START left it, ready to run again; nullopt with the reason when it cannot be.
    std::optional<RaceStart> raceStart(std::int64_t id, int number, std::string& error);
    // The mouse's dam, her dam, and so on, as far as the book knows them: at most kMaxDamLine,
    // and never a mouse twice.
    std::vector<BookMouse> damLine(std::int64_t id);
    bool deleteMouse(std::int64_t id);
    // A mouse of another player, from what its registration file carries. Returns its id, or 0.
    std::int64_t importMouse(const RegisteredMouse& m);

    // The mouse last written as "MData.dat" by the game, 0 for none.
    std::int64_t homeMadeDam();
    bool setHomeMadeDam(std::int64_t id);

    // Writes the mouse's registration file or the home-made dam file into appDir, exactly as the
    // retirement window writes them; the message is the one to show either way.
    FileResult writeRegistration(std::int64_t id, const std::string& appDir);
    FileResult writeHomeMadeDam(std::int64_t id, const std::string& appDir);

  private:
    struct CompanionOf {};
    explicit Book(CompanionOf) {}
    friend struct LeagueShelf;  // the leagues kept in the book (leagues.cpp)
    void openFile(const std::string& path);
    void openToRead(const std::string& path);
    void openNothing();
    void guard();
    void prepare();
    void migrate();
    void replaceCareerRow(const KeptCareer& c, const std::string& token);
    void updateCareerRow(const KeptCareer& c, const std::string& token);

    WriterLock lock_;  // before db_: the connection closes before the lock goes
    sql::Connection db_;
    BookOpening opening_;
    int batchDepth_ = 0;
    bool spoiled_ = false;
    // saved_at of the career row as this book last wrote or took it up; empty for none.
    std::string careerToken_;
    bool careerChanged_ = false;
};

// Runs `write` as one transaction of the book; false when anything in it failed.
template <class F>
bool writeAll(Book& book, F&& write) {
    try {
        Book::Batch batch(book);
        write();
        return batch.commit();
    } catch (const sql::Error&) {
        return false;
    }
}

// The text of a race of the week's caption the stud book keeps: "今週のレースは短距離戦です" gives
// "短距離戦".
std::string raceCaption(const std::string& weekRace);

// The mouse as a registration file carries it, ready for the file writers.
GameState recordsOf(const BookMouse& m, const std::string& appDir);

}  // namespace pekorina
