#pragma once
// Career windows: the week, the results and the retirement.

#include "shell/Windows.h"

namespace pekorina {
struct Game;
namespace ui {

// The windows, for registerWindows.
WindowPlugin weekWindow();        // frmMAIN
WindowPlugin resultsWindow();     // frmKEKA: its close action ends the week
WindowPlugin retirementWindow();  // frmLAST

// Shows the week window for the current week.
void showWeek(Game& game);
// Ends the week: advances it, or retires the mouse after week 47, or resets when no career runs.
void endWeek(Game& game);
// Shows the results of the race that has just ended and updates the career.
void showResults(Game& game);
// The career is over: the retirement window with the record and the two ways to keep the mouse.
void retire(Game& game);

}  // namespace ui
}  // namespace pekorina
