#pragma once
// Race windows: the field make-up with the newspaper, the race itself, and the demo.

#include "shell/Windows.h"

namespace pekorina {
struct Game;
namespace ui {

// The windows, for registerWindows.
WindowPlugin newsWindow();  // frmNEWS: its close action starts the race
WindowPlugin raceWindow();  // frmRACE

// Enters this week's race: fills the field and opens the newspaper.
void enterRace(Game& game);
// Opens the newspaper for the field already made up (the private race joins here).
void showForecast(Game& game);
// Lines the field up and opens the race window.
void startRace(Game& game);
// The self-running demo race.
void startDemo(Game& game);

}  // namespace ui
}  // namespace pekorina
