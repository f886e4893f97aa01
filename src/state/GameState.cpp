/*
 * Resets the record in place; week and rank take kNoCareer because zero would count as a career in
 * progress.
 */
#include "state/GameState.h"

namespace pekorina {

void resetRecords(GameState& g) {
    g.resumeMusic = 0;
    g.entryAccepted = 0;
    g.useRegistrationDir = 0;
    g.rank = kNoCareer;
    g.week = kNoCareer;
    g.wins = 0;
    g.races = 0;
    setAbilities(g, {});
    g.condition = 0;
    g.conditionTrend = 0;
    g.demoMode = 0;
}

}  // namespace pekorina
