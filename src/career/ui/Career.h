#pragma once
// Career windows: the week, the results and the retirement.

#include "shell/Windows.h"

namespace pekorina::ui {

// The windows, for registerWindows.
WindowFactory weekWindow();        // frmMAIN
WindowFactory resultsWindow();     // frmKEKA
WindowFactory retirementWindow();  // frmLAST

}  // namespace pekorina::ui
