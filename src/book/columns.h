#pragma once
// How the book's rows are written and read back, column by column: the one place that names the
// columns of the career, the stud book's mice and their races. For the book's own rooms
// (opening.cpp, schema.cpp, careerShelf.cpp, studBook.cpp) only.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "book/rows.h"
#include "book/sqlite.h"

namespace pekorina::columns {

// The career's columns every save writes, in the order the statements name them.
inline constexpr const char* kCareer =
    "status, phase, random, saved_at, name, pedigree, dam_code, sire_page, chosen_sire, "
    "top_speed, stamina, acceleration, spurt, week, rank, condition, trend, races, wins, "
    "resume_music, race_distance, course_variant, player_slot, music_track, field";
inline constexpr int kCareerCount = 25;
inline constexpr int kSavedAt = 4;  // saved_at's parameter in a statement that binds kCareer first
// The career's line: written once, when the career starts, and read before kCareer.
inline constexpr const char* kLineage = "dam_mouse, generation";

inline constexpr const char* kMouse =
    "id, name, pedigree, top_speed, stamina, acceleration, spurt, races, wins, rank, sire, "
    "dam_code, dam_mouse, generation, imported, recorded_at";
// A race of the stud book or of the career in progress; the start is read when selected sixth.
inline constexpr const char* kRace = "number, week, caption, distance, place, start";

// Generous for any Random::state().
inline constexpr std::size_t kMaxRandomStateBytes = 256;
// "2025-04-01 21:30" and then some.
inline constexpr std::size_t kMaxDateBytes = 64;
// "ダービー 中距離戦" and then some.
inline constexpr std::size_t kMaxCaptionBytes = 128;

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

// The career's columns from parameter `first` on, in kCareer's order, saved_at left to the
// caller.
void bindCareer(sql::Statement& s, int first, const KeptCareer& c);
// A row of "SELECT kLineage, kCareer": what does not hold what the game writes is its damage.
KeptCareer readCareer(const sql::Statement& s);
// A row of "SELECT kMouse": a part the game could not have written shows as unknown, and marks
// the mouse damaged.
BookMouse readMouse(const sql::Statement& s);
// A row of "SELECT kRace" (the start may be selected as ''), or nullopt when the game could not
// have written it.
std::optional<BookRace> readRace(const sql::Statement& s);

// Where a new mouse's dam and generation come from.
enum class Lineage {
    OfTheMouse,   // its own damMouse and generation
    OfTheCareer,  // the career row's (a dam no longer in the book is none; no row, no line)
};
// Adds the mouse (its id and recordedAt aside: the book gives them) and returns its id.
std::int64_t insertMouse(sql::Connection& db, const BookMouse& m, Lineage lineage);

// The local time now, in a strftime format.
std::string nowAs(const char* format);
// When a row is written, as the stud book shows it: "2025-04-01 21:30".
std::string nowText();
// When the career row is written, to the nanosecond: it also tells one writer's save from
// another's.
std::string careerStamp();

}  // namespace pekorina::columns
