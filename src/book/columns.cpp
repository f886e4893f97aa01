/*
 * Turns careers, mice and races into statement parameters and turns rows back into them. Both
 * directions work by position, so the order of the binds and reads here must match the column
 * lists in the statements. Reading goes through a Row, which swaps a bad value for a fallback and
 * remembers the first column that failed; a career then carries that as text, a mouse as a flag,
 * and a race is dropped whole. No transaction is opened here: a write that throws is undone by the
 * caller's batch.
 */
#include "book/columns.h"

#include <time.h>

#include <cstdio>
#include <ctime>

#include "career/career.h"
#include "files/registration.h"
#include "flow/resumable.h"
#include "race/race.h"
#include "race/replay.h"
#include "state/tables.h"
#include "state/text.h"

namespace pekorina::columns {

namespace {

// Walks the text one character at a time and stops at the first malformed one. Empty text passes.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = utf8At(text, i);
        if (!c.valid) return false;
        i += c.size;
    }
    return true;
}

}  // namespace

// The result must fit 31 bytes and the terminator: strftime leaves the buffer undefined when it
// does not.
std::string nowAs(const char* format) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills our own tm, where localtime would share one between threads, and a
    // companion book may be writing on another.
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string nowText() {
    return nowAs("%Y-%m-%d %H:%M");
}

// saveCareer compares this text with the row's saved_at to see whether the row is still its own.
// Whole seconds would give two quick saves the same token.
std::string careerStamp() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    char buf[48];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    // Padded to nine digits and appended where strftime stopped: 5 ns gives ".000000005", 29
    // characters in all.
    std::snprintf(buf + n, sizeof buf - n, ".%09ld", static_cast<long>(ts.tv_nsec));
    return buf;
}

void bindCareer(sql::Statement& s, int first, const KeptCareer& c) {
    const GameState& g = c.records;
    int at = first;
    s.bind(at++, static_cast<int>(c.status));
    s.bind(at++, static_cast<int>(c.phase));
    s.bind(at++, c.randomState);
    // The number is passed over but still counted, so the name lands on the right parameter. With
    // first = 3, as for a new career, status is 3, saved_at 6 and name 7; the caller binds 6
    // itself.
    ++at;  // saved_at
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
    // Only the runners are kept in this column; the rest of the RaceStart stays at its defaults,
    // and readCareer takes back nothing but the field.
    RaceStart field;
    field.field = c.field;
    s.bind(at++, encodeRaceStart(field));
}

// Always returns a career, even from a bad row; the caller has to look at damage before playing it
// on.
KeptCareer readCareer(const sql::Statement& s) {
    KeptCareer c;
    GameState& g = c.records;
    Row row(s);
    c.damMouse = row.wholeOrNull("dam_mouse", 1, std::numeric_limits<std::int64_t>::max());
    // A generation out of range reads as 1, but still counts as damage.
    c.generation = static_cast<int>(row.whole("generation", 1, kMaxGeneration, 1));
    c.status = static_cast<CareerStatus>(row.whole("status", 0, 2));
    // Only the range of an int is checked here, as for the other plain whole<int> columns.
    c.phase = static_cast<Phase>(row.whole<int>("phase"));
    c.randomState = row.text("random", kMaxRandomStateBytes);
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
    // The records are checked as a whole only when every column was readable, so the first
    // unreadable column is the reason reported.
    if (c.damage.empty()) c.damage = careerRecordsDamage(g, c.field, c.phase);
    return c;
}

