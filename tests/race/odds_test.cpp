// The odds engine's stop rules and the whole-percent win shares the newspaper shows.

#include "race/odds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

#include "privaterace/privateRace.h"

namespace pekorina {
namespace {

using Clock = std::chrono::steady_clock;

// Six middling mice on the long distance.
struct LongRace {
    GameState g;
    RaceField f;
    LongRace() {
        std::array<RegisteredMouse, kPrivateEntries> mice;
        for (int s = 0; s < kPrivateEntries; ++s)
            mice[s] = {.name = "オッズ" + std::to_string(s),
                       .abilities = {
                           .topSpeed = 18 + 0.5 * s, .stamina = 45, .acceleration = 2, .spurt = 3}};
        setUpPrivateRace(g, f, mice, 2);
    }
};

// Every race counted has each place once, so each place column adds up to the races.
void expectWholeRaces(const OddsTally& t) {
    for (int p = 0; p < kRunnerCount; ++p) {
        long sum = 0;
        for (int s = 0; s < kRunnerCount; ++s) sum += t.places[s][p];
        EXPECT_EQ(sum, t.races) << "place " << p + 1;
    }
}

TEST(OddsStop, AStopRuleEndsTheBatchWithWholeRacesOnly) {
    const LongRace race;
    constexpr long kMany = 10'000'000;  // hours of racing: only the stop can end it

    // Asked to stop before it starts: no race at all.
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(
        runRacesInParallel(race.g, race.f, 1, kMany, 2, {}, {Clock::time_point::max(), &cancelled})
            .races,
        0);
    EXPECT_EQ(runRacesInParallel(race.g, race.f, 1, kMany, 2, {}, {Clock::now(), nullptr}).races,
              0);

    // A deadline a little ahead: some races, all of them whole.
    const OddsTally byDeadline = runRacesInParallel(
        race.g, race.f, 1, kMany, 2, {}, {Clock::now() + std::chrono::milliseconds(200), nullptr});
    EXPECT_GT(byDeadline.races, 0);
    EXPECT_LT(byDeadline.races, kMany);
    expectWholeRaces(byDeadline);

    // A cancel from another thread while the races run.
    std::atomic<bool> cancel{false};
    OddsTally byCancel;
    std::thread batch([&] {
        byCancel = runRacesInParallel(race.g, race.f, 1, kMany, 2, {},
                                      {Clock::time_point::max(), &cancel});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = true;
    batch.join();
    EXPECT_LT(byCancel.races, kMany);
    expectWholeRaces(byCancel);
}

TEST(OddsStop, ABatchThatRunsOutItsRacesIsTheSameWithOrWithoutAStopRule) {
    const LongRace race;
    std::atomic<bool> never{false};
    const OddsTally plain = runRacesInParallel(race.g, race.f, 7, 300, 2);
    const OddsTally watched = runRacesInParallel(race.g, race.f, 7, 300, 2, {},
                                                 {Clock::now() + std::chrono::hours(1), &never});
    EXPECT_EQ(watched, plain);
    EXPECT_EQ(plain, runRaces(race.g, race.f, 7, 0, 300));
}

// A runner that never moves leaves the race to the end-of-race limit, every time; the tally
// counts those races whichever thread ran them, and none in a field that can finish.
TEST(OddsTally, CountsTheRacesTheLimitEnded) {
    LongRace stuck;
    stuck.f.runners[2].topSpeed = 0;
    const OddsTally limited = runRacesInParallel(stuck.g, stuck.f, 3, 12, 2);
    EXPECT_EQ(limited.races, 12);
    EXPECT_EQ(limited.endedByLimit, 12);
    EXPECT_EQ(runRaces(stuck.g, stuck.f, 3, 0, 5).endedByLimit, 5);
    const LongRace plain;
    EXPECT_EQ(runRacesInParallel(plain.g, plain.f, 3, 12, 2).endedByLimit, 0);
}

// The 95 % Wilson interval against figures worked by hand: its centre is pulled towards one half
// by z²/2n, and its width is that of the 95 % level (z = 1.96).
TEST(WilsonInterval, MatchesWorkedFigures) {
    struct Case {
        long hits, trials;
        double low, high;
    } cases[] = {
        {50, 100, 0.403832, 0.596168},
        {10, 100, 0.055229, 0.174366},  // centre 0.114797, not 0.1
        {1, 4, 0.045587, 0.699358},
        {0, 10, 0.0, 0.277533},
    };
    for (const Case& c : cases) {
        const Interval i = wilsonInterval(c.hits, c.trials);
        EXPECT_NEAR(i.low, c.low, 1e-6) << c.hits << "/" << c.trials;
        EXPECT_NEAR(i.high, c.high, 1e-6) << c.hits << "/" << c.trials;
    }
}

TEST(WinPercents, WholePercentsThatAddUpTo100) {
    struct Case {
        std::array<long, kRunnerCount> wins;
        std::array<int, kRunnerCount> percents;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},  // no race yet
        {{5000, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}},
        {{2500, 1250, 1250, 0, 0, 0}, {50, 25, 25, 0, 0, 0}},
        // Six thirds of 100 each: the four spare points go to the lowest slots.
        {{1, 1, 1, 1, 1, 1}, {17, 17, 17, 17, 16, 16}},
        // 33.3, 33.3, 33.3: the one spare point goes to the first.
        {{1, 1, 1, 0, 0, 0}, {34, 33, 33, 0, 0, 0}},
        // 0.4 % rounds down to 0; 99.6 % up to 100.
        {{0, 0, 0, 0, 2, 498}, {0, 0, 0, 0, 0, 100}},
        // The largest remainder takes the point, wherever it stands: 12.7, 0.3, 87.0.
        {{0, 127, 3, 870, 0, 0}, {0, 13, 0, 87, 0, 0}},
    };
    for (const Case& c : cases) {
        OddsTally t;
        t.races = std::accumulate(c.wins.begin(), c.wins.end(), 0L);
        for (int s = 0; s < kRunnerCount; ++s) t.places[s][0] = c.wins[s];
        EXPECT_EQ(winPercents(t), c.percents) << ::testing::PrintToString(c.wins);
    }
}

}  // namespace
}  // namespace pekorina
