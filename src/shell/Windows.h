#pragma once
// The game's child windows: their design values, and what a subsystem supplies for each.

#include <QWidget>
#include <functional>

namespace pekorina {

struct Game;

// Design names without the "frm" prefix; also the order of the shell's window table.
enum class Win { mKETO, TT, fKETO, NAME, KETO, MAIN, KEKA, LAST, NEWS, RACE, PR, Count };

enum class Placement {
    Centre,     // centreChild
    TopLeft,    // the workspace's top-left corner
    TopCentre,  // top edge, horizontally centred as centreChild does
};

struct WindowInfo {
    Win id;
    const char* objectName;  // "frmKEKA"
    const char* caption;
    int width;  // outer size
    int height;
    bool closeBox;
    Placement placement;
};

const WindowInfo& windowInfo(Win id);

// What a subsystem supplies for one of its windows: the contents, built fresh from the design
// values each time the window opens (the shell gives the frame its outer size), and an optional
// close action that runs on every close except where the caller asks otherwise.
struct WindowPlugin {
    std::function<QWidget*(Game&)> create;
    std::function<void(Game&)> closeAction;
};

class Shell;

// Gives the shell every window of the game; the program's wiring calls it once, right after
// making the shell. A test stands in for a window with Shell::registerWindow afterwards.
void registerWindows(Shell& shell);

}  // namespace pekorina
