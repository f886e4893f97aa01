#include "book/book.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>

#include "career/career.h"
#include "files/homeMadeDam.h"
#include "flow/resumable.h"
#include "race/race.h"
#include "state/folders.h"
#include "state/tables.h"
#include "state/text.h"

namespace pekorina {

namespace fs = std::filesystem;

namespace {

// --- The schema ---------------------------------------------------------------------------------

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
static_assert(std::size(kMigrations) == kBookSchemaVersion);

// The tables the opening check reads through: the career in progress, which start-up offers to
// take up. The stud book, thousands of mice and their races, is read when it is opened; damage
// there shows as a mouse or a race that cannot be read, never as a game that cannot start.
constexpr const char* kCheckedTables[] = {"career", "career_race", "script_run", "kept"};

constexpr const char* kHomeMadeDamKey = "home_made_dam";
// The mouse of the career kept at its retirement window, for 繁殖入り when it is taken up again.
constexpr const char* kRetiredMouseKey = "retired_mouse";

// One schema object as sqlite_master lists it; runs of white space count as one.
struct SchemaObject {
    std::string type, name, table, sql;
    bool operator==(const SchemaObject&) const = default;
};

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
    static const auto schemas = [] {
        std::array<std::vector<SchemaObject>, kBookSchemaVersion + 1> out;
        sql::Connection db;
        db.open(":memory:");
        for (int v = 0; v <= kBookSchemaVersion; ++v) {
            if (v > 0) db.exec(kMigrations[v - 1]);
            out[static_cast<std::size_t>(v)] = schemaOf(db);
        }
        return out;
    }();
    return schemas[static_cast<std::size_t>(version)];
}

// An object's name as a reason shows it: a planted one may be of any length.
std::string shortName(const SchemaObject& o) {
    return o.type + " " + (o.name.size() > 40 ? o.name.substr(0, 40) + "..." : o.name);
}

// Throws when the book was made by a newer game or holds anything the migrations did not make
// (a trigger, a view, another table or index, a table changed): a trigger planted in a book would
// run with the game's rights at its next save, so such a book is damaged.
void checkSchema(sql::Connection& db) {
    const std::int64_t version = db.integer("PRAGMA user_version");
    if (version > kBookSchemaVersion)
        throw sql::Error(SQLITE_CANTOPEN, "made by a newer version of the game");
    if (version < 0) throw sql::Error(SQLITE_CORRUPT, "damaged: no version of the game");
    const std::vector<SchemaObject> found = schemaOf(db);
    const std::vector<SchemaObject>& made = schemaOfVersion(version);
    for (const SchemaObject& o : found) {
        if (std::find(made.begin(), made.end(), o) != made.end()) continue;
        const bool known = std::any_of(made.begin(), made.end(), [&](const SchemaObject& m) {
            return m.type == o.type && m.name == o.name;
        });
        throw sql::Error(SQLITE_CORRUPT, std::string("damaged: ") +
                                             (known ? "changed " : "unknown ") + shortName(o));
    }
    for (const SchemaObject& m : made)
        if (std::find(found.begin(), found.end(), m) == found.end())
            throw sql::Error(SQLITE_CORRUPT, "damaged: missing " + shortName(m));
}

constexpr const char* kUnknownSireMessage = "父チュウが分からないので登録できません";
constexpr const char* kNoPedigreeMessage = "血統が分からないので繁殖入りできません";
constexpr const char* kNoMouseMessage = "このチュウは名鑑にいません";
constexpr const char* kDamagedMouseMessage = "このチュウの記録は壊れているので書き出せません";

// The local time now, in a strftime format.
std::string nowAs(const char* format) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// When a row was written, as the stud book shows it.
std::string nowText() {
    return nowAs("%Y-%m-%d %H:%M");
}

// When the career row is written, to the nanosecond: it also tells one writer's save from
// another's.
std::string careerStamp() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    char buf[48];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%09ld", static_cast<long>(ts.tv_nsec));
    return buf;
}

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
    const std::string base = path + ".broken-" + nowAs("%Y%m%d-%H%M%S");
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

