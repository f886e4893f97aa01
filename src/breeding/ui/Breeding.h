#pragma once
// Breeding windows: the dam, the sire catalogue, the mating, the naming and the pedigree view.

#include <string>

#include "shell/Windows.h"

namespace pekorina {
struct Game;
namespace ui {

// The windows, for registerWindows.
WindowPlugin damWindow();            // frmmKETO
WindowPlugin sireCatalogueWindow();  // frmTT
WindowPlugin sirePedigreeWindow();   // frmfKETO
WindowPlugin namingWindow();         // frmNAME
WindowPlugin pedigreeWindow();       // frmKETO

// New game: draws a dam from four random sires and opens the dam window.
void drawRandomDam(Game& game);
// The pedigree view of the player's mouse (menu 血統).
void showPedigree(Game& game);

// The dam's sire line in the dam window (opened if closed); after a home-made dam is loaded too.
void showDam(Game& game);
// The dam's fifteen ancestors in the pedigree window, captioned as the dam's.
void showDamPedigree(Game& game);
// The sire catalogue at page sirePage.
void showSirePage(Game& game);
// The sire on catalogue button b is judged in a fresh sire's pedigree window.
void evaluateMating(Game& game, int button);
// The mating is confirmed: the foal is made, its chart shown and the naming window opened.
void conceiveFoal(Game& game);
// The accepted name starts the career and shows its first week.
void startCareer(Game& game, const std::string& name);

}  // namespace ui
}  // namespace pekorina
