#pragma once
// Small dams for the breeding tests: a filler ancestor everywhere except the positions given.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "state/tables.h"

namespace pekorina::test {

// スピードチュウボリ: no factor, and in none of the sires the tests use.
inline constexpr int kFiller = 100;

// A 45-digit dam code: `at` lists {position 1..15, ancestor number}.
inline std::string damWith(std::initializer_list<std::pair<int, int>> at, int filler = kFiller) {
    int groups[kPedigreeGroups + 1];
    for (int& g : groups) g = filler;
    for (auto [position, ancestor] : at) groups[position] = ancestor;
    std::string code;
    char buf[8];
    for (int p = 1; p <= kPedigreeGroups; ++p) {
        std::snprintf(buf, sizeof buf, "%03d", groups[p]);
        code += buf;
    }
    return code;
}

// The uniform number that Int(R × 36) turns into catalogue row `row`.
inline double drawFor(int row) {
    return (row + 0.5) / 36.0;
}

}  // namespace pekorina::test
