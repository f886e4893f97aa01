/*
 * Supplies startPrivateRace with an empty body, so calling it changes nothing.
 */
#include "privaterace/ui/PrivateRace.h"

namespace pekorina::ui {

void startPrivateRace(Game&) {}

}  // namespace pekorina::ui
