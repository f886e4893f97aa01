#pragma once
// The private race window: registering six mice from their files.

#include "shell/Windows.h"

namespace pekorina::ui {

// frmPR, for registerWindows.
WindowFactory registrationWindow();

}  // namespace pekorina::ui
