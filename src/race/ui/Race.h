#pragma once
// Race windows: the newspaper and the race itself (career, private race and demo).

#include <chrono>

#include "shell/Windows.h"

namespace pekorina::ui {

// How the newspaper works out each runner's chance to win: up to `races` races of its field on
// `jobs` threads (0: every core), for at most `budget` after it opens. What fits in the time is
// shown, with the number of races it rests on.
struct OddsPlan {
    long races = 5000;
    std::chrono::milliseconds budget{800};
    int jobs = 0;
};

// The windows, for registerWindows.
WindowFactory newsWindow(OddsPlan plan = {});  // frmNEWS
WindowFactory raceWindow();                    // frmRACE

}  // namespace pekorina::ui
