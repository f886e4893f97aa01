#include "shell/Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "breeding/ui/Breeding.h"
#include "career/ui/Career.h"
#include "pekorina/build_info.h"
#include "privaterace/ui/PrivateRace.h"
#include "race/ui/Race.h"
#include "shell/Game.h"
#include "shell/InputRules.h"
#include "state/folders.h"
#include "state/tables.h"

namespace pekorina {

namespace {

constexpr WindowInfo kWindows[] = {
    {Win::mKETO, "frmmKETO", "母の血統", 266, 282, false, Placement::Centre},
    {Win::TT, "frmTT", "父チュウを選んでくだチュウ！", 282, 306, false, Placement::Centre},
    {Win::fKETO, "frmfKETO", "父の血統", 265, 259, false, Placement::Centre},
    {Win::NAME, "frmNAME", "名前を付けてくだチュウ！", 265, 162, false, Placement::Centre},
    {Win::KETO, "frmKETO", "チュウの血統", 291, 338, true, Placement::TopLeft},
    {Win::MAIN, "frmMAIN", "頑張るチュウ！", 270, 247, false, Placement::Centre},
    {Win::KEKA, "frmKEKA", "結果", 324, 183, true, Placement::Centre},
    {Win::LAST, "frmLAST", "引退チュウ！", 322, 162, false, Placement::Centre},
    {Win::NEWS, "frmNEWS", "新聞", 387, 180, true, Placement::Centre},
    {Win::RACE, "frmRACE", "レースでちゅう！", 403, 303, false, Placement::Centre},
    {Win::PR, "frmPR", "登録中でチュウ！", 446, 362, true, Placement::TopCentre},
};
static_assert(std::size(kWindows) == static_cast<std::size_t>(Win::Count));

int index(Win id) {
    return static_cast<int>(id);
}

// The game items that change with the mode, and which of them each mode enables.
constexpr Menu kModeItems[] = {Menu::NEW, Menu::EXIT, Menu::RACE, Menu::DEMO, Menu::KETO};

struct MenuState {
    Mode mode;
    bool enabled[std::size(kModeItems)];
};

// clang-format off
constexpr MenuState kMenuStates[] = {
    //                         NEW    EXIT   RACE   DEMO   KETO
    {Mode::Idle,               {true,  false, true,  true,  false}},
    {Mode::CareerBeforeNaming, {false, true,  false, false, false}},
    {Mode::Career,             {false, true,  false, false, true}},
    {Mode::PrivateRace,        {false, true,  false, false, false}},
    // The demo cannot be ended from the menu: it ends by itself.
    {Mode::Demo,               {false, false, false, false, false}},
};
// clang-format on

}  // namespace

const WindowInfo& windowInfo(Win id) {
    return kWindows[index(id)];
}

void registerWindows(Shell& shell) {
    shell.registerWindow(Win::mKETO, ui::damWindow());
    shell.registerWindow(Win::TT, ui::sireCatalogueWindow());
    shell.registerWindow(Win::fKETO, ui::sirePedigreeWindow());
    shell.registerWindow(Win::NAME, ui::namingWindow());
    shell.registerWindow(Win::KETO, ui::pedigreeWindow());
    shell.registerWindow(Win::MAIN, ui::weekWindow());
    shell.registerWindow(Win::KEKA, ui::resultsWindow());
    shell.registerWindow(Win::LAST, ui::retirementWindow());
    shell.registerWindow(Win::NEWS, ui::newsWindow());
    shell.registerWindow(Win::RACE, ui::raceWindow());
    shell.registerWindow(Win::PR, ui::registrationWindow());
}

// A child window. Its close action runs inside whatever closed it, after the registry has let
// go of it, so the action may open a fresh window of the same kind. Deletion is deferred, which
// makes closing from the window's own button or timer safe.
class ChildWindow : public QMdiSubWindow {
  public:
    ChildWindow(Shell& shell, Win id) : shell_(shell), id_(id) {}

    bool closing() const { return closing_; }
    void setRunCloseAction(bool run) { runCloseAction_ = run; }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (closing_) {
            event->ignore();
            return;
        }
        closing_ = true;
        // A closed window's timers must not tick again before it is deleted.
        for (QTimer* t : findChildren<QTimer*>()) t->stop();
        shell_.forget(id_, this);
        QMdiSubWindow::closeEvent(event);
        event->accept();
        hide();
        if (runCloseAction_) {
            if (const auto& action = shell_.plugins_[index(id_)].closeAction) action(shell_.game_);
        }
    }

