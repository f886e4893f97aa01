#pragma once
// The game's child windows: their design values, and what a subsystem supplies for each. What
// each window is: the glossary in flow/windows.h.

#include <QWidget>
#include <functional>

#include "flow/win.h"

namespace pekorina {

struct Game;

enum class Placement {
    Centre,     // centreChild
    TopLeft,    // the workspace's top-left corner
    TopCentre,  // top edge, horizontally centred
    TopRight,   // the workspace's top-right corner
};

// How a window looks and where it opens; what it is and how it takes part in a reset stand in
// the core's table of windows (flow/windows.h).
struct WindowInfo {
    Win id;
    const char* caption;
    int width;  // outer size
    int height;
    bool closeBox;
    Placement placement;
};

const WindowInfo& windowInfo(Win id);
// "frmKEKA": the frame's object name.
QString designName(Win id);

// The contents of a child window: built fresh from the design values each time the window opens
// (the shell gives the frame its outer size), and brought up to date from the records whenever
// the game's Flow shows it. Buttons report the player's acts to the Flow (Game::flow).
class GameWindow : public QWidget {
  public:
    using QWidget::QWidget;
    virtual void refresh() {}
    // The window is closing, by any path: whatever it runs in the background stops now, before
    // the Flow goes on (the frame itself is deleted later).
    virtual void closing() {}
    // The caption the window carries now; empty keeps the one it has.
    virtual QString caption() const { return {}; }
    // Small controls the window carries at the right end of its title bar, beside the caption
    // and over none of its contents; the shell puts them there as the window opens.
    virtual QWidget* titleBarControls() { return nullptr; }
};

// What a subsystem supplies for one of its windows: the contents, made for the game.
using WindowFactory = std::function<QWidget*(Game&)>;

class Shell;

// Gives the shell every window of the game; the program's wiring calls it once, right after
// making the shell. A test stands in for a window with Shell::registerWindow afterwards.
void registerWindows(Shell& shell);

}  // namespace pekorina
