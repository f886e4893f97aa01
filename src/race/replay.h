#pragma once
// A race kept to be run again: everything its steps read, as START found it. Run again on a
// generator restored to the same state, the race goes frame for frame and place for place as it
// went the first time.

#include <string>
#include <string_view>

#include "race/RaceField.h"
#include "state/GameState.h"
#include "state/random.h"

namespace pekorina {

struct RaceStart {
    std::int16_t distance = 0;  // the set-up the steps read
    std::uint8_t variant = 0;
    std::int16_t demo = 0;
    RaceField field;          // every runner whole: positions, frames, the abilities it races with
    std::string randomState;  // Random::state() at START
};

RaceStart raceStartOf(const GameState& g, const RaceField& f, const Random& r);

// The records a replay runs on: the set-up of the start put into `g` (nothing else of it is read by
// the steps) and the field as it stood.
void applyRaceStart(const RaceStart& start, GameState& g, RaceField& f);

// A few lines of text, well under 4 KB even with ten-character names; decodeRaceStart reads back
// exactly what encodeRaceStart wrote (every number round-trips), and refuses anything else with a
// one-line reason: a text longer than kMaxRaceStartBytes before reading a line of it, numbers
// that are not finite, names longer than a registration file carries.
inline constexpr std::size_t kMaxRaceStartBytes = 8192;
std::string encodeRaceStart(const RaceStart& start);
bool decodeRaceStart(std::string_view text, RaceStart& out, std::string& error);

// Whether the race is one START left, which alone can be run again: every runner lined up for its
// distance and nobody placed, nothing counted yet, abilities in range. False with a one-line
// reason otherwise.
bool isRaceAtStart(const RaceStart& start, std::string& error);

}  // namespace pekorina
