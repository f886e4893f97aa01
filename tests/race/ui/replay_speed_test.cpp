// The race window's clock (speeds, the skip, the line while only stuck runners are out) and the
// results window's replay, on the real windows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <string>
#include <vector>

#include "flow/windows.h"
#include "support/TestGame.h"
#include "support/halfWay.h"
#include "support/keptRace.h"
#include "support/mice.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::settle;
using test::TestGame;

// A career race at START, from a generator the test fixed.
struct RaceAtStart {
    TestGame t;
    ClockRandom seeded{20261214};

    RaceAtStart() {
        t.game.random = &seeded;
        test::putMouse(t.game.state, {.name = "ハヤテ", .week = 0, .rank = 0, .condition = 50});
        test::showWeek(t.game);
        test::careerRaceToStart(t);
    }
    QWidget* window() const { return t.shell->find(Win::RACE); }
    QTimer* clock() const { return control<QTimer>(t, Win::RACE, QStringLiteral("timMAIN")); }
    QToolButton* titleButton(const char* name) const {
        QMdiSubWindow* frame = t.shell->frame(Win::RACE);
        return frame ? frame->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
    }
    bool waitForResults() {
        const bool shown = QTest::qWaitFor([&] { return t.shell->isOpen(Win::KEKA); }, 120000);
        settle();
        return shown;
    }
};

std::vector<int> places(const RaceField& f) {
    std::vector<int> out;
    for (const Runner& r : f.runners) out.push_back(r.placing);
    return out;
}

// What the results window shows, row by row: the place, the name and their colours.
std::vector<std::string> resultsShown(const TestGame& t) {
    std::vector<std::string> rows;
    for (int row = 0; row < kRunnerCount; ++row) {
        for (const char* name : {"lblTYAKU(%1)", "lblKEKA(%1)"}) {
            auto* label = control<QLabel>(t, Win::KEKA, QString::fromLatin1(name).arg(row));
            if (!label) return {};
            rows.push_back(label->text().toStdString() + " " +
                           label->palette().color(QPalette::Window).name().toStdString() + " " +
                           label->palette().color(QPalette::WindowText).name().toStdString());
        }
    }
    return rows;
}

// The speed is the clock's interval alone: keys and the title bar's control change it at any
// moment, the skip jumps to the last frame, and the places are those of the race as kept at START.
// The controls sit in the title bar, over none of the course.
TEST(RaceClock, SpeedsAndTheSkipLeaveThePlacesAsTheyWere) {
    RaceAtStart r;
    QWidget* window = r.window();
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* frame = r.t.shell->frame(Win::RACE);
    EXPECT_EQ(frame->frameGeometry().size(), QSize(403, 303));
    QToolButton* speed = r.titleButton("comSPEED");
    QToolButton* skip = r.titleButton("comSKIP");
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(skip, nullptr);
    for (QWidget* control : {static_cast<QWidget*>(speed), static_cast<QWidget*>(skip)}) {
        EXPECT_TRUE(control->isVisible());
        const QRect at(control->mapTo(frame, QPoint(0, 0)), control->size());
        EXPECT_LE(at.bottom(), frame->widget()->geometry().top()) << "above the course";
        EXPECT_TRUE(frame->rect().contains(at));
    }
    EXPECT_EQ(speed->text(), "×1");

    click(control<QAbstractButton>(r.t, Win::RACE, QStringLiteral("comSTART")));
    QTimer* clock = r.clock();
    ASSERT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 100) << "every race starts at ×1";
    EXPECT_EQ(window->focusWidget(), window) << "START hands the keyboard to the window";
    const RaceField& field = r.t.game.field;
    auto ticks = [&](int n) {
        const int until = field.stepCount + n;
        ASSERT_TRUE(QTest::qWaitFor([&] { return field.stepCount >= until; }, 5000));
    };

    const struct {
        Qt::Key key;
        int interval;
        const char* text;
    } keys[] = {{Qt::Key_4, 25, "×4"}, {Qt::Key_2, 50, "×2"}, {Qt::Key_1, 100, "×1"}};
    for (const auto& k : keys) {
        QTest::keyClick(window, k.key);
        EXPECT_EQ(clock->interval(), k.interval);
        EXPECT_EQ(speed->text().toStdString(), k.text);
        ticks(2);
    }
    // The title bar's control steps through the same speeds.
    for (int interval : {50, 25, 100, 50}) {
        click(speed);
        EXPECT_EQ(clock->interval(), interval);
    }
    EXPECT_FALSE(r.t.game.field.finishedCount == kRunnerCount) << "still running";

    QTest::keyClick(window, Qt::Key_S);
    EXPECT_EQ(field.finishedCount, kRunnerCount);
    EXPECT_TRUE(r.t.shell->isOpen(Win::RACE)) << "the last frame is on show";
    ASSERT_TRUE(r.waitForResults());
    EXPECT_EQ(places(field), places(test::runKeptRace(test::raceStart(r.t.game))));
}

