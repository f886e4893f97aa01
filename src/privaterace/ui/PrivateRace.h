#pragma once
// The private race window: registering six mice from their files.

#include "shell/Windows.h"

namespace pekorina {
struct Game;
namespace ui {

// frmPR, for registerWindows: closing it before the sixth entry cancels the private race.
WindowPlugin registrationWindow();

// Private race: resets, then registers six runners from registration files.
void startPrivateRace(Game& game);

// Opens (or refreshes) the registration window for the next mouse.
void showRegistrationWindow(Game& game);

}  // namespace ui
}  // namespace pekorina