// The career's columns in the order every statement names them, after the bookkeeping ones.
constexpr const char* kCareerColumns =
    "status, phase, random, dam_mouse, generation, saved_at, name, pedigree, dam_code, "
    "sire_page, chosen_sire, top_speed, stamina, acceleration, spurt, week, rank, condition, "
    "trend, races, wins, resume_music, race_distance, course_variant, player_slot, music_track, "
    "field";
constexpr int kCareerColumnCount = 27;
constexpr int kSavedAtColumn = 6;  // its parameter in the statements above

void bindCareer(sql::Statement& s, const KeptCareer& c) {
    const GameState& g = c.records;
    int at = 1;
    s.bind(at++, static_cast<int>(c.status));
    s.bind(at++, static_cast<int>(c.phase));
    s.bind(at++, c.randomState);
    if (c.damMouse > 0)
        s.bind(at++, c.damMouse);
    else
        s.bindNull(at++);
    s.bind(at++, c.generation);
    s.bind(at++, nowText());
    s.bind(at++, g.mouseName);
    s.bind(at++, g.pedigreeCode);
    s.bind(at++, g.damCode);
    s.bind(at++, g.sirePage);
    s.bind(at++, g.chosenSire);
    s.bind(at++, g.topSpeed);
    s.bind(at++, g.stamina);
    s.bind(at++, g.acceleration);
    s.bind(at++, g.spurt);
    s.bind(at++, g.week);
    s.bind(at++, g.rank);
    s.bind(at++, g.condition);
    s.bind(at++, static_cast<int>(g.conditionTrend));
    s.bind(at++, g.races);
    s.bind(at++, g.wins);
    s.bind(at++, g.resumeMusic);
    s.bind(at++, static_cast<int>(g.raceDistance));
    s.bind(at++, static_cast<int>(g.courseVariant));
    s.bind(at++, static_cast<int>(g.playerSlot));
    s.bind(at++, static_cast<int>(g.musicTrack));
    RaceStart field;
    field.field = c.field;
    s.bind(at++, encodeRaceStart(field));
}

// Reads a row's columns in order, each checked against what the game writes into it before
// anything uses it: a column that holds something else gives its fallback and names the row's
// damage. Text is measured before it is copied.
class Row {
  public:
    explicit Row(const sql::Statement& s) : s_(s) {}

    std::int64_t whole(const char* what, std::int64_t lo, std::int64_t hi,
                       std::int64_t otherwise = 0) {
        const int col = at_++;
        if (s_.type(col) == SQLITE_INTEGER) {
            const std::int64_t v = s_.integer(col);
            if (v >= lo && v <= hi) return v;
        }
        return failed(what, otherwise);
    }
    // A column the game leaves NULL for "none", read as 0.
    std::int64_t wholeOrNull(const char* what, std::int64_t lo, std::int64_t hi) {
        if (s_.type(at_) != SQLITE_NULL) return whole(what, lo, hi);
        ++at_;
        return 0;
    }
    template <typename T>
    T whole(const char* what) {
        return static_cast<T>(
            whole(what, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    double number(const char* what) {
        const int col = at_++;
        const int type = s_.type(col);
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double v = s_.real(col);
            if (std::isfinite(v)) return v;
        }
        return failed(what, 0.0);
    }
    std::string text(const char* what, std::size_t maxBytes) {
        const int col = at_++;
        if (s_.type(col) == SQLITE_TEXT && s_.textBytes(col) <= maxBytes) return s_.text(col);
        return failed(what, std::string());
    }
    void skip() { ++at_; }

    template <typename T>
    T failed(const char* what, T otherwise) {
        if (damage_.empty()) damage_ = std::string(what) + " unreadable";
        return otherwise;
    }
    const std::string& damage() const { return damage_; }

  private:
    const sql::Statement& s_;
    int at_ = 0;
    std::string damage_;
};

// Generous for any Random::state().
constexpr std::size_t kMaxRandomStateBytes = 256;
// "2025-04-01 21:30" and then some.
constexpr std::size_t kMaxDateBytes = 64;
// "ダービー 中距離戦" and then some.
constexpr std::size_t kMaxCaptionBytes = 128;

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = utf8At(text, i);
        if (!c.valid) return false;
        i += c.size;
    }
    return true;
}

