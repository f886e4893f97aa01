#pragma once
// A mouse put into the records in one line, for tests and benchmarks: the career's fields and the
// abilities, everything a test leaves out at these values.

#include <string>

#include "state/GameState.h"

namespace pekorina::test {

struct Mouse {
    std::string name = "ペコ";
    int week = 10;
    int rank = 3;
    int condition = 70;
    int conditionTrend = 1;
    double races = 0;
    int wins = 0;
    double topSpeed = 16;
    double stamina = 40;
    double acceleration = 1.8;
    double spurt = 2;
    std::string pedigreeCode;
};

// Puts the mouse into the records; every other field stays as it is.
inline GameState& putMouse(GameState& g, const Mouse& m) {
    g.mouseName = m.name;
    g.week = m.week;
    g.rank = m.rank;
    g.condition = m.condition;
    g.conditionTrend = static_cast<std::int16_t>(m.conditionTrend);
    g.races = m.races;
    g.wins = m.wins;
    setAbilities(g, abilitiesOf(m));
    g.pedigreeCode = m.pedigreeCode;
    return g;
}

inline GameState withMouse(const Mouse& m) {
    GameState g;
    putMouse(g, m);
    return g;
}

}  // namespace pekorina::test