  private:
    Shell& shell_;
    Win id_;
    bool closing_ = false;
    bool runCloseAction_ = true;
};

Shell::Shell(Game& game) : game_(game) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("ペコリナ！ Ver" PEKORINA_CAPTION_VERSION));
    QIcon icon(QStringLiteral(":/pictures/icon.png"));
    icon.addFile(QStringLiteral(":/pictures/icon16.png"));
    setWindowIcon(icon);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("workspace"));
    area_->setBackground(palette().brush(QPalette::Dark));
    // A main window made smaller than a child must still reach all of it.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    buildMenus();
    resize(kMainWindowSize);
    qApp->installEventFilter(new InputRules(this));
}

Shell::~Shell() {
    // The program is ending: children go without their close actions.
    for (auto& w : open_)
        if (w) w->setRunCloseAction(false);
}

void Shell::buildMenus() {
    auto make = [this](Menu item, const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        actions_[static_cast<int>(item)] = a;
        return a;
    };
    QMenu* gameMenu = menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
    gameMenu->setObjectName(QStringLiteral("mnuGAME"));
    gameMenu->addAction(make(Menu::NEW, "mnuNEW", QStringLiteral("新規ゲーム(&N)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::EXIT, "mnuEXIT", QStringLiteral("現在のゲームの終了(&X)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::RACE, "mnuRACE", QStringLiteral("プライベートレース開催(&R)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::DEMO, "mnuDEMO", QStringLiteral("デモ鑑賞(&D)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::END, "mnuEND", QStringLiteral("終了(&E)")));
    // The pedigree item sits on the bar itself and acts at once.
    menuBar()->addAction(make(Menu::KETO, "mnuKETO", QStringLiteral("血統(&B)")));
    QMenu* musicMenu = menuBar()->addMenu(QStringLiteral("音楽"));
    musicMenu->setObjectName(QStringLiteral("mnuMUSIC"));
    musicMenu->addAction(make(Menu::ON, "mnuON", QStringLiteral("あり")));
    musicMenu->addAction(make(Menu::OFF, "mnuOFF", QStringLiteral("なし")));
    action(Menu::ON)->setCheckable(true);
    action(Menu::OFF)->setCheckable(true);
    action(Menu::ON)->setChecked(true);
    setMode(Mode::Idle);

    connect(action(Menu::NEW), &QAction::triggered, this, &Shell::newGame);
    connect(action(Menu::EXIT), &QAction::triggered, this, &Shell::endCurrentGame);
    connect(action(Menu::RACE), &QAction::triggered, this, &Shell::privateRace);
    connect(action(Menu::DEMO), &QAction::triggered, this, &Shell::demo);
    connect(action(Menu::END), &QAction::triggered, this, [] { QApplication::exit(0); });
    connect(action(Menu::KETO), &QAction::triggered, this, [this] { ui::showPedigree(game_); });
    // The check marks change only through these two clicks.
    connect(action(Menu::ON), &QAction::triggered, this, [this] {
        action(Menu::ON)->setChecked(true);
        action(Menu::OFF)->setChecked(false);
        game_.music->musicOn();
    });
    connect(action(Menu::OFF), &QAction::triggered, this, [this] {
        action(Menu::ON)->setChecked(false);
        action(Menu::OFF)->setChecked(true);
        game_.music->musicOff();
    });
}

void Shell::startUp(const std::string& exeDir) {
    game_.state.musicOff = 0;
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - kMainWindowSize.width()) / 2,
             s.y() + (s.height() - kMainWindowSize.height()) / 2);
    }
    const GameFolders folders = findGameFolders(exeDir, mayWriteInto(exeDir),
                                                currentUserEnvironment(), PEKORINA_DATA_FROM_BIN);
    // A failure shows later, as the writers' own error message.
    std::error_code ec;
    std::filesystem::create_directories(folders.appDir, ec);
    initTables(game_.state, folders);
    resetGame(game_);
}

void Shell::registerWindow(Win id, WindowPlugin plugin) {
    plugins_[index(id)] = std::move(plugin);
}

void Shell::newGame() {
    game_.state.musicTrack = "normal";
    game_.playTrack();
    setMode(Mode::CareerBeforeNaming);
    ui::drawRandomDam(game_);
}

void Shell::endCurrentGame() {
    resetGame(game_);
    game_.playCue(kCueStop);
}

void Shell::privateRace() {
    setMode(Mode::PrivateRace);
    ui::startPrivateRace(game_);
}