BookMouse readMouse(const sql::Statement& s) {
    constexpr std::int64_t kMostInt = std::numeric_limits<int>::max();
    BookMouse m;
    Row row(s);
    m.id = row.whole("id", 1, std::numeric_limits<std::int64_t>::max());
    m.name = row.text("name", kMaxNameBytes);
    if (!isUtf8(m.name)) m.name = row.failed("name", std::string());
    m.pedigree = row.text("pedigree", 3 * kPedigreeGroups);
    // Empty is accepted as it stands; anything else must be a valid code of exactly the full
    // length, since the limit above stops only longer ones.
    if (!m.pedigree.empty() &&
        (m.pedigree.size() != 3 * kPedigreeGroups || !isPedigreeCode(m.pedigree)))
        m.pedigree = row.failed("pedigree", std::string());
    m.abilities.topSpeed = row.number("top_speed");
    m.abilities.stamina = row.number("stamina");
    m.abilities.acceleration = row.number("acceleration");
    m.abilities.spurt = row.number("spurt");
    // One ability out of range discards all four. The value failed returns is ignored: the call is
    // there to record the damage.
    if (!abilitiesInRange(m.abilities)) {
        row.failed("abilities", 0.0);
        m.abilities = {};
    }
    m.races = static_cast<int>(row.whole("races", 0, kMostInt));
    m.wins = static_cast<int>(row.whole("wins", 0, kMostInt));
    // The unknown rank is both the lowest accepted value and the fallback, so a stored unknown is
    // no damage while a bad value reads as unknown and is. The sire below works the same way.
    m.rank = static_cast<int>(
        row.whole("rank", BookMouse::kUnknownRank, kRankS, BookMouse::kUnknownRank));
    m.sire = static_cast<int>(
        row.whole("sire", BookMouse::kUnknownSire, kAncestorRows - 1, BookMouse::kUnknownSire));
    m.damCode = row.text("dam_code", kMaxFileBytes);
    if (!m.damCode.empty() && !isPedigreeCode(m.damCode))
        m.damCode = row.failed("dam_code", std::string());
    // NULL reads as 0, no dam, which insertMouse writes back as NULL. A stored 0 is below the
    // lowest id and counts as damage.
    m.damMouse = row.wholeOrNull("dam_mouse", 1, std::numeric_limits<std::int64_t>::max());
    m.generation =
        static_cast<int>(row.whole("generation", BookMouse::kUnknownGeneration, kMaxGeneration));
    m.imported = row.whole("imported", 0, 1) != 0;
    m.recordedAt = row.text("recorded_at", kMaxDateBytes);
    // Has to come after the last read, or a later column's failure would be missed.
    m.damaged = !row.damage().empty();
    return m;
}

std::optional<BookRace> readRace(const sql::Statement& s) {
    Row row(s);
    BookRace r;
    r.number = static_cast<int>(row.whole("number", 1, std::numeric_limits<int>::max()));
    r.week = static_cast<int>(row.whole("week", 0, kCareerWeeks - 1));
    r.caption = row.text("caption", kMaxCaptionBytes);
    r.distance = static_cast<int>(row.whole("distance", 0, 2));
    r.place = static_cast<int>(row.whole("place", 0, kRunnerCount));
    r.start = row.text("start", kMaxRaceStartBytes);
    // A start selected as '' is still text of zero bytes and passes. The start is not decoded
    // here, only its type and length are checked.
    if (!row.damage().empty() || !isUtf8(r.caption)) return std::nullopt;
    return r;
}

// With OfTheCareer the mouse's own damMouse and generation are ignored, and SQLite reads them from
// the career row within the same INSERT. The typeof test is there because a column may hold
// another type than the one declared.
std::int64_t insertMouse(sql::Connection& db, const BookMouse& m, Lineage lineage) {
    // The line goes last, so that both ways bind the same parameters. From the career row: its dam
    // when she is still in the book, and a generation the game could not have written counts as
    // the first, as it does when the career is read back; with no row, no line.
    const std::string line =
        lineage == Lineage::OfTheMouse
            ? "?,?"
            : "(SELECT mouse.id FROM career JOIN mouse ON mouse.id = career.dam_mouse), "
              "coalesce((SELECT CASE WHEN typeof(generation) = 'integer' AND generation BETWEEN 1 "
              "AND " +
                  std::to_string(kMaxGeneration) + " THEN generation ELSE 1 END FROM career), 1)";
    sql::Statement s(db,
                     "INSERT INTO mouse (name, pedigree, top_speed, stamina, acceleration, spurt, "
                     "races, wins, rank, sire, dam_code, imported, recorded_at, dam_mouse, "
                     "generation) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?," +
                         line + ")");
    s.bind(1, m.name).bind(2, m.pedigree);
    s.bind(3, m.abilities.topSpeed).bind(4, m.abilities.stamina);
    s.bind(5, m.abilities.acceleration).bind(6, m.abilities.spurt);
    s.bind(7, m.races).bind(8, m.wins);
    s.bind(9, m.rank).bind(10, m.sire).bind(11, m.damCode);
    s.bind(12, m.imported ? 1 : 0).bind(13, nowText());
    // The career's line has no placeholders, so parameters 14 and 15 exist only for OfTheMouse.
    if (lineage == Lineage::OfTheMouse) {
        if (m.damMouse > 0)
            s.bind(14, m.damMouse);
        else
            s.bindNull(14);
        s.bind(15, m.generation);
    }
    s.run();
    // Read straight after the insert, because the next insert on this connection would replace it.
    return db.lastInsertId();
}

}  // namespace pekorina::columns
