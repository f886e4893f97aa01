// The career in progress, as the book keeps it: one row written at the naming and after every act,
// the races it has run so far, and how far pekorina-sim career got through its script.

#include <string>

#include "book/book.h"
#include "book/columns.h"
#include "career/career.h"
#include "state/tables.h"

namespace pekorina {

namespace {

// The mouse of the career kept at its retirement window, for 繁殖入り when it is taken up again.
constexpr const char* kRetiredMouseKey = "retired_mouse";

// ",?" n times.
std::string moreParameters(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += ",?";
    return out;
}

}  // namespace

// A new career: the whole row, its line with it, with `token` as its saved_at.
void Book::replaceCareerRow(const KeptCareer& c, const std::string& token) {
    sql::Statement s(db_, std::string("INSERT OR REPLACE INTO career (slot, ") + columns::kLineage +
                              ", " + columns::kCareer + ") VALUES (1,?,?" +
                              moreParameters(columns::kCareerCount) + ")");
    if (c.damMouse > 0)
        s.bind(1, c.damMouse);
    else
        s.bindNull(1);
    s.bind(2, c.generation);
    columns::bindCareer(s, 3, c);
    s.bind(2 + columns::kSavedAt, token);
    s.run();
}

// The career after an act, with `token` as its saved_at; its line stays as the row has it. The
// update lands only over the row as this book last wrote or took it up: a row another writer
// changed meanwhile is theirs, and the save fails rather than pass over it without a word.
void Book::updateCareerRow(const KeptCareer& c, const std::string& token) {
    std::string text = std::string("UPDATE career SET (") + columns::kCareer + ") = (?" +
                       moreParameters(columns::kCareerCount - 1) + ") WHERE slot = 1";
    if (!careerToken_.empty()) text += " AND saved_at = ?";
    sql::Statement s(db_, text);
    columns::bindCareer(s, 1, c);
    s.bind(columns::kSavedAt, token);
    if (!careerToken_.empty()) s.bind(columns::kCareerCount + 1, careerToken_);
    s.run();
    if (!careerToken_.empty() && sqlite3_changes(db_.handle()) != 1) {
        careerChanged_ = true;
        throw sql::Error(SQLITE_CONSTRAINT, "the career was changed by another writer");
    }
}

bool Book::startCareer(const KeptCareer& c) {
    const std::string token = columns::careerStamp();
    const bool ok = writeAll(*this, [&] {
        db_.exec("DELETE FROM career_race; DELETE FROM script_run");
        replaceCareerRow(c, token);
    });
    if (ok) {
        careerToken_ = token;
        careerChanged_ = false;
    }
    return ok;
}

bool Book::saveCareer(const KeptCareer& c, const BookRace* race) {
    const std::string token = columns::careerStamp();
    const bool ok = writeAll(*this, [&] {
        updateCareerRow(c, token);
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
    const std::string token = columns::careerStamp();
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
        id = columns::insertMouse(db_, m, columns::Lineage::OfTheCareer);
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
        updateCareerRow(done, token);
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
        sql::Statement s(db_, std::string("SELECT ") + columns::kLineage + ", " + columns::kCareer +
                                  " FROM career");
        if (!s.step()) return std::nullopt;
        return columns::readCareer(s);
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
        sql::Statement s(db_, std::string("SELECT ") + columns::kRace +
                                  " FROM career_race ORDER BY number LIMIT " +
                                  std::to_string(kCareerWeeks));
        while (s.step())
            if (std::optional<BookRace> r = columns::readRace(s)) out.push_back(std::move(*r));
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

// The text of a race of the week's caption: what the stud book keeps of it.
std::string raceCaption(const std::string& weekRace) {
    constexpr std::string_view prefix = "今週のレースは";
    constexpr std::string_view suffix = "です";
    std::string_view s = weekRace;
    if (s.substr(0, prefix.size()) == prefix) s.remove_prefix(prefix.size());
    if (s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix)
        s.remove_suffix(suffix.size());
    return std::string(s);
}

}  // namespace pekorina
