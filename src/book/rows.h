#pragma once
// What the book's rows hold, as the game holds them: the career in progress, a stud-book mouse,
// one of its races, and how far pekorina-sim career got through its script.

#include <cstdint>
#include <string>

#include "flow/phase.h"
#include "race/RaceField.h"
#include "state/GameState.h"

namespace pekorina {

enum class CareerStatus { InProgress = 0, GivenUp = 1, Retired = 2 };

// The career as it was last saved.
struct KeptCareer {
    // InProgress until the retirement window is done with (Retired) or the player gives it up.
    CareerStatus status = CareerStatus::InProgress;
    Phase phase = Phase::Week;  // Week, Results or Retirement
    GameState records;          // the career's fields (no folders, no music setting)
    RaceField field;            // the race field as the last race left it
    std::string randomState;    // Random::state() after the act
    // The career's line, settled at the naming: Book::startCareer writes it, and the career row
    // keeps it from then on (a save or the retirement never changes it).
    std::int64_t damMouse = 0;  // the stud-book mouse the dam came from; 0 for none
    int generation = 1;
    // Read back: empty when everything is what the game could have kept, else what is not (the
    // career cannot be taken up).
    std::string damage;
};

// One race of a career, as the stud book keeps it.
struct BookRace {
    int number = 0;  // 1 for the first race the mouse ran
    int week = 0;
    std::string caption;  // "短距離戦", "ダービー 中距離戦"
    int distance = 0;
    int place = 0;
    std::string start;  // encodeRaceStart: the field at START and the generator's state
};

// A mouse of the stud book.
struct BookMouse {
    // What a mouse read from another player's file does not tell, as the book stores it.
    static constexpr int kUnknownRank = -1;
    static constexpr int kUnknownSire = -1;
    static constexpr int kUnknownGeneration = 0;
    bool rankKnown() const { return rank >= 0; }
    bool sireKnown() const { return sire >= 0; }
    bool generationKnown() const { return generation > 0; }

    std::int64_t id = 0;
    std::string name;
    std::string pedigree;  // 45 digits; empty for an imported mouse (the file carries none)
    Abilities abilities;
    int races = 0;
    int wins = 0;
    int rank = kUnknownRank;  // kRankD..kRankS
    int sire = kUnknownSire;  // the sire's ancestor number
    std::string damCode;      // the dam's code; empty when unknown
    std::int64_t damMouse = 0;
    int generation = kUnknownGeneration;  // 1 for a random dam, the dam's + 1 otherwise
    bool imported = false;
    std::string recordedAt;  // "2025-04-01 21:30", local time
    // Something read back is none the game could have written: that part shows as unknown, and
    // the mouse is not written to a file.
    bool damaged = false;
};

// The longest line of dams a page follows: far more generations than anybody breeds.
inline constexpr int kMaxDamLine = 1000;
// The highest generation the book takes as the game's own.
inline constexpr int kMaxGeneration = 1000000;

// A line of the script pekorina-sim career plays, kept with the career so that a resumed run
// goes on where the saved one stopped.
struct ScriptProgress {
    int acts = 0;            // acts of the script played
    std::string transcript;  // what those acts printed
    std::string source;      // a fingerprint of the script and the random numbers
};

}  // namespace pekorina
