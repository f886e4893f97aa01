#pragma once

namespace pekorina {
struct Game;
namespace ui {

// Private race: resets, then registers six runners from registration files.
void startPrivateRace(Game& game);

// Opens (or refreshes) the registration window for the next mouse.
void showRegistrationWindow(Game& game);

}  // namespace ui
}  // namespace pekorina
