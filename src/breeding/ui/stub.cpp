/*
 * Supplies two functions with empty bodies; calling them changes nothing.
 */
#include "breeding/ui/Breeding.h"

namespace pekorina::ui {

void drawRandomDam(Game&) {}
void showPedigree(Game&) {}

}  // namespace pekorina::ui
