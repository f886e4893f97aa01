#include "shell/Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "book/book.h"
#include "book/keeper.h"
#include "book/ui/BookWindows.h"
#include "book/ui/ImportBox.h"
#include "breeding/ui/Breeding.h"
#include "career/ui/Career.h"
#include "flow/flow.h"
#include "league/ui/LeagueWindow.h"
#include "pekorina/build_info.h"
#include "privaterace/ui/PrivateRace.h"
#include "race/ui/Race.h"
#include "shell/Game.h"
#include "shell/GameDoor.h"
#include "shell/InputRules.h"
#include "shell/controls.h"
#include "state/folders.h"
#include "state/tables.h"

namespace pekorina {

namespace {

constexpr WindowInfo kWindows[] = {
    {Win::mKETO, "母の血統", 266, 282, false, Placement::Centre},
    {Win::TT, "父チュウを選んでくだチュウ！", 282, 306, false, Placement::Centre},
    // One button row taller than the chart, its two buttons and the comment: 配合予想.
    {Win::fKETO, "父の血統", 265, 287, false, Placement::Centre},
    {Win::NAME, "名前を付けてくだチュウ！", 265, 162, false, Placement::Centre},
    {Win::KETO, "チュウの血統", 291, 338, true, Placement::TopLeft},
    {Win::MAIN, "頑張るチュウ！", 270, 247, false, Placement::Centre},
    {Win::KEKA, "結果", 324, 183, true, Placement::Centre},
    {Win::LAST, "引退チュウ！", 322, 162, false, Placement::Centre},
    // Wider than the marks need by the column of each runner's chance to win.
    {Win::NEWS, "新聞", 495, 180, true, Placement::Centre},
    {Win::RACE, "レースでちゅう！", 403, 303, false, Placement::Centre},
    {Win::PR, "登録中でチュウ！", 446, 362, true, Placement::TopCentre},
    {Win::MEIKAN, "チュウ名鑑", 560, 330, true, Placement::TopLeft},
    {Win::KEIREKI, "チュウの経歴", 588, 365, true, Placement::TopLeft},
    // Narrow enough to leave a strip of the evaluation beside it, so its buttons stay in reach;
    // tall enough for a legend under the figures.
    {Win::YOSO, "配合予想", 380, 360, true, Placement::TopRight},
    // As large as the stud book's page: the main window's workspace holds it whole.
    {Win::RIIGU, "リーグ戦", 588, 365, true, Placement::TopLeft},
};
static_assert(std::size(kWindows) == static_cast<std::size_t>(Win::Count));
static_assert(
    [] {
        for (int i = 0; i < kWindowCount; ++i)
            if (kWindows[i].id != static_cast<Win>(i)) return false;
        return true;
    }(),
    "the window table follows the order of Win");

constexpr const char* kMusicOffSetting = "music/off";
constexpr const char* kGeometrySetting = "mainWindow/geometry";

constexpr const char* kFarewellQuestion = "育成中のチュウとお別れしますか？";
constexpr const char* kBookMovedAside =
    "チュウの記録が読めなかったので、別の名前にして残しました。\n%1\n新しい記録で始めます。";
constexpr const char* kBookInMemory =
    "チュウの記録を残せません。\n%1\n今回の育成と名鑑は、ゲームを終わると消えてしまいます。";
constexpr const char* kBookWriteFailed =
    "チュウの記録を書き込めませんでした。\nゲームはこのまま続けられます。";
constexpr const char* kCannotResume = "この育成の続きは遊べません。";
constexpr const char* kCareerChanged =
    "チュウの記録の育成が、ほかで書き換えられていました。\nこの育成はもう記録されません。";
constexpr const char* kBookInUse =
    "チュウの記録は、別のペコリナが使っています。\n%1\n"
    "そのペコリナから返事がないので、終わります。";
// The run's exit status after that box.
constexpr int kNotAnsweredStatus = 1;

int index(Win id) {
    return static_cast<int>(id);
}

// The game items that change with the mode, and which of them each mode enables.
constexpr Menu kModeItems[] = {Menu::NEW,  Menu::CONTINUE, Menu::EXIT,
                               Menu::RACE, Menu::DEMO,     Menu::KETO};

struct MenuState {
    Mode mode;
    bool enabled[std::size(kModeItems)];
};

// clang-format off
constexpr MenuState kMenuStates[] = {
    // CONTINUE also needs a career kept in the book.
    //                         NEW    CONT.  EXIT   RACE   DEMO   KETO
    {Mode::Idle,               {true,  true,  false, true,  true,  false}},
    {Mode::CareerBeforeNaming, {false, false, true,  false, false, false}},
    {Mode::Career,             {false, false, true,  false, false, true}},
    {Mode::PrivateRace,        {false, false, true,  false, false, false}},
    // The demo cannot be ended from the menu: it ends by itself.
    {Mode::Demo,               {false, false, false, false, false, false}},
};
// clang-format on

}  // namespace

const WindowInfo& windowInfo(Win id) {
    return kWindows[index(id)];
}

QString designName(Win id) {
    return QStringLiteral("frm") + QString::fromLatin1(windowRow(id).name);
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
    shell.registerWindow(Win::MEIKAN, ui::studBookWindow());
    shell.registerWindow(Win::KEIREKI, ui::bookPageWindow());
    shell.registerWindow(Win::YOSO, ui::breedingReportWindow());
    shell.registerWindow(Win::RIIGU, ui::leagueWindow());
}

// A child window. A close by the player (its close box, or the main window closing) is reported to
// the game's Flow, which takes the window's own way out; a close the Flow asked for is not.
// Deletion is deferred, which makes closing from the window's own button or timer safe.
class ChildWindow : public QMdiSubWindow {
  public:
    ChildWindow(Shell& shell, Win id) : shell_(shell), id_(id) {}