KeptCareer readCareer(const sql::Statement& s) {
    KeptCareer c;
    GameState& g = c.records;
    Row row(s);
    c.status = static_cast<CareerStatus>(row.whole("status", 0, 2));
    c.phase = static_cast<Phase>(row.whole<int>("phase"));
    c.randomState = row.text("random", kMaxRandomStateBytes);
    c.damMouse = row.wholeOrNull("dam_mouse", 1, std::numeric_limits<std::int64_t>::max());
    c.generation = static_cast<int>(row.whole("generation", 1, kMaxGeneration, 1));
    row.skip();  // saved_at
    g.mouseName = row.text("name", kMaxNameBytes);
    g.pedigreeCode = row.text("pedigree", kMaxFileBytes);
    g.damCode = row.text("dam_code", kMaxFileBytes);
    g.sirePage = row.whole<int>("sire_page");
    g.chosenSire = row.whole<int>("chosen_sire");
    g.topSpeed = row.number("top_speed");
    g.stamina = row.number("stamina");
    g.acceleration = row.number("acceleration");
    g.spurt = row.number("spurt");
    g.week = row.whole<int>("week");
    g.rank = row.whole<int>("rank");
    g.condition = row.whole<int>("condition");
    g.conditionTrend = row.whole<std::int16_t>("trend");
    g.races = row.number("races");
    g.wins = row.whole<int>("wins");
    g.resumeMusic = row.whole<int>("resume_music");
    g.raceDistance = row.whole<std::int16_t>("race_distance");
    g.courseVariant = row.whole<std::uint8_t>("course_variant");
    g.playerSlot = row.whole<std::int16_t>("player_slot");
    g.musicTrack = static_cast<Track>(row.whole<int>("music_track"));
    RaceStart field;
    std::string error;
    if (decodeRaceStart(row.text("field", kMaxRaceStartBytes), field, error))
        c.field = field.field;
    else
        row.failed("field", 0);
    c.damage = row.damage();
    if (c.damage.empty()) c.damage = careerRecordsDamage(g, c.field, c.phase);
    return c;
}

constexpr const char* kMouseColumns =
    "id, name, pedigree, top_speed, stamina, acceleration, spurt, races, wins, rank, sire, "
    "dam_code, dam_mouse, generation, imported, recorded_at";

// A part the game could not have written shows as unknown, and marks the mouse damaged.
BookMouse readMouse(const sql::Statement& s) {
    constexpr std::int64_t kMostInt = std::numeric_limits<int>::max();
    BookMouse m;
    Row row(s);
    m.id = row.whole("id", 1, std::numeric_limits<std::int64_t>::max());
    m.name = row.text("name", kMaxNameBytes);
    if (!isUtf8(m.name)) m.name = row.failed("name", std::string());
    m.pedigree = row.text("pedigree", 3 * kPedigreeGroups);
    if (!m.pedigree.empty() &&
        (m.pedigree.size() != 3 * kPedigreeGroups || !isPedigreeCode(m.pedigree)))
        m.pedigree = row.failed("pedigree", std::string());
    m.abilities.topSpeed = row.number("top_speed");
    m.abilities.stamina = row.number("stamina");
    m.abilities.acceleration = row.number("acceleration");
    m.abilities.spurt = row.number("spurt");
    if (!abilitiesInRange(m.abilities)) {
        row.failed("abilities", 0.0);
        m.abilities = {};
    }
    m.races = static_cast<int>(row.whole("races", 0, kMostInt));
    m.wins = static_cast<int>(row.whole("wins", 0, kMostInt));
    m.rank = static_cast<int>(
        row.whole("rank", BookMouse::kUnknownRank, kRankS, BookMouse::kUnknownRank));
    m.sire = static_cast<int>(
        row.whole("sire", BookMouse::kUnknownSire, kAncestorRows - 1, BookMouse::kUnknownSire));
    m.damCode = row.text("dam_code", kMaxFileBytes);
    if (!m.damCode.empty() && !isPedigreeCode(m.damCode))
        m.damCode = row.failed("dam_code", std::string());
    m.damMouse = row.wholeOrNull("dam_mouse", 1, std::numeric_limits<std::int64_t>::max());
    m.generation =
        static_cast<int>(row.whole("generation", BookMouse::kUnknownGeneration, kMaxGeneration));
    m.imported = row.whole("imported", 0, 1) != 0;
    m.recordedAt = row.text("recorded_at", kMaxDateBytes);
    m.damaged = !row.damage().empty();
    return m;
}