// リプレイ plays the race again in the race window and brings back the same results; the career,
// the game's generator and the music are as the results left them, and no stop cue sounds.
TEST(Replay, RunsTheRaceAgainAndBringsTheResultsBackUnchanged) {
    RaceAtStart r;
    TestGame& t = r.t;
    click(control<QAbstractButton>(t, Win::RACE, QStringLiteral("comSTART")));
    r.clock()->setInterval(1);
    ASSERT_TRUE(r.waitForResults());
    const std::vector<std::string> shown = resultsShown(t);
    ASSERT_FALSE(shown.empty());
    const GameState g = t.game.state;
    const RaceField field = t.game.field;
    const std::string generator = r.seeded.state();
    const std::size_t musicCommands = t.midi.commands.size();
    const std::size_t cues = t.cues.played.size();

    click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comREPLAY")));
    EXPECT_FALSE(t.shell->isOpen(Win::KEKA));
    ASSERT_TRUE(t.shell->isOpen(Win::RACE));
    EXPECT_EQ(t.game.phase(), Phase::Replay);
    EXPECT_FALSE(control<QAbstractButton>(t, Win::RACE, QStringLiteral("comSTART"))->isVisible());
    QTimer* clock = r.clock();
    ASSERT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 100);
    EXPECT_EQ(t.game.race().raceField().stepCount, 0);
    clock->setInterval(1);
    std::vector<int> placesReplayed;
    QObject::connect(clock, &QTimer::timeout, clock,
                     [&] { placesReplayed = places(t.game.race().raceField()); });
    ASSERT_TRUE(r.waitForResults());

    EXPECT_FALSE(t.shell->isOpen(Win::RACE));
    EXPECT_EQ(t.game.phase(), Phase::Results);
    EXPECT_EQ(resultsShown(t), shown);
    EXPECT_TRUE(t.game.state == g);
    EXPECT_TRUE(t.game.field == field);
    EXPECT_EQ(places(t.game.field), placesReplayed) << "the replay's own places, as run";
    EXPECT_EQ(r.seeded.state(), generator);
    EXPECT_EQ(t.midi.commands.size(), musicCommands);
    const std::vector<std::string> heard(t.cues.played.begin() + static_cast<long>(cues),
                                         t.cues.played.end());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "people1.wav");
    for (const std::string& cue : heard) EXPECT_EQ(cue.rfind("people", 0), 0u) << cue;
    EXPECT_EQ(t.cues.silenced, 1) << "the crowd falls silent at the end";

    click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comOK")));
    EXPECT_EQ(t.game.state.week, 1);
}

// With only a runner that cannot finish still out, a line over the course says so and offers the
// skip: nothing of the course's own colours shows through it.
TEST(RaceClock, ALineSaysTheRaceWaitsOnlyOnARunnerThatCannotFinish) {
    RaceAtStart r;
    r.t.game.field.runners[4].topSpeed = 0;
    auto* view = r.window()->findChild<QWidget*>(QStringLiteral("picBACK"));
    ASSERT_NE(view, nullptr);
    const QRect strip(0, 275 - 40, 395, 40);
    auto courseColoursInStrip = [&] {
        const QImage shot = view->grab().toImage();
        int count = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x) {
                const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
                count += c == 0x008000 || c == 0x804000 || c == 0x808080;
            }
        return count;
    };

    click(control<QAbstractButton>(r.t, Win::RACE, QStringLiteral("comSTART")));
    EXPECT_GT(courseColoursInStrip(), 0);
    r.clock()->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.t.game.race().waitingOnStuckRunners(); }, 60000));
    r.clock()->stop();
    EXPECT_EQ(courseColoursInStrip(), 0);

    QTest::keyClick(r.window(), Qt::Key_S);
    EXPECT_TRUE(r.t.game.field.endedByLimit);
    EXPECT_EQ(r.t.game.field.runners[4].placing, kRunnerCount);
}

// The demo has no START: its window takes the keyboard itself, so the keys work from the first
// frame.
TEST(RaceClock, TheDemoTakesTheKeysFromItsFirstFrame) {
    TestGame t;
    t.shell->action(Menu::DEMO)->trigger();
    QWidget* window = t.shell->find(Win::RACE);
    ASSERT_NE(window, nullptr);
    // The widget that has the keyboard whenever the window is the active one.
    EXPECT_EQ(window->focusWidget(), window);
    QTest::keyClick(window, Qt::Key_4);
    EXPECT_EQ(control<QTimer>(t, Win::RACE, QStringLiteral("timMAIN"))->interval(), 25);
    QTest::keyClick(window, Qt::Key_S);
    EXPECT_EQ(t.game.field.finishedCount, kRunnerCount);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.shell->isOpen(Win::RACE); }, 5000));
    EXPECT_EQ(t.cues.played.back(), "stop.wav");
}

}  // namespace
}  // namespace pekorina
