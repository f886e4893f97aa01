#pragma once
// The main window frmMDI: the workspace with the child windows, the menu bar and its modes.

#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>

#include "shell/Windows.h"

class QMdiArea;

namespace pekorina {

struct Game;

enum class Menu { NEW, EXIT, RACE, DEMO, END, KETO, ON, OFF, Count };

// What the game is doing, as far as the menu is concerned: each mode enables its own set of the
// game items (see setMode).
enum class Mode {
    Idle,                // no game: a new game, a private race or the demo may start
    CareerBeforeNaming,  // breeding a foal
    Career,              // the named mouse's weeks: its pedigree may be shown
    PrivateRace,
    Demo,  // runs to its end by itself
};

class ChildWindow;

class Shell : public QMainWindow {
    Q_OBJECT
  public:
    explicit Shell(Game& game);
    ~Shell() override;

    // Start-up, in the game's order: centre on the screen, find the game's folders from the
    // program's folder and the environment (creating the per-user folder), tables, resetGame.
    void startUp(const std::string& exeDir);

    // What opening the window builds and what its close runs (registerWindows supplies every
    // window). Takes effect from the next open; a window without one opens empty.
    void registerWindow(Win id, WindowPlugin plugin);

    // Opens the window (created fresh with its design values and placed) or returns the one open.
    QWidget* open(Win id);
    template <class T>
    T* open(Win id) {
        return static_cast<T*>(open(id));
    }
    // The contents of the window if it is open and not being closed, else nullptr.
    QWidget* find(Win id) const;
    template <class T>
    T* find(Win id) const {
        return static_cast<T*>(find(id));
    }
    bool isOpen(Win id) const { return find(id) != nullptr; }
    QMdiSubWindow* frame(Win id) const;
    // Closes the window if it is open; the close action runs unless runCloseAction is false.
    // Closing a closed window, or one already being closed, does nothing.
    void close(Win id, bool runCloseAction = true);

    QAction* action(Menu item) const { return actions_[static_cast<int>(item)]; }
    void setEnabled(Menu item, bool enabled) { action(item)->setEnabled(enabled); }
    // Enables the game items as the mode has them; the end item and the music items stay.
    void setMode(Mode mode);
    QMdiArea* workspace() const { return area_; }

    // Where centreChild puts a child of the given outer size, in workspace coordinates.
    QPoint centrePosition(QSize childOuter) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    friend class ChildWindow;
    void forget(Win id, ChildWindow* w);
    void buildMenus();
    void newGame();
    void endCurrentGame();
    void privateRace();
    void demo();
    void fitOuterSize();

    Game& game_;
    QMdiArea* area_ = nullptr;
    std::array<QAction*, static_cast<int>(Menu::Count)> actions_{};
    std::array<WindowPlugin, static_cast<int>(Win::Count)> plugins_{};
    std::array<QPointer<ChildWindow>, static_cast<int>(Win::Count)> open_{};
    bool fitted_ = false;
};

// Returns to idle from anywhere: the title track, the records (resetRecords), every window
// closed, the idle menu. Safe to re-enter from the close actions it triggers.
void resetGame(Game& game);

// The outer size of the main window at start-up.
inline constexpr QSize kMainWindowSize{600, 421};

}  // namespace pekorina