// The race of a row, or nullopt when the game could not have written it. The start is read
// when the statement selects it as the sixth column.
std::optional<BookRace> readRace(const sql::Statement& s) {
    Row row(s);
    BookRace r;
    r.number = static_cast<int>(row.whole("number", 1, std::numeric_limits<int>::max()));
    r.week = static_cast<int>(row.whole("week", 0, kCareerWeeks - 1));
    r.caption = row.text("caption", kMaxCaptionBytes);
    r.distance = static_cast<int>(row.whole("distance", 0, 2));
    r.place = static_cast<int>(row.whole("place", 0, kRunnerCount));
    r.start = row.text("start", kMaxRaceStartBytes);
    if (!row.damage().empty() || !isUtf8(r.caption)) return std::nullopt;
    return r;
}

// Every table and column the game reads and writes is there: a book that lost one (a hand
// edit, another program) would fail at the first save or retirement that needs it, long after the
// opening could have started a fresh book. Preparing a statement that names them all says so.
void requireSchema(sql::Connection& db) {
    const std::string tables[][2] = {
        {"career", std::string("slot, ") + kCareerColumns},
        {"career_race", "number, week, caption, distance, place, start"},
        {"script_run", "slot, acts, transcript, source"},
        {"mouse", kMouseColumns},
        {"race", "id, mouse, number, week, caption, distance, place, start"},
        {"kept", "key, value"},
    };
    for (const auto& [table, columns] : tables)
        sql::Statement(db, "SELECT " + columns + " FROM " + table + " LIMIT 0");
}

