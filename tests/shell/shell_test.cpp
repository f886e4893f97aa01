#include "shell/Shell.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "flow/windows.h"
#include "shell/GameRun.h"
#include "shell/controls.h"
#include "shell/fonts.h"
#include "support/TestGame.h"
#include "support/halfWay.h"

namespace pekorina {
namespace {

using test::TestGame;

// Enabled state of the menu items that change with the mode, in this order.
constexpr Menu kModeItems[] = {Menu::NEW, Menu::EXIT, Menu::RACE, Menu::DEMO,
                               Menu::END, Menu::KETO, Menu::ON,   Menu::OFF};

std::string menuState(const Shell& shell) {
    std::string s;
    for (Menu m : kModeItems) s += shell.action(m)->isEnabled() ? '1' : '0';
    return s;
}

constexpr const char* kIdleMenu = "10111011";

TEST(Shell, StartUpIsIdleWithTheOpenTrack) {
    TestGame t;
    EXPECT_EQ(t.shell->windowTitle(), QStringLiteral("ペコリナ！ Ver1.02"));
    EXPECT_EQ(t.game.state.week, -1);
    EXPECT_EQ(t.game.state.rank, -1);
    EXPECT_EQ(t.game.state.musicOff, 0);
    EXPECT_EQ(menuState(*t.shell), kIdleMenu);
    EXPECT_TRUE(t.shell->action(Menu::ON)->isChecked());
    EXPECT_FALSE(t.shell->action(Menu::OFF)->isChecked());
    EXPECT_EQ(t.lastTrack(), "open");
    EXPECT_TRUE(t.shell->workspace()->subWindowList().isEmpty());
}

TEST(Shell, MenuStateFollowsTheModes) {
    struct Case {
        Menu item;
        const char* menu;
        const char* track;
    } cases[] = {
        {Menu::NEW, "01001011", "normal"},
        {Menu::RACE, "01001011", "open"},
        {Menu::DEMO, "00001011", "open"},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.shell->action(c.item)->trigger();
        EXPECT_EQ(menuState(*t.shell), c.menu) << static_cast<int>(c.item);
        // Whatever the mode, ending the game returns to idle.
        if (t.shell->action(Menu::EXIT)->isEnabled()) {
            t.shell->action(Menu::EXIT)->trigger();
            EXPECT_EQ(menuState(*t.shell), kIdleMenu);
            EXPECT_EQ(t.cues.played.back(), "Stop.wav");
        }
    }
}

TEST(Shell, MusicMenuMarksAndTheDevice) {
    TestGame t;
    QAction* on = t.shell->action(Menu::ON);
    QAction* off = t.shell->action(Menu::OFF);
    const std::vector<std::string> restart = {"stop", "close", "open", "play"};
    off->trigger();
    EXPECT_TRUE(off->isChecked());
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(t.game.state.musicOff, 1);
    EXPECT_FALSE(t.midi.playing);

    // Back on, the track the game is in starts from its beginning.
    t.midi.commands.clear();
    on->trigger();
    EXPECT_TRUE(on->isChecked());
    EXPECT_FALSE(off->isChecked());
    EXPECT_EQ(t.midi.commands, restart);
    EXPECT_EQ(t.lastTrack(), "open");
    EXPECT_TRUE(t.music.statusChecksRunning());

    // A track change while off leaves the device's file alone; on plays the new track.
    off->trigger();
    const std::string file = t.midi.file;
    t.shell->action(Menu::NEW)->trigger();
    EXPECT_EQ(t.midi.file, file);
    EXPECT_FALSE(t.midi.playing);
    on->trigger();
    EXPECT_TRUE(t.midi.playing);
    EXPECT_EQ(t.lastTrack(), "normal");

    // On while on changes nothing.
    t.midi.commands.clear();
    on->trigger();
    EXPECT_TRUE(t.midi.commands.empty());
    // The marks survive a mode change.
    t.shell->action(Menu::EXIT)->trigger();
    EXPECT_TRUE(on->isChecked());
    EXPECT_TRUE(t.midi.playing);
    EXPECT_EQ(t.lastTrack(), "open");
}

TEST(Shell, ResetTwiceEqualsOnceAndLeavesTheCareerRecords) {
    TestGame t;
    GameState& g = t.game.state;
    g.mouseName = "チュウ太";
    g.pedigreeCode = std::string(45, '1');
    g.damCode = std::string(45, '2');
    g.sirePage = 3;
    g.chosenSire = 20;
    g.raceDistance = 2;
    g.courseVariant = 1;
    g.playerSlot = 4;
    g.entryCount = 5;
    g.registrationDir = "/tmp/";
    g.week = 12;
    g.rank = 2;
    g.topSpeed = 7;
    g.conditionTrend = -1;
    g.demoMode = 1;
    t.game.menu().resetGame();
    const GameState once = g;
    t.game.menu().resetGame();
    EXPECT_EQ(g.week, -1);
    EXPECT_EQ(g.rank, -1);
    EXPECT_EQ(g.topSpeed, 0);
    EXPECT_EQ(g.conditionTrend, 0);
    EXPECT_EQ(g.demoMode, 0);
    EXPECT_EQ(g.musicTrack, Track::Open);
    for (const GameState* s : std::initializer_list<const GameState*>{&once, &g}) {
        EXPECT_EQ(s->mouseName, "チュウ太");
        EXPECT_EQ(s->pedigreeCode, std::string(45, '1'));
        EXPECT_EQ(s->damCode, std::string(45, '2'));
        EXPECT_EQ(s->sirePage, 3);
        EXPECT_EQ(s->chosenSire, 20);
        EXPECT_EQ(s->raceDistance, 2);
        EXPECT_EQ(s->courseVariant, 1);
        EXPECT_EQ(s->playerSlot, 4);
        EXPECT_EQ(s->entryCount, 5);
        EXPECT_EQ(s->registrationDir, "/tmp/");
    }
    EXPECT_EQ(menuState(*t.shell), kIdleMenu);
}

// Ending the game with every window that has a way out of its own on screen: the reset is one
// transition, and closing the windows starts nothing (no race, no week, no second reset).
TEST(Shell, ResetClosesEveryWindowWithoutTakingTheirWaysOut) {
    TestGame t;
    GameState& g = t.game.state;
    g.week = 5;
    g.rank = 1;
    g.resumeMusic = 1;
    t.shell->setEnabled(Menu::EXIT, true);
    for (Win id : {Win::KEKA, Win::PR, Win::NEWS, Win::MAIN}) t.shell->open(id);
    const std::size_t tracksBefore = t.midi.played.size();
    t.cues.played.clear();

    t.shell->action(Menu::EXIT)->trigger();
    test::settle();

    for (Win id : {Win::KEKA, Win::PR, Win::NEWS, Win::MAIN}) EXPECT_FALSE(t.shell->isOpen(id));
    EXPECT_TRUE(t.shell->workspace()->subWindowList().isEmpty());
    EXPECT_EQ(menuState(*t.shell), kIdleMenu);
    EXPECT_EQ(g.week, -1);
    EXPECT_EQ(t.game.phase(), Phase::Idle);
    EXPECT_EQ(t.midi.played.size() - tracksBefore, 1u);
    EXPECT_EQ(t.lastTrack(), "open");
    EXPECT_EQ(t.cues.played, std::vector<std::string>{"Stop.wav"});  // no fanfare: no race
}

// A window the player closes takes its own way out once; one the game closes takes none.
TEST(Shell, OnlyThePlayersCloseTakesTheWindowsWayOut) {
    TestGame t;
    GameState& g = t.game.state;
    g.week = 5;
    g.rank = 1;
    test::showResults(t.game);
    t.shell->frame(Win::KEKA)->close();
    t.shell->close(Win::KEKA);
    test::settle();
    EXPECT_EQ(g.week, 6);  // the results ended their week, once
    EXPECT_TRUE(t.shell->isOpen(Win::MAIN));

    t.shell->open(Win::KEKA);
    t.shell->close(Win::KEKA);
    t.shell->close(Win::KEKA);
    EXPECT_EQ(g.week, 6);
}

TEST(Shell, ChildWindowsTakeTheirDesignValues) {
    TestGame t;
    for (int i = 0; i < static_cast<int>(Win::Count); ++i) {
        const Win id = static_cast<Win>(i);
        const WindowInfo& info = windowInfo(id);
        t.shell->open(id);
        QMdiSubWindow* f = t.shell->frame(id);
        ASSERT_NE(f, nullptr) << windowRow(id).name;
        EXPECT_EQ(f->size(), QSize(info.width, info.height)) << windowRow(id).name;
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(info.caption)) << windowRow(id).name;
        EXPECT_EQ(f->objectName(), QStringLiteral("frm") + QString::fromLatin1(windowRow(id).name));
        EXPECT_EQ(bool(f->windowFlags() & Qt::WindowCloseButtonHint), info.closeBox)
            << windowRow(id).name;
        if (!info.closeBox) {
            EXPECT_EQ(f->systemMenu(), nullptr) << windowRow(id).name;
        }
    }
    EXPECT_EQ(t.shell->frame(Win::KETO)->pos(), QPoint(0, 0));
    EXPECT_EQ(t.shell->frame(Win::PR)->pos().y(), 0);
    t.game.menu().resetGame();
    // The stud book is no part of a game: it stays open while games begin and end.
    for (const WindowRow& row : kWindowRows)
        EXPECT_EQ(t.shell->isOpen(row.win), row.role == WindowRole::Beside) << row.name;
}

// A window without a factory would open blank; the game's own wiring leaves none out.
TEST(Shell, EveryWindowHasAFactory) {
    TestGame t;
    EXPECT_TRUE(t.shell->unregisteredWindows().empty());
    t.shell->registerWindow(Win::YOSO, nullptr);
    EXPECT_EQ(t.shell->unregisteredWindows(), std::vector<Win>{Win::YOSO});
}

// Closing the main window closes every child as the player would, each taking its own way out,
// then shuts the music and plays the stop cue; the end item quits with none of that.
TEST(Shell, ClosingTheMainWindowRunsCloseActionsButTheEndItemDoesNot) {
    struct Case {
        bool viaEndItem;
        int weekAfter;  // the results end their week as the player closes them
        bool stopCue;
    } cases[] = {{false, 6, true}, {true, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viaEndItem ? "end item" : "close box");
        TestGame t;
        GameState& g = t.game.state;
        g.week = 5;
        g.rank = 1;
        g.resumeMusic = 1;
        test::showResults(t.game);
        t.cues.played.clear();
        t.midi.commands.clear();

        QTimer::singleShot(0, t.shell.get(), [&] {
            if (c.viaEndItem)
                t.shell->action(Menu::END)->trigger();
            else
                static_cast<QWidget*>(t.shell.get())->close();
        });
        // Should the program fail to end, do not hang the test run; the guard goes with this
        // case, so it cannot end a later test's event loop.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);

        EXPECT_EQ(g.week, c.weekAfter);
        EXPECT_EQ(!t.cues.played.empty() && t.cues.played.back() == "Stop.wav", c.stopCue);
        if (!c.viaEndItem) {
            ASSERT_GE(t.midi.commands.size(), 2u);
            EXPECT_EQ(t.midi.commands[t.midi.commands.size() - 2], "stop");
            EXPECT_EQ(t.midi.commands.back(), "close");
            EXPECT_FALSE(t.music.statusChecksRunning());
        }
        // The program's end destroys the windows without taking their ways out.
        const int week = g.week;
        t.shell.reset();
        EXPECT_EQ(g.week, week);
    }
}

TEST(Shell, CentreChildUsesOuterSizesWithoutClamping) {
    TestGame t;
    struct Case {
        QSize main;
    } cases[] = {{QSize(600, 421)}, {QSize(300, 200)}};
    for (const Case& c : cases) {
        t.shell->resize(c.main);
        const QSize outer = t.shell->frameGeometry().size();
        t.shell->open(Win::MAIN);
        const QPoint at = t.shell->frame(Win::MAIN)->pos();
        EXPECT_EQ(at, QPoint((outer.width() - 270) / 2, (outer.height() - 247) / 2));
        t.shell->close(Win::MAIN);
    }
    // The small main window puts the child partly outside the workspace: negative offsets.
    t.shell->resize(200, 150);
    t.shell->open(Win::RACE);
    EXPECT_LT(t.shell->frame(Win::RACE)->pos().x(), 0);
}

}  // namespace
}  // namespace pekorina

