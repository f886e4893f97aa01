/*
 * Works out what a book of each version should hold by running the migrations in an in-memory
 * database, then compares a real book with the result. check reads the book's own version number,
 * lists its sqlite_master and wants the two lists to hold the same objects, so an addition, a
 * change and a loss are all refused. require goes down to the columns and leaves the looking up of
 * names to SQLite. The expected lists come from the same text that migrationFrom hands out, so a
 * table's definition is written down once.
 */
#include "book/schema.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/columns.h"

namespace pekorina::schema {

namespace {

// Each step brings a book from version N to N + 1; a book is walked up step by step, each step
// in the transaction that also sets its version.
constexpr const char* kMigrations[] = {
    // 0 → 1: the career in progress, the stud book.
    R"sql(
CREATE TABLE career (
  slot INTEGER PRIMARY KEY CHECK (slot = 1),
  status INTEGER NOT NULL,
  phase INTEGER NOT NULL,
  random TEXT NOT NULL,
  dam_mouse INTEGER REFERENCES mouse(id) ON DELETE SET NULL,
  generation INTEGER NOT NULL,
  saved_at TEXT NOT NULL,
  name TEXT NOT NULL,
  pedigree TEXT NOT NULL,
  dam_code TEXT NOT NULL,
  sire_page INTEGER NOT NULL,
  chosen_sire INTEGER NOT NULL,
  top_speed REAL NOT NULL,
  stamina REAL NOT NULL,
  acceleration REAL NOT NULL,
  spurt REAL NOT NULL,
  week INTEGER NOT NULL,
  rank INTEGER NOT NULL,
  condition INTEGER NOT NULL,
  trend INTEGER NOT NULL,
  races REAL NOT NULL,
  wins INTEGER NOT NULL,
  resume_music INTEGER NOT NULL,
  race_distance INTEGER NOT NULL,
  course_variant INTEGER NOT NULL,
  player_slot INTEGER NOT NULL,
  music_track INTEGER NOT NULL,
  field TEXT NOT NULL
);
CREATE TABLE career_race (
  number INTEGER PRIMARY KEY,
  week INTEGER NOT NULL,
  caption TEXT NOT NULL,
  distance INTEGER NOT NULL,
  place INTEGER NOT NULL,
  start TEXT NOT NULL
);
CREATE TABLE script_run (
  slot INTEGER PRIMARY KEY CHECK (slot = 1),
  acts INTEGER NOT NULL,
  transcript TEXT NOT NULL,
  source TEXT NOT NULL
);
CREATE TABLE mouse (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  pedigree TEXT NOT NULL,
  top_speed REAL NOT NULL,
  stamina REAL NOT NULL,
  acceleration REAL NOT NULL,
  spurt REAL NOT NULL,
  races INTEGER NOT NULL,
  wins INTEGER NOT NULL,
  rank INTEGER NOT NULL,
  sire INTEGER NOT NULL,
  dam_code TEXT NOT NULL,
  dam_mouse INTEGER REFERENCES mouse(id) ON DELETE SET NULL,
  generation INTEGER NOT NULL,
  imported INTEGER NOT NULL,
  recorded_at TEXT NOT NULL
);
CREATE INDEX mouse_by_dam ON mouse(dam_mouse);
CREATE TABLE race (
  id INTEGER PRIMARY KEY,
  mouse INTEGER NOT NULL REFERENCES mouse(id) ON DELETE CASCADE,
  number INTEGER NOT NULL,
  week INTEGER NOT NULL,
  caption TEXT NOT NULL,
  distance INTEGER NOT NULL,
  place INTEGER NOT NULL,
  start TEXT NOT NULL
);
CREATE UNIQUE INDEX race_by_mouse ON race(mouse, number);
CREATE TABLE kept (
  key TEXT PRIMARY KEY,
  value
);
)sql",
    // 1 → 2: leagues, each with its entrants as they raced and its races with their starts, and
    // the rating a stud-book mouse carries from one league into the next.
    R"sql(
CREATE TABLE league (
  id INTEGER PRIMARY KEY,
  seed INTEGER NOT NULL,
  distance INTEGER NOT NULL,
  rounds INTEGER NOT NULL,
  started_at TEXT NOT NULL
);
CREATE TABLE league_entrant (
  league INTEGER NOT NULL REFERENCES league(id) ON DELETE CASCADE,
  number INTEGER NOT NULL,
  mouse INTEGER REFERENCES mouse(id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  top_speed REAL NOT NULL,
  stamina REAL NOT NULL,
  acceleration REAL NOT NULL,
  spurt REAL NOT NULL,
  mu REAL NOT NULL,
  sigma REAL NOT NULL,
  races INTEGER NOT NULL,
  wins INTEGER NOT NULL,
  top_three INTEGER NOT NULL,
  place_sum INTEGER NOT NULL,
  sat_out INTEGER NOT NULL,
  history TEXT NOT NULL,
  PRIMARY KEY (league, number)
);
CREATE INDEX league_entrant_by_mouse ON league_entrant(mouse);
CREATE TABLE league_race (
  league INTEGER NOT NULL REFERENCES league(id) ON DELETE CASCADE,
  round INTEGER NOT NULL,
  heat INTEGER NOT NULL,
  distance INTEGER NOT NULL,
  runners TEXT NOT NULL,
  places TEXT NOT NULL,
  start TEXT NOT NULL,
  PRIMARY KEY (league, round, heat)
);
CREATE TABLE mouse_rating (
  mouse INTEGER PRIMARY KEY REFERENCES mouse(id) ON DELETE CASCADE,
  mu REAL NOT NULL,
  sigma REAL NOT NULL
);
)sql",
};
// A step's index is the version it starts from: index 0 leads to version 1, index 1 to version 2.
// Adding a step without raising kBookSchemaVersion, or the reverse, stops the build here.
static_assert(std::size(kMigrations) == kBookSchemaVersion);

// One schema object as sqlite_master lists it; runs of white space count as one.
struct SchemaObject {
    // For an index or a trigger, table is the table it belongs to; for a table it is its own name.
    // sql stays empty for an index SQLite makes by itself, such as the one behind the text primary
    // key of kept.
    std::string type, name, table, sql;
    bool operator==(const SchemaObject&) const = default;
};

// A pending space is written only once another character follows, and not before the first one, so
// both ends come out trimmed: "  a \n b " gives "a b". A space is not added where there was none,
// so "a(b" and "a (b" still differ.
std::string squeezed(const std::string& sql) {
    std::string out;
    bool space = false;
    for (const char c : sql) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

std::vector<SchemaObject> schemaOf(sql::Connection& db) {
    std::vector<SchemaObject> out;
    sql::Statement s(db,
                     "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master "
                     "ORDER BY type, name");
    while (s.step()) out.push_back({s.text(0), s.text(1), s.text(2), squeezed(s.text(3))});
    return out;
}

// What the migrations make, for each version: built once in a database of its own.
const std::vector<SchemaObject>& schemaOfVersion(std::int64_t version) {
    // Filled at the first call and kept until the program ends. Should a step throw, the static
    // counts as not yet initialised and the next call tries again.
    static const auto schemas = [] {
        // One slot more than there are steps, because version 0 is the empty database before the
        // first of them.
        std::array<std::vector<SchemaObject>, kBookSchemaVersion + 1> out;
        sql::Connection db;
        db.open(":memory:");
        for (int v = 0; v <= kBookSchemaVersion; ++v) {
            // The same database is carried along, so the list taken at v holds what steps 1 to v
            // made together.
            if (v > 0) db.exec(kMigrations[v - 1]);
            out[static_cast<std::size_t>(v)] = schemaOf(db);
        }
        return out;
    }();
    // Not range-checked here: version must lie between 0 and kBookSchemaVersion, which check makes
    // sure of before it calls.
    return schemas[static_cast<std::size_t>(version)];
}

// An object's name as a reason shows it: a planted one may be of any length.
std::string shortName(const SchemaObject& o) {
    return o.type + " " + (o.name.size() > 40 ? o.name.substr(0, 40) + "..." : o.name);
}

}  // namespace

// The text is a literal that lives as long as the program and may hold many statements, which
// Connection::exec runs in one call. It does not set user_version; the caller has to do that.
const char* migrationFrom(int version) {
    return kMigrations[version];
}

void check(sql::Connection& db) {
    // A file SQLite has only just created reads 0 here and lists no objects, so it passes as
    // version 0.
    const std::int64_t version = db.integer("PRAGMA user_version");
    // Both bounds must be tested before schemaOfVersion uses the number as an index. The codes
    // differ, so a caller can tell a newer book from a damaged one.
    if (version > kBookSchemaVersion)
        throw sql::Error(SQLITE_CANTOPEN, "made by a newer version of the game");
    if (version < 0) throw sql::Error(SQLITE_CORRUPT, "damaged: no version of the game");
    const std::vector<SchemaObject> found = schemaOf(db);
    const std::vector<SchemaObject>& made = schemaOfVersion(version);
    for (const SchemaObject& o : found) {
        if (std::find(made.begin(), made.end(), o) != made.end()) continue;
        // Chooses the wording only: the same type and name with another definition is "changed",
        // anything else "unknown". Either way the book is refused.
        const bool known = std::any_of(made.begin(), made.end(), [&](const SchemaObject& m) {
            return m.type == o.type && m.name == o.name;
        });
        throw sql::Error(SQLITE_CORRUPT, std::string("damaged: ") +
                                             (known ? "changed " : "unknown ") + shortName(o));
    }
    // The search the other way round. A book that lost mouse_by_dam has nothing foreign in it, so
    // it gets through the first loop and is caught here.
    for (const SchemaObject& m : made)
        if (std::find(found.begin(), found.end(), m) == found.end())
            throw sql::Error(SQLITE_CORRUPT, "damaged: missing " + shortName(m));
}

void require(sql::Connection& db) {
    // Preparing a statement that names them all says whether they are there.
    const std::string tables[][2] = {
        {"career", std::string("slot, ") + columns::kLineage + ", " + columns::kCareer},
        {"career_race", columns::kRace},
        {"script_run", "slot, acts, transcript, source"},
        {"mouse", columns::kMouse},
        {"race", std::string("id, mouse, ") + columns::kRace},
        {"kept", "key, value"},
    };
    // The constructor throws when a table or column does not resolve, and the temporary is
    // finalised at once. It is never stepped, so no row is read however large the book is.
    for (const auto& [table, names] : tables)
        sql::Statement(db, "SELECT " + names + " FROM " + table + " LIMIT 0");
}

}  // namespace pekorina::schema