std::int64_t insertMouse(sql::Connection& db, const BookMouse& m) {
    sql::Statement s(db,
                     "INSERT INTO mouse (name, pedigree, top_speed, stamina, acceleration, spurt, "
                     "races, wins, rank, sire, dam_code, dam_mouse, generation, imported, "
                     "recorded_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    s.bind(1, m.name).bind(2, m.pedigree);
    s.bind(3, m.abilities.topSpeed).bind(4, m.abilities.stamina);
    s.bind(5, m.abilities.acceleration).bind(6, m.abilities.spurt);
    s.bind(7, m.races).bind(8, m.wins);
    s.bind(9, m.rank).bind(10, m.sire).bind(11, m.damCode);
    if (m.damMouse > 0)
        s.bind(12, m.damMouse);
    else
        s.bindNull(12);
    s.bind(13, m.generation).bind(14, m.imported ? 1 : 0).bind(15, nowText());
    s.run();
    return db.lastInsertId();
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
            checkSchema(db_);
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
        checkSchema(db_);
        if (db_.integer("PRAGMA user_version") > 0) requireSchema(db_);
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
            requireSchema(db_);
            return;
        }
        db_.exec("BEGIN IMMEDIATE");
        try {
            // Another copy may have migrated while this one waited for the lock.
            const std::int64_t now = db_.integer("PRAGMA user_version");
            if (now == version) {
                db_.exec(kMigrations[version]);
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

// --- The career in progress ---------------------------------------------------------------------

// Writes the career row with `token` as its saved_at. An update lands only over the row as this
// book last wrote or took it up: a row another writer changed meanwhile is theirs, and the save
// fails rather than pass over it without a word.
void Book::setCareerRow(const KeptCareer& c, bool replace, const std::string& token) {
    std::string sqlText = replace ? "INSERT OR REPLACE INTO career (slot, " : "UPDATE career SET (";
    sqlText += kCareerColumns;
    if (replace) {
        sqlText += ") VALUES (1";
        for (int i = 0; i < kCareerColumnCount; ++i) sqlText += ",?";
        sqlText += ")";
    } else {
        sqlText += ") = (?";
        for (int i = 1; i < kCareerColumnCount; ++i) sqlText += ",?";
        sqlText += ") WHERE slot = 1";
        if (!careerToken_.empty()) sqlText += " AND saved_at = ?";
    }
    sql::Statement s(db_, sqlText);
    bindCareer(s, c);
    s.bind(kSavedAtColumn, token);
    if (!replace && !careerToken_.empty()) s.bind(kCareerColumnCount + 1, careerToken_);
    s.run();
    if (!replace && !careerToken_.empty() && sqlite3_changes(db_.handle()) != 1) {
        careerChanged_ = true;
        throw sql::Error(SQLITE_CONSTRAINT, "the career was changed by another writer");
    }
}

bool Book::startCareer(const KeptCareer& c) {
    const std::string token = careerStamp();
    const bool ok = writeAll(*this, [&] {
        db_.exec("DELETE FROM career_race; DELETE FROM script_run");
        setCareerRow(c, true, token);
    });
    if (ok) {
        careerToken_ = token;
        careerChanged_ = false;
    }
    return ok;
}

bool Book::saveCareer(const KeptCareer& c, const BookRace* race) {
    const std::string token = careerStamp();
    const bool ok = writeAll(*this, [&] {
        setCareerRow(c, false, token);
        if (!race) return;
        sql::Statement s(db_,
                         "INSERT OR REPLACE INTO career_race (number, week, caption, distance, "
                         "place, start) VALUES ((SELECT count(*) + 1 FROM career_race),?,?,?,?,?)");
        s.bind(1, race->week).bind(2, race->caption).bind(3, race->distance);
        s.bind(4, race->place).bind(5, race->start);
        s.run();
    });
    if (ok) careerToken_ = token;
    return ok;
}

std::int64_t Book::retireCareer(const KeptCareer& c) {
    std::int64_t id = 0;
    const std::string token = careerStamp();
    const bool ok = writeAll(*this, [&] {
        const GameState& g = c.records;
        BookMouse m;
        m.name = g.mouseName;
        m.pedigree = g.pedigreeCode;
        m.abilities = abilitiesOf(g);
        m.races = static_cast<int>(g.races);
        m.wins = g.wins;
        m.rank = g.rank;
        m.sire = codeGroup(g.pedigreeCode, 0);
        m.damCode = g.damCode;
        // The dam may have been deleted from the book during the career.
        if (c.damMouse > 0 && mouse(c.damMouse)) m.damMouse = c.damMouse;
        m.generation = c.generation;
        id = insertMouse(db_, m);
        sql::Statement races(db_,
                             "INSERT INTO race (mouse, number, week, caption, distance, place, "
                             "start) SELECT ?, number, week, caption, distance, place, start "
                             "FROM career_race ORDER BY number");
        races.bind(1, id).run();
        db_.exec("DELETE FROM career_race");
        // Still in progress: a game that ends before the retirement window is done with brings
        // that window back, and the mouse is in the stud book once.
        KeptCareer done = c;
        done.status = CareerStatus::InProgress;
        done.phase = Phase::Retirement;
        setCareerRow(done, false, token);
        sql::Statement kept(db_, "INSERT OR REPLACE INTO kept (key, value) VALUES (?, ?)");
        kept.bind(1, std::string_view(kRetiredMouseKey)).bind(2, id).run();
    });
    if (!ok) return 0;
    careerToken_ = token;
    return id;
}

bool Book::finishCareer() {
    return writeAll(*this, [&] {
        sql::Statement s(db_, "UPDATE career SET status = ? WHERE status = ? AND phase = ?");
        s.bind(1, static_cast<int>(CareerStatus::Retired));
        s.bind(2, static_cast<int>(CareerStatus::InProgress));
        s.bind(3, static_cast<int>(Phase::Retirement)).run();
        sql::Statement forget(db_, "DELETE FROM kept WHERE key = ?");
        forget.bind(1, std::string_view(kRetiredMouseKey)).run();
    });
}

std::int64_t Book::retiredMouse() {
    try {
        sql::Statement s(db_,
                         "SELECT mouse.id FROM kept JOIN mouse ON mouse.id = kept.value "
                         "JOIN career ON career.status = ? AND career.phase = ? "
                         "WHERE kept.key = ?");
        s.bind(1, static_cast<int>(CareerStatus::InProgress));
        s.bind(2, static_cast<int>(Phase::Retirement));
        s.bind(3, std::string_view(kRetiredMouseKey));
        if (s.step()) return s.integer(0);
    } catch (const sql::Error&) {
    }
    return 0;
}

bool Book::giveUpCareer() {
    return writeAll(*this, [&] {
        // A career taken up here is given up only as it was left here; one never taken up is
        // the one the player was asked about.
        sql::Statement s(db_, careerToken_.empty()
                                  ? "UPDATE career SET status = ?"
                                  : "UPDATE career SET status = ? WHERE saved_at = ?");
        s.bind(1, static_cast<int>(CareerStatus::GivenUp));
        if (!careerToken_.empty()) s.bind(2, careerToken_);
        s.run();
        if (!careerToken_.empty() && sqlite3_changes(db_.handle()) != 1) {
            careerChanged_ = true;
            throw sql::Error(SQLITE_CONSTRAINT, "the career was changed by another writer");
        }
        db_.exec("DELETE FROM career_race");
    });
}

bool Book::forgetCareer() {
    return writeAll(*this, [&] {
        db_.exec("DELETE FROM career; DELETE FROM career_race; DELETE FROM script_run");
    });
}

std::optional<KeptCareer> Book::keptCareer() {
    try {
        sql::Statement s(db_, std::string("SELECT ") + kCareerColumns + " FROM career");
        if (!s.step()) return std::nullopt;
        return readCareer(s);
    } catch (const sql::Error&) {
        return std::nullopt;
    }
}

std::optional<KeptCareer> Book::takeUpCareer() {
    std::optional<KeptCareer> kept = keptCareer();
    if (!kept) return kept;
    try {
        careerToken_ = db_.text("SELECT saved_at FROM career");
        careerChanged_ = false;
    } catch (const sql::Error&) {
        return std::nullopt;
    }
    return kept;
}

bool Book::hasCareerInProgress() {
    try {
        sql::Statement s(db_, "SELECT count(*) FROM career WHERE status = ?");
        s.bind(1, static_cast<int>(CareerStatus::InProgress));
        return s.step() && s.integer(0) > 0;
    } catch (const sql::Error&) {
        return false;
    }
}

std::vector<BookRace> Book::careerRaces() {
    std::vector<BookRace> out;
    try {
        sql::Statement s(db_,
                         "SELECT number, week, caption, distance, place, start FROM career_race "
                         "ORDER BY number LIMIT " +
                             std::to_string(kCareerWeeks));
        while (s.step())
            if (std::optional<BookRace> r = readRace(s)) out.push_back(std::move(*r));
    } catch (const sql::Error&) {
    }
    return out;
}

bool Book::saveScriptProgress(const ScriptProgress& p) {
    return writeAll(*this, [&] {
        sql::Statement s(db_,
                         "INSERT OR REPLACE INTO script_run (slot, acts, transcript, source) "
                         "VALUES (1,?,?,?)");
        s.bind(1, p.acts).bind(2, p.transcript).bind(3, p.source).run();
    });
}

std::optional<ScriptProgress> Book::scriptProgress() {
    try {
        sql::Statement s(db_, "SELECT acts, transcript, source FROM script_run");
        if (!s.step()) return std::nullopt;
        return ScriptProgress{static_cast<int>(s.integer(0)), s.text(1), s.text(2)};
    } catch (const sql::Error&) {
        return std::nullopt;
    }
}

// --- The stud book ------------------------------------------------------------------------------

std::vector<BookMouse> Book::mice() {
    std::vector<BookMouse> out;
    try {
        sql::Statement s(db_, std::string("SELECT ") + kMouseColumns + " FROM mouse ORDER BY id");
        while (s.step()) out.push_back(readMouse(s));
    } catch (const sql::Error&) {
    }
    return out;
}

std::optional<BookMouse> Book::mouse(std::int64_t id) {
    try {
        sql::Statement s(db_, std::string("SELECT ") + kMouseColumns + " FROM mouse WHERE id = ?");
        s.bind(1, id);
        if (s.step()) return readMouse(s);
    } catch (const sql::Error&) {
    }
    return std::nullopt;
}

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
            if (std::optional<BookRace> r = readRace(s)) out.push_back(std::move(*r));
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
        Row row(s);
        const std::string text = row.text("start", kMaxRaceStartBytes);
        RaceStart start;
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

std::vector<BookMouse> Book::damLine(std::int64_t id) {
    std::vector<BookMouse> line;
    std::optional<BookMouse> m = mouse(id);
    // The game never writes a loop, nor lines anywhere near this long; a hand-made one ends at
    // the first mouse seen twice.
    std::set<std::int64_t> seen{id};
    while (m && m->damMouse > 0 && line.size() < static_cast<std::size_t>(kMaxDamLine) &&
           seen.insert(m->damMouse).second) {
        m = mouse(m->damMouse);
        if (m) line.push_back(*m);
    }
    return line;
}

bool Book::deleteMouse(std::int64_t id) {
    return writeAll(*this, [&] {
        sql::Statement s(db_, "DELETE FROM mouse WHERE id = ?");
        s.bind(1, id).run();
    });
}

std::int64_t Book::importMouse(const RegisteredMouse& r) {
    // Only what the book can give back as it was taken.
    constexpr double kMostInt = std::numeric_limits<int>::max();
    if (r.name.size() > kMaxNameBytes || !(r.races >= 0 && r.races <= kMostInt) ||
        !(r.wins >= 0 && r.wins <= kMostInt) || !(r.sire >= -1 && r.sire < kAncestorRows) ||
        !abilitiesInRange(r.abilities))
        return 0;
    std::int64_t id = 0;
    const bool ok = writeAll(*this, [&] {
        BookMouse m;
        m.name = r.name;
        m.abilities = r.abilities;
        m.races = static_cast<int>(r.races);
        m.wins = static_cast<int>(r.wins);
        m.sire = r.sire;
        m.imported = true;
        id = insertMouse(db_, m);
    });
    return ok ? id : 0;
}

std::int64_t Book::homeMadeDam() {
    try {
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
        sql::Statement s(db_, "INSERT OR REPLACE INTO kept (key, value) VALUES (?, ?)");
        s.bind(1, std::string_view(kHomeMadeDamKey)).bind(2, id).run();
    });
}

FileResult Book::writeRegistration(std::int64_t id, const std::string& appDir) {
    const std::optional<BookMouse> m = mouse(id);
    if (!m) return FileResult::refusal(kNoMouseMessage);
    if (m->damaged) return FileResult::refusal(kDamagedMouseMessage);
    if (!m->sireKnown()) return FileResult::refusal(kUnknownSireMessage);
    return writeRegistrationFile(recordsOf(*m, appDir));
}

FileResult Book::writeHomeMadeDam(std::int64_t id, const std::string& appDir) {
    const std::optional<BookMouse> m = mouse(id);
    if (!m) return FileResult::refusal(kNoMouseMessage);
    if (m->damaged) return FileResult::refusal(kDamagedMouseMessage);
    if (m->pedigree.empty()) return FileResult::refusal(kNoPedigreeMessage);
    FileResult r = pekorina::writeHomeMadeDam(recordsOf(*m, appDir));
    if (r.ok()) setHomeMadeDam(id);
    return r;
}

std::string raceCaption(const std::string& weekRace) {
    constexpr std::string_view prefix = "今週のレースは";
    constexpr std::string_view suffix = "です";
    std::string_view s = weekRace;
    if (s.substr(0, prefix.size()) == prefix) s.remove_prefix(prefix.size());
    if (s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix)
        s.remove_suffix(suffix.size());
    return std::string(s);
}

GameState recordsOf(const BookMouse& m, const std::string& appDir) {
    GameState g;
    g.appDir = appDir;
    g.mouseName = m.name;
    g.races = m.races;
    g.wins = m.wins;
    setAbilities(g, m.abilities);
    g.rank = m.rank;
    if (!m.pedigree.empty()) {
        g.pedigreeCode = m.pedigree;
    } else if (m.sireKnown()) {
        // A mouse read from a file is known by its sire alone, all the file carries of its line.
        char sire[16];
        std::snprintf(sire, sizeof sire, "%03d", m.sire);
        g.pedigreeCode = sire;
    }
    return g;
}

}  // namespace pekorina
