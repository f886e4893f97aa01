/*
 * Four functions with empty bodies: calling them leaves the game unchanged.
 */
#include "race/ui/Race.h"

namespace pekorina::ui {

void enterRace(Game&) {}
void showForecast(Game&) {}
void startRace(Game&) {}
void startDemo(Game&) {}

}  // namespace pekorina::ui
