#pragma once
// The main window frmMDI: the workspace with the child windows, the menu bar and its modes. It
// shows what the game's Flow asks (FlowOutput) and reports the menu's choices to it.

#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "flow/output.h"
#include "shell/Windows.h"

class QMdiArea;

namespace pekorina {

class Book;
class BookKeeper;
struct Game;

enum class Menu { NEW, CONTINUE, EXIT, RACE, DEMO, BOOK, LEAGUE, END, KETO, ON, OFF, Count };

// How a start of the game went: one game plays a book at a time.
enum class StartUp {
    Running,      // this game plays the book
    HandedOver,   // a game already plays it: it has this start's command line, and this one ends
    NotAnswered,  // a game holds the book but did not answer: a box says so, and OK ends the run
};

class GameDoor;

class ChildWindow;

class Shell : public QMainWindow, public FlowOutput {
    Q_OBJECT
  public:
    explicit Shell(Game& game);
    ~Shell() override;

    // Start-up, in the game's order: centre on the screen, find the game's folders from the
    // program's folder and the environment (creating the per-user folder), tables, the reset.
    // The player's book lies in the game's folder unless bookDir names another (a test's own).
    // When another game already plays the book, this one hands it commandLine instead.
    StartUp startUp(const std::string& exeDir, const std::string& bookDir = {},
                    const QStringList& commandLine = {});

    // The command line of a later start of the game on this book: the game comes to the front.
    void takeCommandLine(const QStringList& args);

    // What opening the window builds (registerWindows supplies every window). Takes effect from
    // the next open; a window without one opens empty.
    void registerWindow(Win id, WindowFactory create);
    // Windows without a factory; start-up refuses to run with any.
    std::vector<Win> unregisteredWindows() const;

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

    // --- FlowOutput: what the Flow asks ------------------------------------------------------
    // Opens the window if needed and shows the records in it.
    void show(Win id) override;
    using QMainWindow::show;
    // Closes the window if it is open; closing a closed window, or one already being closed, does
    // nothing. Nothing is reported back to the Flow.
    void close(Win id) override;
    // Shows the records in the window if it is open; never opens it.
    void update(Win id) override;
    using QMainWindow::update;
    void moveToCorner(Win id) override;
    // Enables the game items as the mode has them; the end item and the music items stay.
    void modeChanged(Mode mode) override;
    void playTrack(Track track) override;
    void stopMusic() override;
    void playCue(Cue cue) override;
    void silenceCues() override;

    QAction* action(Menu item) const { return actions_[static_cast<int>(item)]; }
    void setEnabled(Menu item, bool enabled) { action(item)->setEnabled(enabled); }
    QMdiArea* workspace() const { return area_; }

    // Registration files handed to the game (its command line, a drop on the main window): the
    // import box over the stud book shows what they hold. Nothing happens for an empty list.
    void openFiles(const QStringList& paths);

    // Where a child of the given outer size opens when it is centred, in workspace coordinates:
    // centred on the main window's outer size, frame and menu bar included.
    QPoint centreChild(QSize childOuter) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    friend class ChildWindow;
    void forget(Win id, ChildWindow* w);
    void buildMenus();
    StartUp openBook(const std::string& dir, const QStringList& commandLine);
    void resumeCareer();
    void rememberPlace();
    static void placeInTitleBar(QMdiSubWindow* frame, QWidget* controls);
    void centreOnScreen();
    void fitOuterSize();

    Game& game_;
    QMdiArea* area_ = nullptr;
    std::array<QAction*, static_cast<int>(Menu::Count)> actions_{};
    // By window, as many as there are (sized at the start, so this header needs only the type).
    std::vector<WindowFactory> factories_;
    std::vector<QPointer<ChildWindow>> open_;
    bool fitted_ = false;
    std::unique_ptr<Book> book_;
    std::unique_ptr<BookKeeper> keeper_;
    GameDoor* door_ = nullptr;
};

// The outer size of the main window at start-up.
inline constexpr QSize kMainWindowSize{600, 421};

}  // namespace pekorina
