#pragma once
// The fields the race benchmarks run.

#include <array>
#include <string>

#include "privaterace/privateRace.h"

namespace pekorina::bench {

// Six retired mice of a strong stable on the long distance, the longest race a player can ask for.
inline void longPrivateRace(GameState& g, RaceField& f) {
    std::array<RegisteredMouse, kPrivateEntries> mice;
    const double abilities[kPrivateEntries][4] = {
        {19, 50, 2.0, 3.5}, {20, 45, 2.2, 3.0},   {18.5, 55, 1.9, 4.2},
        {21, 40, 2.5, 2.5}, {19.5, 48, 2.1, 3.8}, {18, 52, 1.8, 4.5},
    };
    for (int s = 0; s < kPrivateEntries; ++s) {
        mice[s].name = "ベンチュウ" + std::to_string(s);
        mice[s].abilities.topSpeed = abilities[s][0];
        mice[s].abilities.stamina = abilities[s][1];
        mice[s].abilities.acceleration = abilities[s][2];
        mice[s].abilities.spurt = abilities[s][3];
    }
    setUpPrivateRace(g, f, mice, 2);
}

}  // namespace pekorina::bench
