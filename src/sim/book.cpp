// book: the stud book of a player's database, without the game: its mice, one mouse's page, its
// registration file, a race it ran replayed step by step, and a registration file taken in.

#include "book/book.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "book/travel.h"
#include "career/career.h"
#include "pekorina/build_info.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/options.h"
#include "sim/output.h"
#include "state/folders.h"
#include "state/tables.h"

namespace pekorina::sim {

namespace {

// The book the game itself keeps, found as the game finds its folder.
std::string gameBook() {
    char exe[PATH_MAX];
    // readlink writes no closing zero, so the string is made from the returned length n. Should it
    // fail, the dot stands in.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string(".");
    // Keeps the folder with its closing slash: "/usr/games/tool" becomes "/usr/games/". The
    // fallback dot has no slash, so find_last_of gives npos, npos + 1 wraps to 0 and dir ends up
    // empty.
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    const GameFolders folders =
        findGameFolders(dir, mayWriteInto(dir), currentUserEnvironment(), PEKORINA_DATA_FROM_BIN);
    return folders.appDir + kBookFile;
}

// Zero and negative numbers are refused along with text that is no whole number. The import branch
// of runBook relies on the same rule when it uses 0 for "no mouse".
bool parseId(const std::string& text, std::int64_t& id) {
    return parseWhole(text, id) && id > 0;
}

// Whole numbers such as rank or wins come through here too, converted to double, so one overload
// serves counts and abilities alike.
void put(std::string& out, const char* label, double v) {
    out += label;
    out += ' ';
    appendShortest(out, v);
    out += '\n';
}

// Text taken from the book or a file goes through printable() before it reaches the terminal; keep
// that for any new text field.
void put(std::string& out, const char* label, const std::string& v) {
    out += label;
    out += ' ';
    out += printable(v);
    out += '\n';
}

// The name comes last because it may hold spaces: a reader can split off the numbers by position
// and take the rest of the line as the name.
std::string listLine(const BookMouse& m) {
    std::string s = std::to_string(m.id) + ' ' + std::to_string(m.generation) + ' ' +
                    std::to_string(m.races) + ' ' + std::to_string(m.wins) + ' ' +
                    std::to_string(m.rank);
    for (const AbilityField& a : kAbilityFields) {
        s += ' ';
        appendShortest(s, m.abilities.*a.value);
    }
    return s + ' ' + printable(m.name) + '\n';
}

// Builds the whole page as one string, a label and its value on each line. The races and the dam
// line are not part of BookMouse, so they are asked of the book by the mouse's id, one line for
// each entry and none when there are none.
std::string page(Book& book, const BookMouse& m) {
    std::string s;
    put(s, "id", static_cast<double>(m.id));
    put(s, "name", m.name);
    put(s, "imported", m.imported ? std::string("yes") : std::string("no"));
    put(s, "generation", m.generation);
    put(s, "pedigree", m.pedigree);
    // The number is printed as it was kept, while the index for the name is capped at the table's
    // last row. With 161 rows, a sire of 200 would print 200 beside the name of row 160 instead of
    // reading past the end. sireKnown() is asked first, so an unknown sire never becomes an index.
    put(s, "sire",
        m.sireKnown()
            ? std::to_string(m.sire) + " " +
                  std::string(
                      ancestorTable[static_cast<std::size_t>(std::min(m.sire, kAncestorRows - 1))]
                          .ancestorName)
            : std::string("unknown"));
    // A dam that is herself a mouse of the book wins over a dam code; the code is shown only
    // without such a mouse, and "unknown" when both are lacking.
    put(s, "dam",
        m.damMouse > 0      ? "mouse " + std::to_string(m.damMouse)
        : m.damCode.empty() ? std::string("unknown")
                            : "code " + m.damCode);
    put(s, "rank", m.rank);
    put(s, "races", m.races);
    put(s, "wins", m.wins);
    for (const AbilityField& a : kAbilityFields) put(s, a.name, m.abilities.*a.value);
    put(s, "recorded", m.recordedAt);
    for (const BookRace& r : book.races(m.id))
        s += "race " + std::to_string(r.number) + " week " + std::to_string(r.week) + " distance " +
             std::to_string(r.distance) + " place " + std::to_string(r.place) + " " +
             printable(r.caption) + "\n";
    for (const BookMouse& d : book.damLine(m.id))
        s += "damline " + std::to_string(d.id) + " generation " + std::to_string(d.generation) +
             " " + printable(d.name) + "\n";
    return s;
}

// Rebuilds the state and field the race began with, then runs it again from the same point of its
// random source. The kept randomState is tried first as a seeded generator's state; if that does
// not fit, it is taken as a position in a RANDOMS file. The caller has made sure of three or four
// operands.
int trace(Book& book, std::int64_t id, const std::vector<std::string>& operands) {
    int number = 0;
    if (!parseWhole(operands[2], number) || number < 1)
        return refuse("book: RACE is a race's number from 1: " + operands[2]);
    std::string error;
    const std::optional<RaceStart> start = book.raceStart(id, number, error);
    if (!start)
        return refuse("book: race " + std::to_string(number) + " of mouse " + std::to_string(id) +
                      ": " + error);
    GameState g;
    RaceField f;
    applyRaceStart(*start, g, f);
    // The zero seeds are only a start: restoreState must replace them before a number is drawn.
    SeededRandom seeded(0, 0);
    std::vector<double> numbers;
    // A race that restores here returns at once, so a RANDOMS operand given with it is not even
    // opened. g and f are still untouched by a run when this test fails, which lets the replay
    // below use them.
    if (seeded.restoreState(start->randomState))
        return printRace(g, f, seeded) ? kExitOk : refuse(kRaceNeverEnds);
    // A race of pekorina-sim career drew from the RANDOMS file it was given; the book keeps
    // where in it the race began, not the numbers.
    if (operands.size() < 4)
        return refuse("book: race " + std::to_string(number) + " of mouse " + std::to_string(id) +
                      " ran on a RANDOMS file (" + start->randomState +
                      "): give that file after RACE");
    std::string text;
    if (!readInput(operands[3], "RANDOMS", text, kMaxRandomsBytes)) return kExitBadInput;
    if (!parseRandomStream(text, numbers, error)) return refuse(operands[3] + ": " + error);
    ReplayRandom replay(std::move(numbers));
    // The replay must stand where the race began, not at the file's first number, or every draw
    // would be shifted and another race would come out.
    if (!replay.restoreState(start->randomState))
        return refuse("book: " + operands[3] + " is shorter than where the race began (" +
                      start->randomState + ")");
    try {
        if (!printRace(g, f, replay)) return refuse(kRaceNeverEnds);
    } catch (const RandomExhausted&) {
        // stdout may be buffered: flushing it first keeps the steps already printed ahead of the
        // message when both streams go to one place.
        std::fflush(stdout);
        std::fprintf(stderr, "pekorina-sim: the random stream ran out after %zu numbers\n",
                     replay.used());
        return kExitStreamUsedUp;
    }
    return kExitOk;
}

}  // namespace

// Puts the outcome of opening a book into words. An empty text means there is nothing to report,
// and refuseUnwritableBook tests for just that.
std::string bookNote(const BookOpening& o) {
    switch (o.kind) {
        case BookOpening::Kind::Opened:
            return {};
        case BookOpening::Kind::MovedAside:
            return o.path + " could not be used (" + o.reason + "): moved to " + o.movedTo +
                   ", a new book started";
        case BookOpening::Kind::InMemory:
            return "cannot keep a book at " + o.path + " (" + o.reason + ")";
        case BookOpening::Kind::InUse:
            return "the book " + o.path + " is in use by another ペコリナ";
        case BookOpening::Kind::Unreadable:
            return "cannot read the book " + o.path + " (" + o.reason + ")";
    }
    return {};
}

// Decides whether a command that writes may go on; book import and career both ask it before their
// first write. A book in use or held only in memory stops the command. A book moved aside does
// not: its note goes to stderr and the new book is used.
int refuseUnwritableBook(const char* command, const BookOpening& o) {
    const std::string note = bookNote(o);
    if (o.kind == BookOpening::Kind::InUse) {
        // refuse() is called for its message only; its status is dropped so that a busy book gets
        // an exit status of its own.
        refuse(std::string(command) + ": " + note + "; nothing was changed");
        return kExitBookInUse;
    }
    // What lives in memory is lost when the tool ends: a write there would be no write at all.
    if (o.kind == BookOpening::Kind::InMemory)
        return refuse(std::string(command) + ": " + note + "; nothing was changed");
    if (!note.empty()) std::fprintf(stderr, "pekorina-sim: %s\n", printable(note).c_str());
    return kExitOk;
}

// Checks the command and its operand count before it touches any book, then opens the book with
// the access the command needs. list and import finish on their own; show, export and trace share
// the lookup of ID further down.
int runBook(const std::vector<std::string>& args) {
    std::string dbPath;
    std::vector<std::string> operands;
    if (int status = parseArguments("book", args, {textOption("--db", dbPath, "--db takes a file")},
                                    operands);
        status != kExitOk)
        return status;
    const std::string command = operands.empty() ? "" : operands[0];
    // Operands are counted with the command word itself, so "show 7" is 2. Zero marks an unknown
    // or absent command. trace takes 3 or 4: with five operands want is 3, the counts differ and
    // the usage is printed.
    const std::size_t want = command == "list"     ? 1
                             : command == "show"   ? 2
                             : command == "import" ? 2
                             : command == "export" ? 3
                             : command == "trace"  ? (operands.size() == 4 ? 4 : 3)
                                                   : 0;
    if (want == 0 || operands.size() != want) {
        std::fprintf(stderr,
                     "usage: pekorina-sim book [--db DB] list | show ID | export ID FILE | "
                     "trace ID RACE [RANDOMS] | import FILE\n");
        return kExitBadInput;
    }
    if (dbPath.empty()) dbPath = gameBook();
    // Only import may go on without an existing file; for the reading commands a mistyped path is
    // reported as such.
    if (::access(dbPath.c_str(), F_OK) != 0 && command != "import")
        return refuse("book: no book at " + dbPath);
    // Only import writes; the other commands read the book as it lies, even while the game plays.
    const bool writes = command == "import";
    Book book(dbPath, writes ? BookAccess::Writing : BookAccess::ReadOnly);
    if (writes) {
        if (const int status = refuseUnwritableBook("book", book.opening()); status != kExitOk)
            return status;
    } else if (book.opening().kind != BookOpening::Kind::Opened) {
        return refuse("book: " + bookNote(book.opening()));
    }

    if (command == "list") {
        std::string out;
        for (const BookMouse& m : book.mice()) out += listLine(m);
        std::fputs(out.c_str(), stdout);
        return kExitOk;
    }
    if (command == "import") {
        RegisteredMouse m;
        if (!readRegistration("book", operands[1], m).ok()) return kExitBadInput;
        std::vector<Arrival> arrival{
            {.source = operands[1], .read = FileResult::done(), .mouse = m}};
        const std::vector<std::int64_t> added = admitArrivals(book, arrival);
        // A mouse the book already holds counts as success: its existing id goes to stdout and the
        // remark to stderr, so a script reads one id either way.
        if (arrival[0].inBook && added.empty()) {
            std::fprintf(stderr, "pekorina-sim: book: %s is already in the book\n",
                         printable(m.name).c_str());
            std::printf("%lld\n", static_cast<long long>(arrival[0].inBook));
            return kExitOk;
        }
        // Nothing added and no earlier entry leaves 0, which is never a mouse's id here, and is
        // reported as a failed write.
        const std::int64_t id = added.empty() ? 0 : added[0];
        if (!id) return refuse("book: cannot write into " + dbPath);
        std::printf("%lld\n", static_cast<long long>(id));
        return kExitOk;
    }
    std::int64_t id = 0;
    if (!parseId(operands[1], id)) return refuse("book: ID is a mouse's number: " + operands[1]);
    const std::optional<BookMouse> m = book.mouse(id);
    if (!m) return refuse("book: no mouse " + operands[1] + " in " + dbPath);
    if (command == "show") {
        std::fputs(page(book, *m).c_str(), stdout);
        return kExitOk;
    }
    if (command == "export") {
        // Both tests come before any bytes are made, so a refused export leaves FILE as it was.
        if (m->damaged)
            return refuse("book: mouse " + operands[1] + " is damaged in the book: not written");
        if (!m->sireKnown())
            return refuse("book: mouse " + operands[1] + " has no known sire to write");
        std::string bytes;
        // The registration is built completely in memory first; if that fails, the target file is
        // not opened.
        if (FileResult r = makeRegistrationFile(recordsOf(*m, ""), bytes); !r.ok())
            return refuse("book: " + r.message);
        if (!writeFileAtomically(operands[2], bytes).ok())
            return refuse("book: cannot write " + operands[2]);
        return kExitOk;
    }
    // Only trace can get here: the operand table has turned away unknown words and the branches
    // above have returned for the others.
    return trace(book, id, operands);
}

}  // namespace pekorina::sim
