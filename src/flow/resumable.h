#pragma once
// Whether records read back from outside the game (the book, a file, a hand edit) are ones the
// game itself could have left for a career to be taken up at: every value the weeks, the races
// and the windows read is in its range, so nothing they do with it can fail.

#include <string>

#include "flow/phase.h"
#include "race/RaceField.h"
#include "state/GameState.h"

namespace pekorina {

// Empty when the career may be taken up at `phase` (Week, Results or Retirement) with these
// records and this race field; else what is wrong, in a few words.
std::string careerRecordsDamage(const GameState& g, const RaceField& f, Phase phase);

// A pedigree or dam code the game could have made: digits whose every group names an ancestor.
bool isPedigreeCode(const std::string& code);

}  // namespace pekorina
