/*
 * Plays the game through its windows: the tests click controls found by object name, then compare
 * state, labels, menu, music and written files with what the rules demand. startNamedCareer enters
 * a career the way a player does, while prepareCareerRace and fillFinish put a career and a
 * finished race straight into the state. FolderOpener replaces the program that opens folders, and
 * PaintLog records repaints. Closing a window can leave its deletion pending, so several tests
 * send the DeferredDelete events before they look at what remains.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <set>

#include "breeding/ui/Breeding.h"
#include "career/career.h"
#include "career/ui/Career.h"
#include "files/homeMadeDam.h"
#include "files/registration.h"
#include "flow/windows.h"
#include "shell/controls.h"
#include "support/TestGame.h"
#include "support/halfWay.h"
#include "support/mice.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::dismissMessage;
using test::labelText;
using test::TestGame;

// The option constant doubles as the index in the control's object name, so the two numberings
// have to stay the same.
void clickOption(TestGame& t, int option) {
    click(control<QRadioButton>(t, Win::MAIN, QStringLiteral("optTYOKYO(%1)").arg(option)));
}

// The menu outside a career. NEW, EXIT and KETO are the reverse of what prepareCareerRace sets, so
// this shows that the end of a career has switched all three back.
void expectIdleMenu(TestGame& t) {
    EXPECT_TRUE(t.shell->action(Menu::NEW)->isEnabled());
    EXPECT_FALSE(t.shell->action(Menu::EXIT)->isEnabled());
    EXPECT_TRUE(t.shell->action(Menu::RACE)->isEnabled());
    EXPECT_TRUE(t.shell->action(Menu::DEMO)->isEnabled());
    EXPECT_FALSE(t.shell->action(Menu::KETO)->isEnabled());
}

// The box after a file was written: the message, then the folder it went into.
QString written(const char* message, const QString& folder) {
    return QString::fromUtf8(message) + QLatin1Char('\n') + folder;
}

// New game, a foal, and its name typed into the naming window.
void startNamedCareer(TestGame& t, const QString& name) {
    t.shell->action(Menu::NEW)->trigger();
    test::conceiveFoal(t.game);
    auto* box = control<QLineEdit>(t, Win::NAME, QStringLiteral("txtNAME"));
    // A failed ASSERT leaves just this helper; the test that called it still runs on.
    ASSERT_NE(box, nullptr);
    box->setText(name);
    click(control<QAbstractButton>(t, Win::NAME, QStringLiteral("comOK")));
    ASSERT_NE(t.shell->find(Win::MAIN), nullptr);
}

TEST(CareerFlow, FortyEightTrainingWeeksToRetirementThenBothFilesAndBackToIdle) {
    // No race is entered here: each week is a click on comTM. The career then goes on to the
    // retirement window, its two file writers and the reset to idle.
    TestGame t;
    GameState& g = t.game.state;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash is needed because file names are appended to appDir directly, as in
    // g.appDir + "open.mid" further down.
    g.appDir = dir.path().toStdString() + "/";
    startNamedCareer(t, QStringLiteral("ハヤテ"));

    QWidget* week = t.shell->find(Win::MAIN);
    EXPECT_EQ(labelText(t, Win::MAIN, "lblDAYS"), QStringLiteral(" 1月  1週です"));
    EXPECT_EQ(labelText(t, Win::MAIN, "lblKY"), QStringLiteral("今週のレースは短距離戦です"));
    EXPECT_EQ(labelText(t, Win::MAIN, "Label2"), QStringLiteral("ハヤテのランク"));
    EXPECT_EQ(labelText(t, Win::MAIN, "lblLANK"), QStringLiteral("Ｄ"));
    EXPECT_EQ(labelText(t, Win::MAIN, "lblMES"), QStringLiteral("好調チュウ！"));
    EXPECT_TRUE(control<QRadioButton>(t, Win::MAIN, QStringLiteral("optTYOKYO(3)"))->isChecked());
    auto* anime = control<QTimer>(t, Win::MAIN, QStringLiteral("timANIME"));
    ASSERT_NE(anime, nullptr);
    // The interval is 201 minus twice the condition: 101 at condition 50, and 61 once the first
    // strong week has raised it to 70.
    EXPECT_EQ(anime->interval(), 101);
    // The two frames take turns.
    auto* mouse = control<ui::RunningMouse>(t, Win::MAIN, QStringLiteral("imgTYU"));
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->frame(), 0);
    // The timer ticks only while events are processed, which qWaitFor does; five seconds is a
    // limit, not the expected time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mouse->frame() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mouse->frame() == 0; }, 5000));

    // Options are clicked only when they change: the window keeps the last choice.
    const int plan[] = {kStrongTraining, kStrongTraining, kStrongTraining, kNormalTraining,
                        kLightTraining,  kRest,           kLightTraining,  kNormalTraining};
    // A copy taken before the first action. Running train() on it predicts what each click must do
    // to the real state, so no list of 48 results is needed.
    GameState model = g;
    // Matches the window's opening choice, checked above as optTYOKYO(3).
    int shown = kRest;
    for (int w = 0; w < kCareerWeeks; ++w) {
        SCOPED_TRACE(w);
        // The same widget has to serve all the weeks; the timer pointer fetched before the loop
        // relies on that too.
        ASSERT_EQ(t.shell->find(Win::MAIN), week) << "the week window stays open";
        // The plan has eight entries and so runs six times in 48 weeks, mixing rises, falls and
        // rests.
        const int option = plan[w % std::size(plan)];
        if (option != shown) clickOption(t, option);
        shown = option;
        train(model, option);
        click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
        // Fatal checks, because once the two states part, every later week would fail as well and
        // hide the first wrong one.
        ASSERT_EQ(g.condition, model.condition);
        ASSERT_EQ(g.conditionTrend, model.conditionTrend);
        ASSERT_DOUBLE_EQ(g.stamina, model.stamina);
        if (w == 0) {
            EXPECT_EQ(labelText(t, Win::MAIN, "lblDAYS"), QStringLiteral(" 1月  2週です"));
            EXPECT_EQ(labelText(t, Win::MAIN, "lblKY"),
                      QStringLiteral("今週のレースは中距離戦です"));
            EXPECT_EQ(labelText(t, Win::MAIN, "lblMES"), QStringLiteral("いけるチュウ！"));
            EXPECT_EQ(anime->interval(), 61);
        }
    }

    // Retired after the action of week 47.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g.week, kCareerWeeks);
    EXPECT_EQ(t.shell->find(Win::MAIN), nullptr);
    ASSERT_NE(t.shell->find(Win::LAST), nullptr);
    EXPECT_EQ(t.lastTrack(), "last");
    // The plan holds training and rest alone, so the record is still 0 and 0, which selects the
    // farewell for a mouse that has not raced.
    EXPECT_EQ(labelText(t, Win::LAST, "lblRACE"), QStringLiteral(" 0戦"));
    EXPECT_EQ(labelText(t, Win::LAST, "lblWIN"), QStringLiteral(" 0勝"));
    EXPECT_EQ(labelText(t, Win::LAST, "lblMES"), QStringLiteral("ふぅ"));
    EXPECT_TRUE(t.shell->action(Menu::KETO)->isEnabled()) << "the career's menu stays";

    // Both pointers are used for several clicks below and stay good because writing a file does
    // not close the window. They must not be used after comPATH.
    auto* registerButton = control<QAbstractButton>(t, Win::LAST, QStringLiteral("comTR"));
    auto* damButton = control<QAbstractButton>(t, Win::LAST, QStringLiteral("comIN"));

    // A failed write is told as one and leaves the window open.
    const std::string goodDir = g.appDir;
    // No such folder exists inside the temporary directory, so the file cannot be created there.
    g.appDir = goodDir + "missing/";
    click(registerButton);
    // Compared with the success message alone, so the wording of the failure can change without
    // breaking this test.
    EXPECT_NE(dismissMessage(t), QString::fromUtf8(kRegisteredMessage));
    EXPECT_NE(t.shell->find(Win::LAST), nullptr);
    g.appDir = goodDir;

    // Both writers, in either order and more than once.
    const QString prv = dir.filePath(QStringLiteral("ハヤテ.prv"));
    const QString dam = dir.filePath(QString::fromLatin1(kHomeMadeDamFile));
    click(damButton);
    EXPECT_EQ(dismissMessage(t, 1), written(kHomeMadeDamWrittenMessage, dir.path()));
    click(registerButton);
    EXPECT_EQ(dismissMessage(t, 1), written(kRegisteredMessage, dir.path()));
    click(registerButton);
    EXPECT_EQ(dismissMessage(t, 1), written(kRegisteredMessage, dir.path()));
    EXPECT_NE(t.shell->find(Win::LAST), nullptr);
    RegisteredMouse back;
    // Read back with the game's own reader, which shows that the file is complete and not merely
    // present.
    ASSERT_TRUE(readRegistrationFile(prv.toStdString(), back).ok());
    EXPECT_EQ(back.name, "ハヤテ");
    QFile damFile(dam);
    ASSERT_TRUE(damFile.open(QIODevice::ReadOnly));
    // The dam file is the pedigree code and one CRLF, with nothing before or after.
    EXPECT_EQ(damFile.readAll().toStdString(), g.pedigreeCode + "\r\n");

    click(control<QAbstractButton>(t, Win::LAST, QStringLiteral("comPATH")));
    // Carries out the deletion left pending by closing the window, so the lookup below sees the
    // final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.shell->find(Win::LAST), nullptr);
    // Week and rank both at -1 stand for no career in progress.
    EXPECT_EQ(g.week, -1);
    EXPECT_EQ(g.rank, -1);
    EXPECT_EQ(t.lastTrack(), "open");
    expectIdleMenu(t);
}

// Stands in for xdg-open, alone on the path: writes down the folder it was asked to open and
// exits with `status`; without a status there is no opener at all.
class FolderOpener {
  public:
    // PATH is saved in the initialiser list, before the body replaces it. The object has to stay
    // alive until the folder has been opened, since its end restores PATH and removes the script.
    explicit FolderOpener(std::optional<int> status = 0) : path_(qgetenv("PATH")) {
        if (status) {
            // The script's own directory will be all there is on PATH, so it names /bin/sh and
            // /bin/mv in full. It records the folder before it exits, which means that a failing
            // status still leaves a record.
            QFile script(bin_.filePath(QStringLiteral("xdg-open")));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            // Written aside, then renamed: the test never reads a file half written.
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part'\n"
                                        "/bin/mv '%1.part' '%1'\nexit %2\n")
                             .arg(bin_.filePath(QStringLiteral("opened")))
                             .arg(*status)
                             .toUtf8());
            script.close();
            // Without the execute permission the search along PATH would pass the script over.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Done without a status as well: the empty directory then hides any xdg-open installed on
        // the machine.
        qputenv("PATH", QFile::encodeName(bin_.path()));
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // replaced PATH.
    ~FolderOpener() { qputenv("PATH", path_); }
    // The folder it was asked to open, once it has run.
    QString opened() const {
        // The opener is a separate process, so its file is waited for. An empty string means that
        // it did not turn up within five seconds.
        QFile f(bin_.filePath(QStringLiteral("opened")));
        if (!QTest::qWaitFor([&] { return f.exists(); }, 5000) || !f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }

  private:
    QTemporaryDir bin_;
    QByteArray path_;
};

// Each writer's box names the folder the file went into, a path shown as the characters it is,
// and its second button opens that folder.
TEST(RetirementFlow, AWrittenFileNamesItsFolderWhichOneButtonOpens) {
    struct Case {
        const char* button;
        const char* message;
        const char* file;
    };
    // Each writer's button is paired with its own message and file name, so a mix-up between the
    // two fails.
    const Case cases[] = {{"comTR", kRegisteredMessage, "ハヤテ.prv"},
                          {"comIN", kHomeMadeDamWrittenMessage, kHomeMadeDamFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Declared before the game and the opener, so it is destroyed after them: PATH is restored
        // and the game gone before the folder is removed.
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        // As rich text this name would lose its <b> and show &amp; as a bare ampersand, so a box
        // that treats the path as markup fails the text check.
        const QString folder = tmp.filePath(QStringLiteral("<b>ペコ&amp;"));
        ASSERT_TRUE(QDir().mkdir(folder));
        TestGame t;
        GameState& g = t.game.state;
        g.appDir = folder.toStdString() + "/";
        g.mouseName = "ハヤテ";
        g.pedigreeCode = "001" + std::string(42, '0');
        // The value the week reaches after the last action of a career, as in the long test above.
        g.week = kCareerWeeks;
        test::retire(t.game);
        // Has to exist before the open button is clicked, or the search would run along the real
        // PATH.
        FolderOpener opener;

        click(control<QAbstractButton>(t, Win::LAST, QString::fromLatin1(c.button)));
        // The click returns while the box is still open, so its text and buttons can be examined
        // here.
        QMessageBox* box = test::shownMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), written(c.message, folder));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->buttons().size(), 2);
        // Return presses the default button, so it closes the box and does not launch a file
        // manager.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
        auto* openButton = box->findChild<QAbstractButton*>(QStringLiteral("openFolder"));
        ASSERT_NE(openButton, nullptr);
        EXPECT_EQ(openButton->text(), QStringLiteral("フォルダを開く"));
        click(openButton);
        EXPECT_EQ(opener.opened(), folder);
        // The record appears before the script exits, so its status may still be on the way. The
        // wait gives a wrong failure message time to show up.
        QTest::qWait(200);  // the opener's end
        EXPECT_EQ(test::shownMessage(), nullptr);
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QString::fromUtf8(c.file))));
        EXPECT_NE(t.shell->find(Win::LAST), nullptr);
    }
}

// With no file manager to open the folder, or one that fails, the player is told, with the path.
TEST(RetirementFlow, AFolderThatCannotBeOpenedIsToldWithItsPath) {
    // Without a value PATH leads to an empty directory; with 3 the script runs, records the folder
    // and exits with that status.
    const std::optional<int> openers[] = {std::nullopt, 3};
    for (const std::optional<int>& status : openers) {
        SCOPED_TRACE(status ? "the opener fails" : "no opener");
        TestGame t;
        QTemporaryDir tmp;
        const QString folder = tmp.path();
        FolderOpener opener(status);
        // Called directly, since the box needs a parent, a message and a folder but no career.
        ui::showFileWritten(t.shell.get(), QStringLiteral("書きました"), folder);
        click(test::shownMessage()->findChild<QAbstractButton*>(QStringLiteral("openFolder")));
        // The opener's exit status may arrive after the click has returned, so the second box is
        // waited for.
        ASSERT_TRUE(QTest::qWaitFor([] { return test::shownMessage() != nullptr; }, 5000));
        EXPECT_EQ(dismissMessage(t), QStringLiteral("フォルダを開けませんでした。\n") + folder);
    }
}

// Every paint of a window and of everything in it.
class PaintLog : public QObject {
  public:
    // Filters go on the widgets that exist at this moment; one created later is not logged. Build
    // the log after the window under test is shown.
    explicit PaintLog(QWidget* top) {
        top->installEventFilter(this);
        for (QWidget* w : top->findChildren<QWidget*>()) w->installEventFilter(this);
    }
    // Each rectangle is in the coordinates of its own widget, so rectangles of different widgets
    // cannot be compared directly.
    std::vector<std::pair<QObject*, QRect>> paints;

  protected:
    // Returning false passes the event on, so the widgets paint as they would without the log.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            paints.emplace_back(o, static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

// At top condition the mouse changes frame 60 times a second: each change repaints the picture's
// own square and nothing else, and a minimised game stops changing it.
TEST(CareerFlow, TheRunningMouseRepaintsOnlyItsSquareAndRestsWhileMinimised) {
    TestGame t;
    startNamedCareer(t, QStringLiteral("ハヤテ"));
    // 201 minus twice 100 would be 1 ms, so this condition runs into the lower limit on the
    // interval.
    t.game.state.condition = 100;
    // The state was changed from outside, so the week is shown again to give the timer its new
    // interval.
    test::showWeek(t.game);
    auto* mouse = control<ui::RunningMouse>(t, Win::MAIN, QStringLiteral("imgTYU"));
    auto* anime = control<QTimer>(t, Win::MAIN, QStringLiteral("timANIME"));
    ASSERT_TRUE(mouse && anime);
    ASSERT_EQ(anime->interval(), kMinAnimationInterval);
    {
        // The window's first paint, which draws everything, is over once anything has painted.
        PaintLog first(t.shell.get());
        // Waiting here keeps the first full paint out of the log that is measured below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first.paints.empty(); }, 5000));
    }

    int changes = 0;
    // Counts ticks independently of painting, which gives the upper bound for the repaints.
    QObject::connect(anime, &QTimer::timeout, [&] { ++changes; });
    PaintLog log(t.shell.get());
    // Ten changes, however long a busy machine takes to tick ten times.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes >= 10; }, 10000));
    EXPECT_GE(log.paints.size(), 1u);
    // Qt may merge several update requests into one paint, so fewer paints than ticks are fine,
    // but more would mean extra work.
    EXPECT_LE(log.paints.size(), static_cast<std::size_t>(changes));
    std::set<QObject*> painted;
    QRect area;
    for (const auto& [widget, rect] : log.paints) {
        painted.insert(widget);
        area |= rect;
    }
    // Qt also repaints what lies behind a widget that is not opaque, so a picture that lost its
    // opacity would bring its parents into this set.
    EXPECT_EQ(painted, std::set<QObject*>{mouse});
    // The joined rectangles must fill the picture exactly: a smaller area would leave parts of the
    // old frame standing.
    EXPECT_EQ(area, mouse->rect());

    // The timer is checked straight after the call, so it has to stop with the change of window
    // state and not at its next tick.
    t.shell->showMinimized();
    EXPECT_FALSE(anime->isActive());
    t.shell->showNormal();
    EXPECT_TRUE(anime->isActive());
    EXPECT_EQ(anime->interval(), kMinAnimationInterval);
}

// A career at week 5, rank C, the player's mouse in slot 2, with a hand-made finish.
void prepareCareerRace(TestGame& t) {
    // The results test counts on these numbers: 3 races become 4, 1 win becomes 2, top speed 10
    // becomes 11 and stamina 10 becomes 12.
    test::putMouse(t.game.state, {.name = "ハヤテ",
                                  .week = 5,
                                  .rank = 1,
                                  .condition = 75,
                                  .races = 3,
                                  .wins = 1,
                                  .topSpeed = 10,
                                  .stamina = 10,
                                  .acceleration = 0,
                                  .spurt = 0});
    // Filling in the state does not touch the menu, so the three entries are set by hand to what
    // they are during a career.
    t.shell->setEnabled(Menu::KETO, true);
    t.shell->setEnabled(Menu::NEW, false);
    t.shell->setEnabled(Menu::EXIT, true);
}

// Places are stored by slot, starting at 1. Slot 2 holds place 1 and is also the player's, so the
// player wins; by place the slots run 2, 5, 3, 0, 4, 1.
void fillFinish(TestGame& t) {
    const char* names[] = {"ネズ", "チュー", "ハヤテ", "ダイチュウ", "コチュウ", "ミドリ"};
    const int places[] = {4, 6, 1, 3, 5, 2};
    for (int s = 0; s < kRunnerCount; ++s) {
        t.game.field.runners[s].name = names[s];
        t.game.field.runners[s].placing = places[s];
    }
    t.game.state.playerSlot = 2;
}

// Reads the palette, so it reports the right colour just for labels that are coloured through
// their palette and not by a style sheet.
QColor background(QLabel* l) {
    return l->palette().color(QPalette::Window);
}
QColor foreground(QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}

// A double click on 来週へ is one week of training; a click right after it is the next week.
TEST(WeekWindow, DoubleClickOnNextWeekTrainsOnce) {
    TestGame t;
    GameState& g = t.game.state;
    startNamedCareer(t, QStringLiteral("ハヤテ"));
    clickOption(t, kStrongTraining);
    // Copied after the option is chosen and before the click, so a single train() gives the
    // expected state.
    GameState model = g;
    auto* next = control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM"));

    // A Qt button takes the second press of a double click as another press. Without a guard the
    // condition would go from 50 to 90, and not to 70.
    test::doubleClick(next);
    train(model, kStrongTraining);
    EXPECT_EQ(g.week, 1);
    EXPECT_EQ(g.condition, model.condition);
    EXPECT_DOUBLE_EQ(g.stamina, model.stamina);

    // The guard must not swallow a separate click that follows at once.
    click(next);
    EXPECT_EQ(g.week, 2);
}

// At rank S only the big races are held: the race button follows the calendar week by week,
// while 来週へ is always there.
TEST(WeekWindow, RaceButtonOnlyInWeeksWithARace) {
    TestGame t;
    GameState& g = t.game.state;
    prepareCareerRace(t);
    // Rank 4 is S. With 4 wins from 4 races the calendar holds a race in week 20 and none in the
    // weeks on either side.
    g.rank = 4;
    g.wins = 4;
    g.races = 4;
    g.week = 19;
    test::showWeek(t.game);
    const struct {
        int week;
        bool race;
    } weeks[] = {{19, false}, {20, true}, {21, false}};
    for (const auto& w : weeks) {
        SCOPED_TRACE(w.week);
        ASSERT_EQ(g.week, w.week);
        EXPECT_EQ(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comRACE"))->isEnabled(),
                  w.race);
        // The distance is set when the week is shown, and it has to agree with the button.
        EXPECT_EQ(g.raceDistance == 3, !w.race) << "3: no race this week";
        // This click leads to the next row's week, so the rows have to be consecutive.
        click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
    }
}

TEST(ResultsFlow, ClosingTheResultsGoesOnToAFreshWeekWithTheMusicBack) {
    // The OK button and the close box must both end the week, so the whole sequence is played once
    // for each in a new game.
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "OK button" : "close box");
        TestGame t;
        GameState& g = t.game.state;
        prepareCareerRace(t);
        test::showWeek(t.game);
        // Something other than rest is chosen on purpose: finding rest selected at the end then
        // proves that the window was built anew.
        clickOption(t, kStrongTraining);
        click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comRACE")));
        EXPECT_EQ(t.shell->find(Win::MAIN), nullptr) << "entering the race closes the week";
        // The race itself is not under test here.
        t.shell->close(Win::NEWS);
        t.shell->close(Win::RACE);

        fillFinish(t);
        // Emptied so that the cue checked below must come from showing the results.
        t.cues.played.clear();
        test::showResults(t.game);
        ASSERT_NE(t.shell->find(Win::KEKA), nullptr);
        ASSERT_FALSE(t.cues.played.empty());
        EXPECT_EQ(t.cues.played.back(), "Stop.wav");
        EXPECT_FALSE(t.midi.playing);
        // Notes that the music is to come back. Ending the week uses the note up, so it reads 0
        // further down.
        EXPECT_EQ(g.resumeMusic, 1);

        // Rows by place, in the colours of the runner's slot.
        const char* rowNames[] = {"ハヤテ", "ミドリ", "ダイチュウ", "ネズ", "コチュウ", "チュー"};
        // The colours follow slots 2, 5, 3, 0, 4, 1, the order of the places in fillFinish. Row 0
        // is red because the winner ran in slot 2, not because it won.
        const QColor rowBack[] = {QColor::fromRgb(0xFF0000u), QColor::fromRgb(0x00FF00u),
                                  QColor::fromRgb(0x00FFFFu), QColor::fromRgb(0xFFFFFFu),
                                  QColor::fromRgb(0xFFFF00u), QColor::fromRgb(0x000000u)};
        const QColor rowText[] = {QColor::fromRgb(0xFFFFFFu), QColor::fromRgb(0x000000u),
                                  QColor::fromRgb(0x000000u), QColor::fromRgb(0x000000u),
                                  QColor::fromRgb(0x000000u), QColor::fromRgb(0xFFFFFFu)};
        for (int row = 0; row < kRunnerCount; ++row) {
            SCOPED_TRACE(row);
            auto* place = control<QLabel>(t, Win::KEKA, QStringLiteral("lblTYAKU(%1)").arg(row));
            auto* name = control<QLabel>(t, Win::KEKA, QStringLiteral("lblKEKA(%1)").arg(row));
            ASSERT_TRUE(place && name);
            EXPECT_EQ(name->text(), QString::fromUtf8(rowNames[row]));
            EXPECT_EQ(background(place), rowBack[row]);
            EXPECT_EQ(background(name), rowBack[row]);
            EXPECT_EQ(foreground(place), rowText[row]);
            EXPECT_EQ(foreground(name), rowText[row]);
        }
        // A win at C in good condition: promoted, grown, condition stepped.
        EXPECT_EQ(g.races, 4);
        EXPECT_EQ(g.wins, 2);
        // The career was at rank 1, which is C; rank 2 is B and gives the letter checked at the
        // end.
        EXPECT_EQ(g.rank, 2);
        EXPECT_DOUBLE_EQ(g.topSpeed, 11);
        EXPECT_DOUBLE_EQ(g.stamina, 12);
        EXPECT_EQ(g.condition, 85);

        if (byButton)
            click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comOK")));
        else
            t.shell->frame(Win::KEKA)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(t.shell->find(Win::KEKA), nullptr);
        // The race took the place of week 5's training, so the calendar moves on by one.
        EXPECT_EQ(g.week, 6);
        EXPECT_EQ(g.resumeMusic, 0);
        EXPECT_EQ(t.lastTrack(), "normal");
        EXPECT_TRUE(t.midi.playing);
        ASSERT_NE(t.shell->find(Win::MAIN), nullptr);
        EXPECT_TRUE(
            control<QRadioButton>(t, Win::MAIN, QStringLiteral("optTYOKYO(3)"))->isChecked())
            << "a fresh week window after a race";
        EXPECT_EQ(labelText(t, Win::MAIN, "lblLANK"), QStringLiteral("Ｂ"));
    }
}

// The newspaper, the race and the results are silent: music switched off and on again there
// starts nothing, and the week after the results brings "normal" back as usual.
TEST(ResultsFlow, MusicBackOnDuringARaceStaysSilentUntilTheWeekGoesOn) {
    TestGame t;
    prepareCareerRace(t);
    test::showWeek(t.game);
    // Switches the music through the menu entries, so whatever they do to the player is part of
    // the test.
    const auto offAndOn = [&] {
        t.shell->action(Menu::OFF)->trigger();
        t.shell->action(Menu::ON)->trigger();
    };
    click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comRACE")));
    ASSERT_NE(t.shell->find(Win::NEWS), nullptr);
    offAndOn();
    EXPECT_FALSE(t.midi.playing) << "newspaper";

    t.shell->frame(Win::NEWS)->close();  // the player's close starts the race
    ASSERT_NE(t.shell->find(Win::RACE), nullptr);
    offAndOn();
    EXPECT_FALSE(t.midi.playing) << "race";

    // The race is not run to its end; fillFinish supplies the result.
    t.shell->close(Win::RACE);
    fillFinish(t);
    test::showResults(t.game);
    offAndOn();
    EXPECT_FALSE(t.midi.playing) << "results";

    // Ending the week is what brings the music back, and it must do so although the music was
    // switched off and on three times before.
    click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comOK")));
    EXPECT_TRUE(t.midi.playing);
    EXPECT_EQ(t.lastTrack(), "normal");
}

TEST(ResultsFlow, ClosingThePrivateRaceResultsResetsTheGame) {
    TestGame t;
    // The menu is set as it is during play, so that the reset has something to put back.
    t.shell->setEnabled(Menu::NEW, false);
    t.shell->setEnabled(Menu::EXIT, true);
    fillFinish(t);
    test::showResults(t.game);
    // With no career in progress there is no weekly music to resume, unlike the career races
    // above.
    EXPECT_EQ(t.game.state.resumeMusic, 0);
    click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comOK")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.shell->find(Win::KEKA), nullptr);
    EXPECT_EQ(t.shell->find(Win::MAIN), nullptr);
    EXPECT_EQ(t.game.state.week, -1);
    EXPECT_EQ(t.game.state.races, 0) << "the reset discards the idle record's counting";
    EXPECT_EQ(t.lastTrack(), "open");
    expectIdleMenu(t);
}

// Ending the game while a career's results are on screen: closing the results with the rest must
// not end their week, or it sets up week 13 and its music.
TEST(ResultsFlow, EndingTheGameWithTheResultsOpenGoesIdleWithTheOpenTrack) {
    TestGame t;
    GameState& g = t.game.state;
    prepareCareerRace(t);
    g.week = 12;
    // With the weekly track as the current one, a restart would play something other than "open"
    // and be noticed.
    g.musicTrack = Track::Normal;
    fillFinish(t);
    test::showResults(t.game);
    ASSERT_NE(t.shell->find(Win::KEKA), nullptr);
    ASSERT_EQ(g.resumeMusic, 1);
    QStringList opened;
    // Qt also emits this signal with a null pointer when no window is active any more. A week
    // window opened by mistake would leave its name in the list, even if it closed again at once.
    QObject::connect(t.shell->workspace(), &QMdiArea::subWindowActivated, [&](QMdiSubWindow* w) {
        if (w) opened << w->objectName();
    });
    // Marks where the tracks played by ending the game begin.
    const std::size_t tracksBefore = t.midi.played.size();

    t.shell->action(Menu::EXIT)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(t.shell->workspace()->subWindowList().isEmpty());
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(g.week, -1);
    EXPECT_EQ(g.rank, -1);
    // Without a new track the loop below would check nothing and pass.
    ASSERT_GT(t.midi.played.size(), tracksBefore);
    // Checks each track, not just the last one: "normal" started for a moment and then replaced
    // would fail here.
    for (std::size_t i = tracksBefore; i < t.midi.played.size(); ++i)
        EXPECT_EQ(t.midi.played[i], g.appDir + "open.mid");
    EXPECT_TRUE(t.midi.playing);
    EXPECT_EQ(t.cues.played.back(), "Stop.wav");
    expectIdleMenu(t);
}

}  // namespace
}  // namespace pekorina