namespace pekorina {
namespace {

// A stand-in window with one button at a fixed place; a click runs `onClick`.
WindowFactory buttonWindow(std::function<void(Game&)> onClick) {
    return [onClick](Game& game) -> QWidget* {
        auto* w = new QWidget;
        auto* b = new QPushButton(QStringLiteral("b"), w);
        b->setObjectName(QStringLiteral("button"));
        b->setGeometry(10, 10, 100, 30);
        QObject::connect(b, &QPushButton::clicked, w, [&game, onClick] { onClick(game); });
        return w;
    };
}

QPushButton* buttonOf(TestGame& t, Win id) {
    return test::control<QPushButton>(t, id, QStringLiteral("button"));
}

// A button that opens a window, double-clicked: however the second press arrives, it never acts
// on the window the first click opened, and a single click there works at once.
TEST(Shell, SecondPressOfADoubleClickNeverActsOnTheWindowItOpened) {
    enum class Second { DoubleClickEvent, QuickPress };
    for (Second second : {Second::DoubleClickEvent, Second::QuickPress}) {
        SCOPED_TRACE(static_cast<int>(second));
        TestGame t;
        int opened = 0;
        int pressedInNew = 0;
        t.shell->registerWindow(Win::MAIN, buttonWindow([&](Game& game) {
                                    ++opened;
                                    game.shell->open(Win::NEWS);
                                }));
        t.shell->registerWindow(Win::NEWS, buttonWindow([&](Game&) { ++pressedInNew; }));
        t.shell->open(Win::MAIN);
        QPushButton* first = buttonOf(t, Win::MAIN);
        const QPoint at = first->rect().center();
        const QPoint globalAt = first->mapToGlobal(at);

        QTest::mousePress(first, Qt::LeftButton, {}, at);
        const ulong firstPress = static_cast<ulong>(QTest::lastMouseTimestamp);
        QTest::mouseRelease(first, Qt::LeftButton, {}, at);
        ASSERT_EQ(opened, 1);
        QPushButton* inNew = buttonOf(t, Win::NEWS);
        ASSERT_NE(inNew, nullptr);
        const QPoint local = inNew->mapFromGlobal(globalAt);
        const QPoint target = inNew->rect().contains(local) ? local : inNew->rect().center();
        if (second == Second::DoubleClickEvent) {
            QTest::mouseDClick(inNew, Qt::LeftButton, {}, target);
        } else {
            // Pressed 100 ms after the first, where the first was.
            QMouseEvent press(QEvent::MouseButtonPress, target, globalAt, Qt::LeftButton,
                              Qt::LeftButton, {});
            press.setTimestamp(firstPress + 100);
            QApplication::sendEvent(inNew, &press);
        }
        QTest::mouseRelease(inNew, Qt::LeftButton, {}, target);
        EXPECT_EQ(pressedInNew, 0);
        EXPECT_FALSE(inNew->isDown());

        QTest::mouseClick(inNew, Qt::LeftButton, {}, target);
        EXPECT_EQ(pressedInNew, 1);
        EXPECT_EQ(opened, 1);
    }
}

// A button that opens a message box, double-clicked on the spot where the box's OK lands: the
// second press never answers the box the first one opened, and a click of its own does.
TEST(Shell, SecondPressOfADoubleClickNeverAnswersTheMessageBoxItOpened) {
    enum class Second { DoubleClickEvent, QuickPress };
    for (Second second : {Second::DoubleClickEvent, Second::QuickPress}) {
        SCOPED_TRACE(static_cast<int>(second));
        TestGame t;
        int answered = 0;
        t.shell->registerWindow(Win::MAIN, buttonWindow([&](Game& game) {
                                    ui::showMessage(game.shell, QStringLiteral("お知らせ"),
                                                    [&] { ++answered; });
                                }));
        t.shell->open(Win::MAIN);
        QPushButton* first = buttonOf(t, Win::MAIN);
        const QPoint at = first->rect().center();
        QTest::mousePress(first, Qt::LeftButton, {}, at);
        const ulong firstPress = static_cast<ulong>(QTest::lastMouseTimestamp);
        QTest::mouseRelease(first, Qt::LeftButton, {}, at);
        const QPointer<QMessageBox> box = test::shownMessage();
        ASSERT_FALSE(box.isNull());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        // The box opens under the pointer: the second press lands on its OK where the first was.
        const QPoint target = ok->rect().center();
        if (second == Second::DoubleClickEvent) {
            QTest::mouseDClick(ok, Qt::LeftButton, {}, target);
        } else {
            QMouseEvent press(QEvent::MouseButtonPress, target, first->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, {});
            press.setTimestamp(firstPress + 100);
            QApplication::sendEvent(ok, &press);
        }
        QTest::mouseRelease(ok, Qt::LeftButton, {}, target);
        test::settle();
        EXPECT_EQ(answered, 0);
        ASSERT_FALSE(box.isNull());
        EXPECT_TRUE(box->isVisible());

        QTest::mouseClick(ok, Qt::LeftButton, {}, target);
        test::settle();
        EXPECT_EQ(answered, 1);
        EXPECT_TRUE(box.isNull() || !box->isVisible());
    }
}

// Enter presses the focused button as Space does, in a plain child window.
TEST(Shell, EnterAndSpacePressTheFocusedButton) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        TestGame t;
        int pressed = 0;
        t.shell->registerWindow(Win::MAIN, buttonWindow([&](Game&) { ++pressed; }));
        t.shell->open(Win::MAIN);
        QPushButton* b = buttonOf(t, Win::MAIN);
        b->setFocus();
        QTest::keyClick(b, key);
        EXPECT_EQ(pressed, 1);
    }
}

// The dialogs Qt draws itself (the file dialog of 登録ファイルを読む, its boxes' standard buttons)
// speak the game's language.
TEST(Shell, QtsOwnDialogsSpeakJapanese) {
    QTranslator* qt = installQtTranslations();
    ASSERT_NE(qt, nullptr) << "Qt's translations are not installed";
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* nameLabel = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(nameLabel, nullptr);
    EXPECT_TRUE(nameLabel->text().contains(QStringLiteral("ファイル名")))
        << nameLabel->text().toStdString();
    QCoreApplication::removeTranslator(qt);
    delete qt;
}

TEST(Fonts, JapaneseGothicFacesResolveToTheIpaFonts) {
    EXPECT_EQ(QFontInfo(gothicFont()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(fixedGothicFont()).family(), QStringLiteral("IPAGothic"));
}

}  // namespace
}  // namespace pekorina
