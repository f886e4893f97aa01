/*
 * Each function forwards a single call to the game's Flow and adds no checks or setup, so the
 * calling test picks the order of steps.
 */
#include "support/halfWay.h"

#include "flow/flow.h"
#include "shell/Game.h"

namespace pekorina::test {

void conceiveFoal(Game& game) {
    game.flow().conceiveFoal();
}
void evaluateMating(Game& game, int button) {
    game.flow().evaluateMating(button);
}
void showWeek(Game& game) {
    game.flow().showWeek();
}
void showForecast(Game& game) {
    game.flow().showForecast();
}
void startRace(Game& game) {
    game.flow().startRace();
}
void showResults(Game& game) {
    game.flow().showResults();
}
void retire(Game& game) {
    game.flow().retire();
}
// No copy is made here: the caller gets the very reference the Flow returns.
const RaceStart& raceStart(Game& game) {
    return game.flow().raceStart();
}

}  // namespace pekorina::test
