#pragma once
// Small hand-made fields for the race tests.

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "race/race.h"

namespace pekorina {

// Failure messages show a heading as its number rather than raw bytes.
inline void PrintTo(Heading h, std::ostream* os) {
    *os << headingNumber(h);
}
inline void PrintTo(Blocking b, std::ostream* os) {
    *os << (b == Blocking::Free ? "Free" : b == Blocking::Blocked ? "Blocked" : "InfieldBand");
}

}  // namespace pekorina

namespace pekorina::test {

// Every runner parked far off the course, out of every test's box and every crowd window.
inline RaceField parkedField() {
    RaceField f;
    for (int i = 0; i < kRunnerCount; ++i) {
        f.runners[i].x = 5000 + 100 * i;
        f.runners[i].y = 30000;
        f.runners[i].segment = 2;
        f.runners[i].heading = Heading::Left;
    }
    return f;
}

inline void place(RaceField& f, int i, int x, int y, int segment = 4) {
    f.runners[i].x = x;
    f.runners[i].y = static_cast<std::int16_t>(y);
    f.runners[i].segment = segment;
}

// A replay stream that repeats one number.
inline ReplayRandom same(double v, std::size_t n = 64) {
    return ReplayRandom(std::vector<double>(n, v));
}

}  // namespace pekorina::test
