#pragma once
// Many runs of one race: how often each slot finishes in each place. Race k of a batch draws from
// stream k of the batch's seed, and the tally only adds whole counts, so a batch comes out the
// same whichever threads ran which races.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "race/RaceField.h"
#include "state/GameState.h"

namespace pekorina {

struct OddsTally {
    long races = 0;
    long endedByLimit = 0;  // races that the end-of-race limit ended
    std::array<std::array<long, kRunnerCount>, kRunnerCount> places{};  // [slot][place - 1]

    OddsTally& operator+=(const OddsTally& other);
    bool operator==(const OddsTally&) const = default;
};

// When a batch may end before it has run all its races: at a deadline, or as soon as another
// thread sets `cancel`. A race cut short is not counted, so the tally holds whole races only and
// says in `races` how many it rests on. The default never stops.
struct OddsStop {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const std::atomic<bool>* cancel = nullptr;

    bool never() const {
        return !cancel && deadline == std::chrono::steady_clock::time_point::max();
    }
    bool reached() const;
};

// Races first .. first + count - 1 of a field as the make-up left it (g and f before the start).
// Every race starts from those abilities; f itself is not changed.
OddsTally runRaces(const GameState& g, const RaceField& f, std::uint64_t seed, long first,
                   long count);

// Races 0 .. runs - 1 on `jobs` threads (fewer if the system grants fewer). `progress`, when
// given, is called on the calling thread with the number of races done, a few times a second
// while they run and once at the end. A batch that `stop` ends early holds the races finished by
// then, which need not be the first ones.
OddsTally runRacesInParallel(const GameState& g, const RaceField& f, std::uint64_t seed, long runs,
                             int jobs, const std::function<void(long)>& progress = {},
                             const OddsStop& stop = {});

// Each slot's share of the wins in whole percent, rounded so that the six add up to 100: the
// spare points go to the largest remainders, a tie to the lower slot. All 0 when no race ran.
std::array<int, kRunnerCount> winPercents(const OddsTally& t);

// The 95 % Wilson score interval of a proportion `hits` out of `trials`, as fractions. Unlike the
// plain normal interval it stays inside [0, 1] and is not empty for 0 or all hits.
struct Interval {
    double low = 0;
    double high = 0;
};
Interval wilsonInterval(long hits, long trials);

}  // namespace pekorina
