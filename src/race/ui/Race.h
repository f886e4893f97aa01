#pragma once
// Race windows: the newspaper and the race itself (career, private race and demo).

#include "shell/Windows.h"

namespace pekorina::ui {

// The windows, for registerWindows.
WindowFactory newsWindow();  // frmNEWS
WindowFactory raceWindow();  // frmRACE

}  // namespace pekorina::ui
