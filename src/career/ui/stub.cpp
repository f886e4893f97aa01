/*
 * Gives three window calls empty bodies, so calling them changes nothing.
 */
#include "career/ui/Career.h"

namespace pekorina::ui {

void showWeek(Game&) {}
void endWeek(Game&) {}
void showResults(Game&) {}

}  // namespace pekorina::ui