    bool closing() const { return closing_; }
    void closeForTheGame() {
        closedByGame_ = true;
        close();
    }
    // The program is ending: whatever becomes of the window, the Flow is not told.
    void leaveQuietly() { closedByGame_ = true; }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (closing_) {
            event->ignore();
            return;
        }
        closing_ = true;
        // A closed window's timers must not tick again before it is deleted, nor its work go on.
        for (QTimer* t : findChildren<QTimer*>()) t->stop();
        if (auto* contents = dynamic_cast<GameWindow*>(widget())) contents->closing();
        shell_.forget(id_, this);
        QMdiSubWindow::closeEvent(event);
        event->accept();
        hide();
        if (!closedByGame_) shell_.game_.windowClosed(id_);
    }

  private:
    Shell& shell_;
    Win id_;
    bool closing_ = false;
    bool closedByGame_ = false;
};

Shell::Shell(Game& game) : game_(game), factories_(kWindowCount), open_(kWindowCount) {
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
    // Registration files dropped anywhere on the game go to the stud book.
    setAcceptDrops(true);
    game_.flow().setOutput(this);
}

Shell::~Shell() {
    // The program is ending: the children go with the main window, and the Flow hears no more.
    game_.flow().setOutput(nullptr);
    game_.flow().setKeeper(nullptr);
    for (auto& w : open_)
        if (w) w->leaveQuietly();
    game_.book = nullptr;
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
    gameMenu->addAction(make(Menu::CONTINUE, "mnuCONT", QStringLiteral("続きから(&C)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::EXIT, "mnuEXIT", QStringLiteral("現在のゲームの終了(&X)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::RACE, "mnuRACE", QStringLiteral("プライベートレース開催(&R)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::DEMO, "mnuDEMO", QStringLiteral("デモ鑑賞(&D)")));
    gameMenu->addSeparator();
    gameMenu->addAction(make(Menu::BOOK, "mnuMEIKAN", QStringLiteral("チュウ名鑑(&M)")));
    gameMenu->addAction(make(Menu::LEAGUE, "mnuRIIGU", QStringLiteral("リーグ戦(&L)")));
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
    modeChanged(Mode::Idle);

    Flow& flow = game_.flow();
    // Leaving a career the book keeps is asked first: はい says goodbye to the mouse for good.
    const QString farewell = QString::fromUtf8(kFarewellQuestion);
    connect(action(Menu::NEW), &QAction::triggered, this, [this, &flow, farewell] {
        // A career kept at its retirement window has its mouse in the stud book already: there
        // is nobody to say goodbye to.
        const std::optional<KeptCareer> kept = game_.book ? game_.book->keptCareer() : std::nullopt;
        if (!kept || kept->status != CareerStatus::InProgress || kept->phase == Phase::Retirement) {
            flow.newGame();
            return;
        }
        ui::askYesNo(this, farewell, [this, &flow] {
            if (flow.mode() != Mode::Idle) return;
            flow.giveUpCareer();
            flow.newGame();
        });
    });
    connect(action(Menu::CONTINUE), &QAction::triggered, this, [this] { resumeCareer(); });
    connect(action(Menu::EXIT), &QAction::triggered, this, [this, &flow, farewell] {
        if (flow.mode() != Mode::Career || flow.phase() == Phase::Retirement) {
            flow.endCurrentGame();
            return;
        }
        ui::askYesNo(this, farewell, [&flow] {
            if (flow.mode() == Mode::Career) flow.giveUpCareer();
        });
    });
    connect(action(Menu::BOOK), &QAction::triggered, this, [&flow] { flow.showStudBook(); });
    connect(action(Menu::LEAGUE), &QAction::triggered, this, [&flow] { flow.showLeague(); });
    connect(action(Menu::RACE), &QAction::triggered, this, [&flow] { flow.startPrivateRace(); });
    connect(action(Menu::DEMO), &QAction::triggered, this, [&flow] { flow.startDemo(); });
    connect(action(Menu::END), &QAction::triggered, this, [this] {
        rememberPlace();
        QApplication::exit(0);
    });
    connect(action(Menu::KETO), &QAction::triggered, this, [&flow] { flow.showPedigree(); });
    // The check marks change only through these two clicks.
    connect(action(Menu::ON), &QAction::triggered, this, [this] {
        action(Menu::ON)->setChecked(true);
        action(Menu::OFF)->setChecked(false);
        game_.sound->setMusicOff(false);
        QSettings().setValue(kMusicOffSetting, false);
    });
    connect(action(Menu::OFF), &QAction::triggered, this, [this] {
        action(Menu::ON)->setChecked(false);
        action(Menu::OFF)->setChecked(true);
        game_.sound->setMusicOff(true);
        QSettings().setValue(kMusicOffSetting, true);
    });
}

StartUp Shell::startUp(const std::string& exeDir, const std::string& bookDir,
                       const QStringList& commandLine) {
    // A window nobody can build would open blank in the middle of a game: refuse to start.
    for (Win w : unregisteredWindows())
        qFatal("no window is registered for frm%s", windowRow(w).name);
    game_.state.musicOff = 0;
    centreOnScreen();
    // What the player chose in an earlier run: the music, the main window's size and place.
    const QSettings settings;
    if (settings.value(kMusicOffSetting, false).toBool()) action(Menu::OFF)->trigger();
    if (restoreGeometry(settings.value(kGeometrySetting).toByteArray())) fitted_ = true;
    const GameFolders folders = findGameFolders(exeDir, mayWriteInto(exeDir),
                                                currentUserEnvironment(), PEKORINA_DATA_FROM_BIN);
    // A failure shows later, as the writers' own error message.
    std::error_code ec;
    std::filesystem::create_directories(folders.appDir, ec);
    initTables(game_.state, folders);
    const StartUp start = openBook(bookDir.empty() ? game_.state.appDir : bookDir, commandLine);
    if (start == StartUp::Running) game_.menu().resetGame();
    return start;
}

StartUp Shell::openBook(const std::string& dir, const QStringList& commandLine) {
    std::string folder = dir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string path = folder + kBookFile;
    book_ = std::make_unique<Book>(path);
    const BookOpening& o = book_->opening();
    const QString door = doorName(path);
    // Two games on one book would each save over the other's career: a later start hands its
    // command line to the game that has the book, and ends.
    if (o.kind == BookOpening::Kind::InUse) {
        book_.reset();
        if (handOver(door, commandLine, kHandOverTimeoutMs, true) == HandOver::Taken)
            return StartUp::HandedOver;
        ui::showMessage(this, QString::fromUtf8(kBookInUse).arg(QString::fromStdString(path)),
                        [] { QCoreApplication::exit(kNotAnsweredStatus); });
        return StartUp::NotAnswered;
    }
    // A book kept in memory has no lock to tell a game already running on it: its door does.
    if (o.kind == BookOpening::Kind::InMemory &&
        handOver(door, commandLine, kHandOverTimeoutMs, false) == HandOver::Taken) {
        book_.reset();
        return StartUp::HandedOver;
    }
    door_ = new GameDoor(this);
    connect(door_, &GameDoor::commandLine, this, &Shell::takeCommandLine);
    door_->open(door);

    game_.book = book_.get();
    keeper_ = std::make_unique<BookKeeper>(*book_);
    keeper_->onFailure = [this] {
        const bool changed = book_ && book_->careerChangedElsewhere();
        ui::showMessage(this, QString::fromUtf8(changed ? kCareerChanged : kBookWriteFailed));
    };
    game_.flow().setKeeper(keeper_.get());
    // Told once, over the main window, and the game goes on with a fresh book.
    QString told;
    if (o.kind == BookOpening::Kind::MovedAside)
        told = QString::fromUtf8(kBookMovedAside).arg(QString::fromStdString(o.movedTo));
    else if (o.kind == BookOpening::Kind::InMemory)
        told = QString::fromUtf8(kBookInMemory).arg(QString::fromStdString(o.path));
    if (!told.isEmpty()) QTimer::singleShot(0, this, [this, told] { ui::showMessage(this, told); });
    return StartUp::Running;
}

void Shell::takeCommandLine(const QStringList& args) {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    openFiles(args);
}

void Shell::resumeCareer() {
    Flow& flow = game_.flow();
    if (flow.mode() != Mode::Idle || !book_) return;
    const std::optional<KeptCareer> kept = book_->takeUpCareer();
    if (!kept || kept->status != CareerStatus::InProgress) return;
    if (!kept->damage.empty() ||
        !flow.resumeCareer(kept->records, kept->field, kept->phase, kept->randomState))
        ui::showMessage(this, QString::fromUtf8(kCannotResume));
}

void Shell::rememberPlace() {
    QSettings().setValue(kGeometrySetting, saveGeometry());
}

// The main window in the middle of the screen, by its outer size.
void Shell::centreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - kMainWindowSize.width()) / 2,
         s.y() + (s.height() - kMainWindowSize.height()) / 2);
}

void Shell::registerWindow(Win id, WindowFactory create) {
    factories_[index(id)] = std::move(create);
}

std::vector<Win> Shell::unregisteredWindows() const {
    std::vector<Win> missing;
    for (const WindowRow& row : kWindowRows)
        if (!factories_[index(row.win)]) missing.push_back(row.win);
    return missing;
}

void Shell::modeChanged(Mode mode) {
    for (const MenuState& s : kMenuStates) {
        if (s.mode != mode) continue;
        for (std::size_t i = 0; i < std::size(kModeItems); ++i) {
            bool enabled = s.enabled[i];
            if (enabled && kModeItems[i] == Menu::CONTINUE)
                enabled = game_.book && game_.book->hasCareerInProgress();
            setEnabled(kModeItems[i], enabled);
        }
    }
    // A stud-book page and the league window offer their replays only while no game runs.
    update(Win::KEIREKI);
    update(Win::RIIGU);
}

QPoint Shell::centreChild(QSize child) const {
    const QSize outer = frameGeometry().size();
    return {(outer.width() - child.width()) / 2, (outer.height() - child.height()) / 2};
}

QWidget* Shell::open(Win id) {
    if (QWidget* w = find(id)) return w;
    const WindowInfo& info = windowInfo(id);
    auto* sub = new ChildWindow(*this, id);
    sub->setObjectName(designName(id));
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (info.closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    sub->setWindowFlags(flags);
    if (!info.closeBox) sub->setSystemMenu(nullptr);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(QString::fromUtf8(info.caption));
    sub->setWindowIcon(windowIcon());
    const WindowFactory& create = factories_[index(id)];
    QWidget* contents = create(game_);
    sub->setWidget(contents);
    area_->addSubWindow(sub, flags);
    sub->setFixedSize(info.width, info.height);
    QPoint at;
    switch (info.placement) {
        case Placement::Centre:
            at = centreChild({info.width, info.height});
            break;
        case Placement::TopLeft:
            at = {0, 0};
            break;
        case Placement::TopCentre:
            at = {centreChild({info.width, info.height}).x(), 0};
            break;
        case Placement::TopRight:
            at = {std::max(0, area_->viewport()->width() - info.width), 0};
            break;
    }
    sub->move(at);
    open_[index(id)] = sub;
    sub->show();
    if (auto* window = dynamic_cast<GameWindow*>(contents))
        if (QWidget* controls = window->titleBarControls()) placeInTitleBar(sub, controls);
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

// The title bar is the frame above the contents; the controls sit at its right end, centred in
// its height.
void Shell::placeInTitleBar(QMdiSubWindow* frame, QWidget* controls) {
    controls->setParent(frame);
    controls->adjustSize();
    const QRect inside = frame->widget()->geometry();
    constexpr int kMargin = 3;
    controls->move(inside.right() + 1 - kMargin - controls->width(),
                   (inside.top() - controls->height()) / 2);
    controls->show();
    controls->raise();
}

QWidget* Shell::find(Win id) const {
    const ChildWindow* w = open_[index(id)];
    return w && !w->closing() ? w->widget() : nullptr;
}

QMdiSubWindow* Shell::frame(Win id) const {
    ChildWindow* w = open_[index(id)];
    return w && !w->closing() ? w : nullptr;
}

void Shell::close(Win id) {
    ChildWindow* w = open_[index(id)];
    if (!w || w->closing()) return;
    w->closeForTheGame();
}

void Shell::show(Win id) {
    QWidget* contents = open(id);
    auto* window = dynamic_cast<GameWindow*>(contents);
    if (!window) return;
    window->refresh();
    const QString caption = window->caption();
    if (!caption.isEmpty()) frame(id)->setWindowTitle(caption);
}

void Shell::update(Win id) {
    if (find(id)) show(id);
}

void Shell::moveToCorner(Win id) {
    if (QMdiSubWindow* f = frame(id)) f->move(0, 0);
}

void Shell::playTrack(Track track) {
    game_.sound->playTrack(track);
}

void Shell::stopMusic() {
    game_.sound->stopMusic();
}

void Shell::playCue(Cue cue) {
    // A cue that is waited for holds the event thread: put what the windows show on screen first.
    if (isWaitedFor(cue))
        for (const auto& w : open_)
            if (w) w->repaint();
    game_.sound->playCue(cue);
}

void Shell::silenceCues() {
    game_.sound->silenceCues();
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
    centreOnScreen();
}

void Shell::openFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    QStringList files;
    for (const QString& p : paths) files << QFileInfo(p).absoluteFilePath();
    ui::openImportBox(game_, files);
}

namespace {

// The local registration files a drag carries; none when it carries anything else.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && ui::isRegistrationFileName(url.toLocalFile()))
            files << url.toLocalFile();
    return files;
}

}  // namespace

void Shell::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Shell::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    openFiles(files);
}

void Shell::closeEvent(QCloseEvent* event) {
    // Every child closes as if the player had closed it, so each takes its own way out (the
    // results end their week); whatever that starts ends with the program.
    for (int i = 0; i < static_cast<int>(Win::Count); ++i)
        if (QMdiSubWindow* f = frame(static_cast<Win>(i))) f->close();
    rememberPlace();
    game_.sound->shutDown();
    playCue(Cue::Stop);
    event->accept();
    QApplication::exit(0);
}

}  // namespace pekorina
