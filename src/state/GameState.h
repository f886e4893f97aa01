#pragma once
// The one record of the game in progress. Every operation reads and writes it in place.

#include <cstdint>
#include <string>

#include "state/abilities.h"
#include "state/sounds.h"

namespace pekorina {

// `week` and `rank` while no career is in progress: before the naming, after the retirement, in
// the private race and the demo.
constexpr int kNoCareer = -1;
// `raceDistance` of a week without a race.
constexpr std::int16_t kNoRaceThisWeek = 3;

struct GameState {
    // Settings and mode
    std::string appDir;   // where registration files and the home-made dam are kept; ends in '/'
    std::string dataDir;  // where the music and cues are read; ends in '/'
    std::int16_t musicOff = 0;       // 1 while the music menu is set to off
    Track musicTrack = Track::Open;  // the track the game is in
    std::int16_t demoMode = 0;       // 1 while the demo race runs

    // Breeding
    std::string damCode;       // 45 digits: fifteen ancestor numbers
    int sirePage = 0;          // 0..5
    int chosenSire = 0;        // 0..35
    std::string pedigreeCode;  // 45 digits: the foal's fifteen ancestors

    // The mouse
    std::string mouseName;  // 1 to 10 characters (UTF-8 here)
    double topSpeed = 0;
    double stamina = 0;
    double acceleration = 0;
    double spurt = 0;

    // Career; week or rank kNoCareer means no career is in progress
    int week = 0;
    int rank = 0;
    int condition = 0;
    std::int16_t conditionTrend = 0;
    double races = 0;  // a whole number, kept in double precision
    int wins = 0;
    int resumeMusic = 0;

    // Race set-up
    std::int16_t raceDistance = 0;  // 0 short, 1 middle, 2 long, or kNoRaceThisWeek
    std::uint8_t courseVariant = 0;
    std::int16_t playerSlot = 0;

    // Private race
    int entryCount = 0;
    std::string registrationDir;
    int entryAccepted = 0;
    int useRegistrationDir = 0;

    bool operator==(const GameState&) const = default;
};

// Back to no game in progress: clears the career's counters, abilities and condition, the
// private race's entry marks and the demo mark, and sets week and rank to kNoCareer. Names, codes,
// the race set-up and the registration directory stay as they were.
void resetRecords(GameState& g);

// True while a career is in progress (from the naming to the retirement window).
inline bool careerInProgress(const GameState& g) {
    return g.week != kNoCareer && g.rank != kNoCareer;
}

}  // namespace pekorina
