// The stud book: every mouse that retired or was read from another player's file, its races and
// its dam line, the mouse last written as the home-made dam, and the files a mouse is written as.

#include <cstdio>
#include <limits>
#include <set>

#include "book/book.h"
#include "book/columns.h"
#include "career/career.h"
#include "files/homeMadeDam.h"
#include "race/race.h"
#include "state/tables.h"

namespace pekorina {

namespace {

// The row of kept under this key holds a mouse's id, written by setHomeMadeDam and read by
// homeMadeDam.
constexpr const char* kHomeMadeDamKey = "home_made_dam";

constexpr const char* kUnknownSireMessage = "父チュウが分からないので登録できません";
constexpr const char* kNoPedigreeMessage = "血統が分からないので繁殖入りできません";
constexpr const char* kNoMouseMessage = "このチュウは名鑑にいません";
constexpr const char* kDamagedMouseMessage = "このチュウの記録は壊れているので書き出せません";

}  // namespace

// An SQLite error is not passed on: the list then holds the rows read before it, or nothing when
// the query could not be prepared.
std::vector<BookMouse> Book::mice() {
    std::vector<BookMouse> out;
    try {
        sql::Statement s(db_, std::string("SELECT ") + columns::kMouse + " FROM mouse ORDER BY id");
        while (s.step()) out.push_back(columns::readMouse(s));
    } catch (const sql::Error&) {
    }
    return out;
}

std::optional<BookMouse> Book::mouse(std::int64_t id) {
    try {
        sql::Statement s(db_,
                         std::string("SELECT ") + columns::kMouse + " FROM mouse WHERE id = ?");
        s.bind(1, id);
        if (s.step()) return columns::readMouse(s);
    } catch (const sql::Error&) {
    }
    return std::nullopt;
}

// Without starts the query puts an empty literal in that column, so readRace finds the same
// columns in the same places while the start texts are left out. A row readRace gives nothing for
// is skipped.
std::vector<BookRace> Book::races(std::int64_t id, bool withStarts) {
    std::vector<BookRace> out;
    try {
        // A career runs a race a week at most.
        sql::Statement s(db_, std::string("SELECT number, week, caption, distance, place, ") +
                                  (withStarts ? "start" : "''") +
                                  " FROM race WHERE mouse = ? ORDER BY number LIMIT " +
                                  std::to_string(kCareerWeeks));
        s.bind(1, id);
        while (s.step())
            if (std::optional<BookRace> r = columns::readRace(s)) out.push_back(std::move(*r));
    } catch (const sql::Error&) {
    }
    return out;
}

std::optional<RaceStart> Book::raceStart(std::int64_t id, int number, std::string& error) {
    try {
        sql::Statement s(db_, "SELECT start FROM race WHERE mouse = ? AND number = ?");
        s.bind(1, id).bind(2, number);
        if (!s.step()) {
            error = "no such race";
            return std::nullopt;
        }
        columns::Row row(s);
        const std::string text = row.text("start", kMaxRaceStartBytes);
        RaceStart start;
        // Damage to the stored text is settled before any decoding. Then decodeRaceStart has to
        // accept it, and only a decoded start reaches isRaceAtStart.
        if (!row.damage().empty()) {
            error = row.damage();
            return std::nullopt;
        }
        if (!decodeRaceStart(text, start, error) || !isRaceAtStart(start, error))
            return std::nullopt;
        return start;
    } catch (const sql::Error& e) {
        error = e.what();
        return std::nullopt;
    }
}

// The mouse asked for is not part of the line, which starts with its dam. For a loop where 9 has
// dam 5 and 5 has dam 9, seen starts as {9}, 5 is added and listed, then 9 cannot be inserted
// again and the line is just 5.
std::vector<BookMouse> Book::damLine(std::int64_t id) {
    std::vector<BookMouse> line;
    std::optional<BookMouse> m = mouse(id);
    // The game never writes a loop, nor lines anywhere near this long; a hand-made one ends at
    // the first mouse seen twice.
    std::set<std::int64_t> seen{id};
    while (m && m->damMouse > 0 && line.size() < static_cast<std::size_t>(kMaxDamLine) &&
           seen.insert(m->damMouse).second) {
        // A dam that cannot be read leaves m empty, which ends the line there.
        m = mouse(m->damMouse);
        if (m) line.push_back(*m);
    }
    return line;
}

// The schema removes the mouse's races and rating along with it, and sets to NULL the references
// that daughters, league entrants and the career hold. SQLite acts on those clauses only while
// foreign keys are switched on for the connection.
bool Book::deleteMouse(std::int64_t id) {
    return writeAll(*this, [&] {
        sql::Statement s(db_, "DELETE FROM mouse WHERE id = ?");
        s.bind(1, id).run();
    });
}

std::int64_t Book::importMouse(const RegisteredMouse& r) {
    // Only what the book can give back as it was taken.
    constexpr double kMostInt = std::numeric_limits<int>::max();
    // The ranges are written as negations so that a NaN, for which every comparison is false, is
    // refused as well. The upper limits keep the casts to int below within range. A sire of -1
    // passes, as it stands for unknown.
    if (r.name.size() > kMaxNameBytes || !(r.races >= 0 && r.races <= kMostInt) ||
        !(r.wins >= 0 && r.wins <= kMostInt) || !(r.sire >= -1 && r.sire < kAncestorRows) ||
        !abilitiesInRange(r.abilities))
        return 0;
    std::int64_t id = 0;
    const bool ok = writeAll(*this, [&] {
        // What is not set here keeps its default: no pedigree, no dam, rank and generation
        // unknown.
        BookMouse m;
        m.name = r.name;
        m.abilities = r.abilities;
        m.races = static_cast<int>(r.races);
        m.wins = static_cast<int>(r.wins);
        m.sire = r.sire;
        m.imported = true;
        id = columns::insertMouse(db_, m, columns::Lineage::OfTheMouse);
    });
    // id may already be set when the write as a whole fails, so ok decides.
    return ok ? id : 0;
}

std::int64_t Book::homeMadeDam() {
    try {
        // The join yields a row only while a mouse with the kept id exists, so an id left behind
        // by a deletion reads as 0.
        sql::Statement s(db_,
                         "SELECT mouse.id FROM kept JOIN mouse ON mouse.id = kept.value "
                         "WHERE kept.key = ?");
        s.bind(1, std::string_view(kHomeMadeDamKey));
        if (s.step()) return s.integer(0);
    } catch (const sql::Error&) {
    }
    return 0;
}

bool Book::setHomeMadeDam(std::int64_t id) {
    return writeAll(*this, [&] {
        // key is the primary key, so REPLACE overwrites the former choice and one row remains.
        sql::Statement s(db_, "INSERT OR REPLACE INTO kept (key, value) VALUES (?, ?)");
        s.bind(1, std::string_view(kHomeMadeDamKey)).bind(2, id).run();
    });
}

FileResult Book::writeRegistration(std::int64_t id, const std::string& appDir) {
    const std::optional<BookMouse> m = mouse(id);
    if (!m) return FileResult::refusal(kNoMouseMessage);
    if (m->damaged) return FileResult::refusal(kDamagedMouseMessage);
    // The sire is enough here; a pedigree is not asked for, since recordsOf falls back on the
    // sire's number.
    if (!m->sireKnown()) return FileResult::refusal(kUnknownSireMessage);
    return writeRegistrationFile(recordsOf(*m, appDir));
}

FileResult Book::writeHomeMadeDam(std::int64_t id, const std::string& appDir) {
    const std::optional<BookMouse> m = mouse(id);
    if (!m) return FileResult::refusal(kNoMouseMessage);
    if (m->damaged) return FileResult::refusal(kDamagedMouseMessage);
    // Stricter than writeRegistration: a mouse from importMouse has no pedigree and is refused
    // even when its sire is known.
    if (m->pedigree.empty()) return FileResult::refusal(kNoPedigreeMessage);
    // The qualified name reaches the free function that writes the file; without it the name would
    // find this member, which hides the other.
    FileResult r = pekorina::writeHomeMadeDam(recordsOf(*m, appDir));
    // Remembered only once the file is written, so a failed write leaves the former choice in
    // place. The result returned speaks of the file alone.
    if (r.ok()) setHomeMadeDam(id);
    return r;
}

GameState recordsOf(const BookMouse& m, const std::string& appDir) {
    GameState g;
    g.appDir = appDir;
    g.mouseName = m.name;
    g.races = m.races;
    g.wins = m.wins;
    setAbilities(g, m.abilities);
    // An unknown rank goes through as -1.
    g.rank = m.rank;
    if (!m.pedigree.empty()) {
        g.pedigreeCode = m.pedigree;
    } else if (m.sireKnown()) {
        // A mouse read from a file is known by its sire alone, all the file carries of its line.
        char sire[16];
        // Padded to three digits, so sire 7 becomes "007". With neither a pedigree nor a sire,
        // pedigreeCode stays as GameState starts it.
        std::snprintf(sire, sizeof sire, "%03d", m.sire);
        g.pedigreeCode = sire;
    }
    return g;
}

}  // namespace pekorina
