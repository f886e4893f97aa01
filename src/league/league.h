#pragma once
// A league: many mice race round after round, six at a time, and each ends with a rating that
// says how strong it is and how sure that is. Every round lines the entrants up by their standing
// and races them in heats of six, strong against strong; every heat is a private race of its six,
// its slots and its race drawn from a generator of its own, so the heats of a round run on every
// core and each race can be run again exactly from its kept start.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "files/registration.h"
#include "league/rating.h"
#include "race/RaceField.h"
#include "race/replay.h"

namespace pekorina {

inline constexpr int kLeagueMinEntrants = kRunnerCount;
// The league's distance setting for short, middle and long in turn from the first round.
inline constexpr int kDistancesInTurn = -1;

struct LeagueEntrant {
    RegisteredMouse mouse;       // its name and the four abilities it races with
    std::int64_t bookMouse = 0;  // the stud book's mouse it is, 0 for none
    Rating rating;               // as it stands; set before the first round to carry one over
    int races = 0;
    int wins = 0;
    int topThree = 0;  // races it finished in the first three
    long placeSum = 0;
    int satOut = 0;                  // rounds it sat out
    std::vector<Rating> afterRound;  // its rating at the end of each round run
};

struct LeagueRace {
    int round = 0;  // from 1
    int heat = 0;   // from 1; heat 1 holds the top of the standing
    int distance = 0;
    std::array<int, kRunnerCount> runners{};  // the entrant in each slot
    std::array<int, kRunnerCount> places{};   // the place of each slot, 1 the winner
    RaceStart start;                          // the race as START found it
};

struct League {
    std::uint64_t seed = 0;
    int distance = kDistancesInTurn;      // or 0..2 for every round
    std::vector<LeagueEntrant> entrants;  // in the order of entry
    std::vector<LeagueRace> races;        // in the order they were rated
    int rounds = 0;                       // rounds run
};

// The entrants best first: μ − 3σ, then μ, both highest first, then the order of entry.
std::vector<int> standingOrder(const std::vector<LeagueEntrant>& entrants);

// The distance round `round` (from 1) is run on.
int roundDistance(const League& league, int round);

// Who races in the next round. When the entrants do not split into sixes, those who sat out
// fewest rounds so far sit out (the lowest in the standing first among equals); the rest, in
// standing order, make the heats.
struct RoundDraw {
    std::vector<int> sittingOut;
    std::vector<std::array<int, kRunnerCount>> heats;  // each in standing order
};
RoundDraw drawRound(const League& league);

// Heat `heat` of round `round` with its six entrants: slots drawn and the race run. Reads only
// the entrants' mice, so heats may run at once on several threads. False, with `out` unfinished,
// when `cancel` was raised before the race ended.
bool runHeat(const League& league, int round, int heat,
             const std::array<int, kRunnerCount>& entrants, LeagueRace& out,
             const std::atomic<bool>* cancel = nullptr);

// The next round: its heats on up to `jobs` threads, then rated in heat order. A round that
// `cancel` stops changes nothing and returns false; the league keeps the rounds it finished.
// At least six entrants are needed (false otherwise).
bool runRound(League& league, int jobs, const std::atomic<bool>* cancel = nullptr);

// The places of a kept race run again from its start, by slot.
std::array<int, kRunnerCount> replayPlaces(const RaceStart& start);

}  // namespace pekorina
