#pragma once
// Breeding windows: the dam, the sire catalogue, the mating, the naming and the pedigree view.

namespace pekorina {
struct Game;
namespace ui {

// New game: draws a dam from four random sires and opens the dam window.
void drawRandomDam(Game& game);
// The pedigree view of the player's mouse (menu 血統).
void showPedigree(Game& game);

}  // namespace ui
}  // namespace pekorina
