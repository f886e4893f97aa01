/*
 * Plays races through the game's windows, finding buttons, labels and the race clock by name and
 * checking windows, cues, music and state along the way. A test sets the game state, shows the
 * week, enters the race, closes the newspaper and presses START, in that order; the demo goes from
 * its menu action straight to a running race. From there the window's timer steps the field, so
 * the tests shorten its interval and let the event loop run until a window opens or closes. The
 * field is read through a reference to the live game, so one name serves before, during and after
 * the race.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "career/ui/Career.h"
#include "flow/windows.h"
#include "race/race.h"
#include "race/ui/Race.h"
#include "support/TestGame.h"
#include "support/halfWay.h"
#include "support/mice.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::settle;
using test::TestGame;

// Gives an empty string when nothing has sounded, so a comparison with a cue name fails cleanly
// instead of reading the back of an empty vector.
std::string lastCue(const TestGame& t) {
    return t.cues.played.empty() ? std::string() : t.cues.played.back();
}

// A named foal at the start of its career, quick enough to end a race soon.
void weekZeroFoal(GameState& g) {
    test::putMouse(g, {.name = "ハヤテ",
                       .week = 0,
                       .rank = 0,
                       .condition = 50,
                       .topSpeed = 9.5,
                       .stamina = 14,
                       .acceleration = 1.2,
                       .spurt = 1.5});
}

TEST(RaceFlow, WeekZeroThroughTheNewspaperAndTheRaceToWeekOne) {
    TestGame t;
    ClockRandom seeded(20240613);
    t.game.random = &seeded;
    GameState& g = t.game.state;
    weekZeroFoal(g);
    // Music has to be playing before the race is entered, or the silence checked at the newspaper
    // would prove nothing.
    g.musicTrack = Track::Normal;
    t.shell->playTrack(g.musicTrack);
    test::showWeek(t.game);
    click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comRACE")));
    settle();

    // The newspaper, read in silence, with the field's names and one ○ △ × per forecaster.
    ASSERT_NE(t.shell->find(Win::NEWS), nullptr);
    EXPECT_EQ(t.shell->find(Win::MAIN), nullptr);
    EXPECT_FALSE(t.midi.playing);
    const RaceField& f = t.game.field;
    EXPECT_EQ(f.runners[g.playerSlot].name, "ハヤテ");
    for (int s = 0; s < kRunnerCount; ++s) {
        auto* name = control<QLabel>(t, Win::NEWS, QStringLiteral("lblNAME(%1)").arg(s));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text().toStdString(), f.runners[s].name);
    }
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The order holds slots, best first. Were it {3, 0, 5, 1, 2, 4}, slot 3 would expect ○,
        // slot 0 △ and slot 4 ×, while slots 5, 1 and 2 would expect an empty label.
        const auto order = forecastOrder(f, k);
        std::string expected[kRunnerCount] = {"", "", "", "", "", ""};
        expected[order[0]] = "○";
        expected[order[1]] = "△";
        expected[order[5]] = "×";
        for (int s = 0; s < kRunnerCount; ++s) {
            // The marks are numbered slot by slot, four forecasters to a slot: slot 2 with
            // forecaster 3 is lblMARK(11), and the last is lblMARK(23).
            auto* mark =
                control<QLabel>(t, Win::NEWS, QStringLiteral("lblMARK(%1)").arg(4 * s + k));
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->text().toStdString(), expected[s]) << "slot " << s;
        }
    }

    // Closing it lines the field up; nothing moves before START.
    click(control<QAbstractButton>(t, Win::NEWS, QStringLiteral("comOK")));
    settle();
    EXPECT_EQ(t.shell->find(Win::NEWS), nullptr);
    ASSERT_NE(t.shell->find(Win::RACE), nullptr);
    EXPECT_EQ(lastCue(t), "fanfale1.wav");
    auto* clock = control<QTimer>(t, Win::RACE, QStringLiteral("timMAIN"));
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->isActive());
    EXPECT_EQ(f.runners[5].x, 608);
    EXPECT_EQ(f.runners[5].y, 1);

    auto* start = control<QAbstractButton>(t, Win::RACE, QStringLiteral("comSTART"));
    click(start);
    EXPECT_FALSE(start->isVisible());
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 100);
    EXPECT_EQ(lastCue(t), "people1.wav");

    // The window's own clock runs the race to the results; a tick is one step whatever its
    // length, so it ticks faster here.
    clock->setInterval(1);
    // The wait processes events, which is what lets the timer fire; it returns as soon as the
    // results window exists and fails after three minutes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.shell->find(Win::KEKA) != nullptr; }, 180000));
    settle();
    EXPECT_EQ(t.shell->find(Win::RACE), nullptr);
    // A set drops duplicates, so two runners sharing a place would leave it short: equality means
    // each place from 1 to 6 was given exactly once.
    std::set<int> places;
    for (const Runner& r : f.runners) places.insert(r.placing);
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g.races, 1);

    click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comOK")));
    settle();
    EXPECT_EQ(g.week, 1);
    EXPECT_NE(t.shell->find(Win::MAIN), nullptr);
    EXPECT_EQ(t.lastTrack(), "normal");
    EXPECT_TRUE(t.midi.playing);
}

// The crowd swells as the camera follows the leader home: "people2.wav" sounds in the step the
// camera reaches stage 4, "people3.wav" in the step it reaches stage 5, and no other crowd cue
// sounds once the race runs.
TEST(RaceWindow, CrowdCuesSoundInTheStepsTheCameraReachesTheirStages) {
    TestGame t;
    ClockRandom seeded(77);
    t.game.random = &seeded;
    weekZeroFoal(t.game.state);
    test::showWeek(t.game);
    t.game.state.raceDistance = 0;  // a short race: the camera starts at stage 2
    t.game.career().enterRace();
    click(control<QAbstractButton>(t, Win::NEWS, QStringLiteral("comOK")));
    ASSERT_NE(t.shell->find(Win::RACE), nullptr);
    const RaceField& f = t.game.field;
    // Both thresholds must still lie ahead: from stage 4 or later the crossing to 4 would never be
    // seen below.
    ASSERT_EQ(f.cameraStage, 2);
    click(control<QAbstractButton>(t, Win::RACE, QStringLiteral("comSTART")));
    auto* clock = control<QTimer>(t, Win::RACE, QStringLiteral("timMAIN"));
    ASSERT_NE(clock, nullptr);

    using Heard = std::pair<int, std::string>;  // step, cue
    std::vector<Heard> heard, due;
    // Counted after START, so the "people1.wav" it plays is not among the cues heard.
    std::size_t cuesBefore = t.cues.played.size();
    int stageBefore = f.cameraStage;
    // Connected after the window's own step, so it sees each step's outcome.
    QObject::connect(clock, &QTimer::timeout, clock, [&] {
        // Looks only at cues added since the last tick: if the list grew from 3 to 4, just index 3
        // is read. Other cues are passed over by the prefix test.
        for (std::size_t i = cuesBefore; i < t.cues.played.size(); ++i)
            if (t.cues.played[i].rfind("people", 0) == 0)
                heard.emplace_back(f.stepCount, t.cues.played[i]);
        cuesBefore = t.cues.played.size();
        // Tests for a crossing, not for an exact stage: a step from 3 straight to 5 makes both
        // cues due in that step, "people2.wav" first.
        if (stageBefore < 4 && f.cameraStage >= 4) due.emplace_back(f.stepCount, "people2.wav");
        if (stageBefore < 5 && f.cameraStage >= 5) due.emplace_back(f.stepCount, "people3.wav");
        stageBefore = f.cameraStage;
    });
    clock->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.shell->find(Win::KEKA) != nullptr; }, 180000));
    // Without this, two empty lists would compare equal and the test would pass with no crowd at
    // all.
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(heard, due);
}

// Each way of closing gets a fresh game. The reset closes the newspaper too, so the closing alone
// must not be what starts the race.
TEST(Newspaper, ButtonAndCloseBoxStartTheRaceTheResetDoesNot) {
    enum How { Button, CloseBox, Reset };
    const struct {
        How how;
        bool raceOpens;
    } cases[] = {{Button, true}, {CloseBox, true}, {Reset, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TestGame t;
        GameState& g = t.game.state;
        g.rank = 4;  // rank S: the second fanfare
        g.week = 10;
        test::showWeek(t.game);
        g.raceDistance = 1;
        t.game.career().enterRace();
        ASSERT_NE(t.shell->find(Win::NEWS), nullptr);
        // Emptied here so that the whole list can be compared afterwards: one fanfare and nothing
        // else, or no cue after the reset.
        t.cues.played.clear();
        switch (c.how) {
            case Button:
                click(control<QAbstractButton>(t, Win::NEWS, QStringLiteral("comOK")));
                break;
            case CloseBox:
                t.shell->frame(Win::NEWS)->close();
                break;
            case Reset:
                t.game.menu().resetGame();
                break;
        }
        settle();
        EXPECT_EQ(t.shell->find(Win::NEWS), nullptr);
        EXPECT_EQ(t.shell->find(Win::RACE) != nullptr, c.raceOpens);
        if (c.raceOpens) {
            EXPECT_EQ(t.cues.played, std::vector<std::string>{"fanfale2.wav"});
            EXPECT_EQ(t.game.field.cameraStage, 1);
        } else {
            EXPECT_TRUE(t.cues.played.empty());
            EXPECT_EQ(t.lastTrack(), "open");
        }
    }
}

TEST(Demo, RunsByItselfAndEndsIdleWithoutNewspaperOrResults) {
    TestGame t;
    t.shell->action(Menu::DEMO)->trigger();
    EXPECT_EQ(t.shell->find(Win::NEWS), nullptr);
    ASSERT_NE(t.shell->find(Win::RACE), nullptr);
    auto* start = control<QAbstractButton>(t, Win::RACE, QStringLiteral("comSTART"));
    auto* clock = control<QTimer>(t, Win::RACE, QStringLiteral("timMAIN"));
    EXPECT_FALSE(start->isVisible());
    ASSERT_TRUE(clock->isActive());
    EXPECT_EQ(t.lastTrack(), "demo");
    // Keeps the unsigned index below from wrapping round when fewer than two cues have played.
    ASSERT_GE(t.cues.played.size(), 2u);
    EXPECT_EQ(t.cues.played[t.cues.played.size() - 2], "fanfale1.wav");
    EXPECT_EQ(lastCue(t), "people1.wav");
    EXPECT_EQ(t.game.state.courseVariant, 1);

    // Quicker ticks: only the ending is under test from here.
    clock->setInterval(1);
    bool resultsShown = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Latched on every poll, because results that opened and closed again before the race
            // window went would be missed by a single look at the end.
            resultsShown = resultsShown || t.shell->find(Win::KEKA);
            return t.shell->find(Win::RACE) == nullptr;
        },
        60000));
    settle();
    EXPECT_FALSE(resultsShown);
    EXPECT_EQ(lastCue(t), "stop.wav");
    EXPECT_EQ(t.lastTrack(), "open");
    EXPECT_EQ(t.game.state.demoMode, 0);
    EXPECT_EQ(t.game.state.rank, -1);
    EXPECT_TRUE(t.shell->action(Menu::DEMO)->isEnabled());
}

}  // namespace
}  // namespace pekorina
