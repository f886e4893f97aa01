#pragma once
// A kept race run to its end by the race core alone: no road, no window, its own generator.

#include <gtest/gtest.h>

#include "race/race.h"
#include "race/replay.h"

namespace pekorina::test {

inline RaceField runKeptRace(const RaceStart& start) {
    GameState g;
    RaceField f;
    applyRaceStart(start, g, f);
    SeededRandom random(0, 0);
    EXPECT_TRUE(random.restoreState(start.randomState)) << start.randomState;
    while (!raceStep(g, f, random).ended) {
    }
    return f;
}

}  // namespace pekorina::test