void Shell::demo() {
    setMode(Mode::Demo);
    ui::startDemo(game_);
}

void Shell::setMode(Mode mode) {
    for (const MenuState& s : kMenuStates) {
        if (s.mode != mode) continue;
        for (std::size_t i = 0; i < std::size(kModeItems); ++i)
            setEnabled(kModeItems[i], s.enabled[i]);
    }
}

QPoint Shell::centrePosition(QSize child) const {
    const QSize outer = frameGeometry().size();
    return {(outer.width() - child.width()) / 2, (outer.height() - child.height()) / 2};
}

QWidget* Shell::open(Win id) {
    if (QWidget* w = find(id)) return w;
    const WindowInfo& info = windowInfo(id);
    auto* sub = new ChildWindow(*this, id);
    sub->setObjectName(QString::fromLatin1(info.objectName));
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (info.closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    sub->setWindowFlags(flags);
    if (!info.closeBox) sub->setSystemMenu(nullptr);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(QString::fromUtf8(info.caption));
    sub->setWindowIcon(windowIcon());
    const WindowPlugin& plugin = plugins_[index(id)];
    QWidget* contents = plugin.create ? plugin.create(game_) : new QWidget;
    sub->setWidget(contents);
    area_->addSubWindow(sub, flags);
    sub->setFixedSize(info.width, info.height);
    QPoint at;
    switch (info.placement) {
        case Placement::Centre:
            at = centrePosition({info.width, info.height});
            break;
        case Placement::TopLeft:
            at = {0, 0};
            break;
        case Placement::TopCentre:
            at = {centrePosition({info.width, info.height}).x(), 0};
            break;
    }
    sub->move(at);
    open_[index(id)] = sub;
    sub->show();
    // As a window opens, its first control takes the keyboard, so Enter or Space can press it.
    for (QWidget* w = contents->nextInFocusChain(); w && w != contents; w = w->nextInFocusChain()) {
        if (contents->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(contents)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return contents;
}

QWidget* Shell::find(Win id) const {
    const ChildWindow* w = open_[index(id)];
    return w && !w->closing() ? w->widget() : nullptr;
}

QMdiSubWindow* Shell::frame(Win id) const {
    ChildWindow* w = open_[index(id)];
    return w && !w->closing() ? w : nullptr;
}

void Shell::close(Win id, bool runCloseAction) {
    ChildWindow* w = open_[index(id)];
    if (!w || w->closing()) return;
    w->setRunCloseAction(runCloseAction);
    w->close();
}

void Shell::forget(Win id, ChildWindow* w) {
    if (open_[index(id)] == w) open_[index(id)] = nullptr;
}

void Shell::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The design size is the outer size, frame included; the frame is known only once the
    // window manager has taken the window, so look again shortly after.
    if (!fitted_) {
        fitted_ = true;
        fitOuterSize();
        QTimer::singleShot(200, this, &Shell::fitOuterSize);
    }
}

void Shell::fitOuterSize() {
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    if (frameExtra.isEmpty() || size() + frameExtra == kMainWindowSize) return;
    resize(kMainWindowSize - frameExtra);
    if (const QScreen* screen = this->screen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - kMainWindowSize.width()) / 2,
             s.y() + (s.height() - kMainWindowSize.height()) / 2);
    }
}

void Shell::closeEvent(QCloseEvent* event) {
    for (int i = 0; i < static_cast<int>(Win::Count); ++i) close(static_cast<Win>(i));
    game_.music->shutDown();
    game_.playCue(kCueStop);
    event->accept();
    QApplication::exit(0);
}

void resetGame(Game& game) {
    game.state.musicTrack = "open";
    game.playTrack();
    resetRecords(game.state);

    Shell& shell = *game.shell;
    // Close actions run here read the records: the results window's and the registration
    // window's run resetGame again, which is why the records are reset first.
    for (Win id : {Win::fKETO, Win::KEKA, Win::KETO, Win::LAST, Win::MAIN, Win::mKETO, Win::NAME,
                   Win::NEWS, Win::PR, Win::RACE, Win::TT}) {
        // The newspaper's close action starts the race it announces; the game is being ended,
        // so it closes without starting the race. Every other window's close action runs.
        const bool closedWithoutStartingTheRace = id == Win::NEWS;
        shell.close(id, /*runCloseAction=*/!closedWithoutStartingTheRace);
    }

    shell.setMode(Mode::Idle);
}

}  // namespace pekorina
