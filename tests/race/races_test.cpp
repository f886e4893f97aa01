// Whole races from replayed streams, the set-up files and the tracer program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "race/fixtures.h"
#include "race/race.h"
#include "sim/commands.h"
#include "support/mice.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

// Runs races step by step on seeded number streams, checks the rules that must hold on the way and
// at the end, then covers the end-of-race limit, the set-up parser and the tracer as a separate
// process. A stream is built once as a list, so the same numbers can feed a ReplayRandom in
// process and, written to a file, the tracer. The distance and variant go into the GameState
// first, startRace then lines the runners up, and raceStep is called until it reports the end.
std::vector<double> stream(std::uint64_t seed, std::size_t n) {
    ClockRandom source(seed);
    std::vector<double> out(n);
    for (double& v : out) v = source.next();
    return out;
}

// Holds the places by slot. steps stays 0 when the race did not end within the loop or a check
// stopped it early, so callers test it before trusting the places.
struct RaceRun {
    std::array<int, kRunnerCount> placings{};
    int steps = 0;
};

// Runs a race to its end, checking what must hold after every step.
RaceRun runChecked(GameState& g, RaceField& f, Random& r) {
    // Lines up the field by the distance in g, so the caller must have set the distance and
    // variant before this call.
    startRace(g, f);
    RaceRun run;
    int lastStage = f.cameraStage;
    // Stays -1 until the sixth runner is home. An end reported before that would compare with step
    // 0 and fail.
    int allHomeAt = -1;
    std::array<int, kRunnerCount> placed{};
    for (int step = 1; step <= 20000; ++step) {
        // Taken before the step, so that each frame can be seen to flip between 0 and 1, even for
        // a runner that is already home.
        std::array<int, kRunnerCount> frames{};
        for (int i = 0; i < kRunnerCount; ++i) frames[i] = f.runners[i].frame;
        const StepResult res = raceStep(g, f, r);
        for (int i = 0; i < kRunnerCount; ++i)
            EXPECT_EQ(f.runners[i].frame, 1 - frames[i]) << "every runner animates, step " << step;
        // The step that reports the end leaves the loop here, before the checks below. If the
        // sixth runner crosses in step 1200, the end is due in step 1201.
        if (res.ended) {
            EXPECT_EQ(step, allHomeAt + 1) << "ends one step after the sixth runner crosses";
            run.steps = step;
            break;
        }
        int placedCount = 0;
        for (int i = 0; i < kRunnerCount; ++i) {
            const Runner& rn = f.runners[i];
            EXPECT_GE(rn.y, 1);
            EXPECT_LE(rn.y, 569);
            // Stage 8 opens the right edge, so from then on a runner may be far beyond 769. Rows
            // stay bounded at every stage.
            if (f.cameraStage < 8) {
                EXPECT_GE(rn.x, 1);
                EXPECT_LE(rn.x, 769);
            }
            if (placed[i]) {
                EXPECT_EQ(rn.placing, placed[i]) << "a place never changes";
            }
            // Remembers this step's place for the next one; 0 stands for not placed and is not
            // compared.
            placed[i] = rn.placing;
            placedCount += rn.placing > 0;
        }
        EXPECT_EQ(f.finishedCount, placedCount) << "step " << step;
        EXPECT_GE(f.cameraStage, lastStage);
        lastStage = f.cameraStage;
        if (f.finishedCount == kRunnerCount && allHomeAt < 0) allHomeAt = step;
        // Stops after the first bad step instead of printing the same failure thousands of times.
        // A failure from an earlier race in the same test counts too, so a later race would stop
        // after one step with steps 0.
        if (::testing::Test::HasFailure()) break;
    }
    for (int i = 0; i < kRunnerCount; ++i) run.placings[i] = f.runners[i].placing;
    return run;
}

TEST(WholeRaceTest, EveryDistanceAndVariantEndsWithEachPlaceOnce) {
    // Raised for each race, so the 30 combinations of distance, variant and rank run on streams 1
    // to 30.
    int seed = 1;
    for (int distance = 0; distance < 3; ++distance) {
        for (int variant = 0; variant < 2; ++variant) {
            for (int rank = 0; rank <= 4; ++rank) {
                // Rank S in week 34 meets the acceleration-18 runner.
                GameState g = test::withMouse(
                    {.week = rank == 4 ? 34 : 10, .rank = rank, .condition = 60, .topSpeed = 14});
                RaceField f;
                // One stream serves both makeField and the race, so it has to be long enough for
                // the two together.
                ReplayRandom r(stream(seed++, 200000));
                makeField(g, f, r);
                // Written after makeField, so the loops decide the course whatever makeField
                // leaves in these fields.
                g.raceDistance = static_cast<std::int16_t>(distance);
                g.courseVariant = static_cast<std::uint8_t>(variant);
                const RaceRun run = runChecked(g, f, r);
                ASSERT_GT(run.steps, 0)
                    << "distance " << distance << " variant " << variant << " rank " << rank;
                // Sorting a copy and comparing with 1 to 6 catches both a missing place and one
                // given twice.
                std::array<int, kRunnerCount> sorted = run.placings;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(sorted, (std::array<int, kRunnerCount>{1, 2, 3, 4, 5, 6}))
                    << "distance " << distance << " variant " << variant << " rank " << rank;
                EXPECT_EQ(f.cameraStage, 8);
                // The final view depends on the variant alone: 200 pixels further along for
                // variant 1, whatever the distance.
                EXPECT_EQ(f.viewLeft, variant == 1 ? -401 : -201);
            }
        }
    }
}

TEST(WholeRaceTest, StartLinesAndFanfares) {
    // Only slots 0 and 5 are listed, the ends of a slanted line with even gaps. For distance 1, x
    // runs from 602 to 767 and y from 568 to 408, which is 33 across and 32 up per slot. The
    // fanfare changes between rank 3 and rank 4, and rank -1 gets the second one too.
    struct {
        int distance, rank;
        int x0, y0, x5, y5;
        Heading heading;
        int segment, stage, left, top;
        Cue fanfare;
    } cases[] = {
        {0, 0, 768, 166, 608, 1, Heading::Left, 2, 2, -401, 0, Cue::Fanfare1},
        {1, 3, 602, 568, 767, 408, Heading::Up, 1, 1, -401, -302, Cue::Fanfare1},
        {2, 4, 1, 401, 161, 566, Heading::Right, 0, 0, 0, -302, Cue::Fanfare2},
        {1, -1, 602, 568, 767, 408, Heading::Up, 1, 1, -401, -302, Cue::Fanfare2},
    };
    for (const auto& c : cases) {
        GameState g;
        g.raceDistance = static_cast<std::int16_t>(c.distance);
        g.rank = c.rank;
        RaceField f;
        // Fills the runners with leftovers of an earlier race, so a field that startRace forgets
        // to reset shows up below. The frame is the exception and must survive.
        for (Runner& r : f.runners)
            r = Runner{"x", 1, 1, 1, 1, 9, 9, 3, 3, Heading::SpurtRight, 1, 4, 2, 1, 0, 5};
        f.leader = 3;
        f.finishedCount = 6;
        // This expectation also makes the call that all the checks after it read from.
        EXPECT_EQ(startRace(g, f), c.fanfare) << c.distance << " " << c.rank;
        EXPECT_EQ(f.runners[0].x, c.x0);
        EXPECT_EQ(f.runners[0].y, c.y0);
        EXPECT_EQ(f.runners[5].x, c.x5);
        EXPECT_EQ(f.runners[5].y, c.y5);
        for (const Runner& r : f.runners) {
            EXPECT_EQ(r.heading, c.heading);
            EXPECT_EQ(r.segment, c.segment);
            EXPECT_EQ(r.vx, 0);
            EXPECT_EQ(r.vy, 0);
            EXPECT_EQ(r.lane, 0);
            EXPECT_EQ(r.placing, 0);
            EXPECT_EQ(r.frame, 1) << "the frame carries over from the last race";
        }
        EXPECT_EQ(f.leader, 0);
        EXPECT_EQ(f.finishedCount, 0);
        EXPECT_EQ(f.cameraStage, c.stage);
        EXPECT_EQ(f.viewLeft, c.left);
        EXPECT_EQ(f.viewTop, c.top);
    }
}

// --- The end-of-race limit -------------------------------------------------------------------

// A field of equal runners but for their top speeds, lined up for the distance.
RaceField fieldOfTopSpeeds(const GameState& g, const std::array<double, kRunnerCount>& topSpeed) {
    RaceField f;
    // The fields not listed keep their defaults, so the runners start level in everything but top
    // speed and slot.
    for (int i = 0; i < kRunnerCount; ++i) f.runners[i] = Runner{"x", topSpeed[i], 30, 1.5, 2};
    startRace(g, f);
    return f;
}

// An endStep of 0 means the last step is not checked, for races that finish without the limit.
struct LimitCase {
    const char* what;
    int distance, variant, demo;
    std::array<double, kRunnerCount> topSpeed;
    bool byLimit;
    int endStep;                             // -1: the step after the first crossing + the limit
    std::array<int, kRunnerCount> placings;  // all zero: any order, each place once
};

TEST(EndOfRaceLimitTest, EveryRaceEndsWithEachPlaceOnce) {
    // Two limits are covered. Once somebody has crossed, the rest get kStepsAfterFirstCross more
    // steps; if nobody ever crosses, kRaceStepLimit counts from the start. Six runners that cannot
    // move are level, so they are placed in slot order.
    const LimitCase cases[] = {
        {"ordinary race", 2, 1, 0, {14, 15, 13, 14.5, 16, 12}, false, 0, {}},
        {"one runner stuck", 2, 0, 0, {14, 15, 13, 0, 16, 12}, true, -1, {}},
        {"nobody moves", 0, 0, 0, {0, 0, 0, 0, 0, 0}, true, kRaceStepLimit + 1, {1, 2, 3, 4, 5, 6}},
        {"demo with a stuck runner", 2, 1, 1, {0, 15, 13, 14, 16, 12}, true, -1, {}},
        {"giants run far past x 9999",
         1,
         1,
         0,
         {3276.7, 3000, 2500, 3276, 2000, 3100},
         false,
         0,
         {}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g;
        g.raceDistance = static_cast<std::int16_t>(c.distance);
        g.courseVariant = static_cast<std::uint8_t>(c.variant);
        g.demoMode = static_cast<std::int16_t>(c.demo);
        RaceField f = fieldOfTopSpeeds(g, c.topSpeed);
        ReplayRandom r(stream(99, 400000));
        int firstCross = 0, step = 0;
        std::array<int, kRunnerCount> placed{};
        bool ended = false;
        // Twice the limit is a backstop: a race that fails to end makes the ASSERT below fail
        // instead of hanging the test.
        while (!ended && step < 2 * kRaceStepLimit) {
            ended = raceStep(g, f, r).ended;
            ++step;
            if (ended) break;
            // Set once, in the step after which a finisher is first counted; the limit is measured
            // from here.
            if (firstCross == 0 && f.finishedCount > 0) firstCross = step;
            for (int i = 0; i < kRunnerCount; ++i) {
                if (placed[i]) {
                    EXPECT_EQ(f.runners[i].placing, placed[i]) << "a place never changes";
                }
                placed[i] = f.runners[i].placing;
            }
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(f.endedByLimit, c.byLimit);
        // The extra 1 is there because the limit hands out the places in one step and the
        // following step reports the end.
        const int endStep = c.endStep < 0 ? firstCross + kStepsAfterFirstCross + 1 : c.endStep;
        if (c.endStep != 0) {
            EXPECT_EQ(step, endStep);
        }
        std::array<int, kRunnerCount> sorted{};
        for (int i = 0; i < kRunnerCount; ++i) sorted[i] = f.runners[i].placing;
        // Compared while still in slot order; the sort below would lose who got which place.
        if (c.placings[0] != 0) {
            EXPECT_EQ(sorted, c.placings);
        }
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int, kRunnerCount>{1, 2, 3, 4, 5, 6}));
        // Holds for cases with a single stuck runner. The field where nobody moves is left out by
        // its fixed places, since only one of six can be last.
        for (int i = 0; i < kRunnerCount; ++i)
            if (c.topSpeed[i] == 0 && c.placings[0] == 0) {
                EXPECT_EQ(f.runners[i].placing, 6) << "a stuck runner comes last";
            }
    }
}

// The race waits only on stuck runners exactly while everybody else is home and they are not.
TEST(EndOfRaceLimitTest, TheRaceWaitsOnlyOnStuckRunnersOnceEveryOtherIsHome) {
    const struct {
        const char* what;
        int distance;
        std::array<double, kRunnerCount> topSpeed;
    } cases[] = {
        {"ordinary race", 1, {14, 15, 13, 14.5, 16, 12}},
        {"one runner stuck", 2, {14, 15, 13, 0, 16, 12}},
        {"two runners stuck", 0, {0, 15, 13, 14, 16, 0}},
        {"nobody moves", 1, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g;
        g.raceDistance = static_cast<std::int16_t>(c.distance);
        RaceField f = fieldOfTopSpeeds(g, c.topSpeed);
        ReplayRandom r(stream(7, 400000));
        int stepsWaiting = 0;
        // The loop condition runs the step, so the body looks at the field after it, and the step
        // that ends the race is not examined.
        for (int step = 1; !raceStep(g, f, r).ended; ++step) {
            // Worked out from the table alone, with top speed 0 marking a stuck runner, to give an
            // answer independent of the function tested. Where nobody moves there are no others,
            // so othersHome stays true and the wait begins with step 1.
            bool othersHome = true, stuckOut = false;
            for (int i = 0; i < kRunnerCount; ++i) {
                if (c.topSpeed[i] == 0)
                    stuckOut = stuckOut || f.runners[i].placing == 0;
                else
                    othersHome = othersHome && f.runners[i].placing > 0;
            }
            ASSERT_EQ(waitsOnlyOnStuckRunners(f), othersHome && stuckOut) << "step " << step;
            stepsWaiting += othersHome && stuckOut;
        }
        // Makes sure the comparison was tried on both answers: a field with a stuck runner must
        // have waited at least once, and one without must not.
        const bool anyStuck = std::count(c.topSpeed.begin(), c.topSpeed.end(), 0.0) > 0;
        EXPECT_EQ(stepsWaiting > 0, anyStuck);
    }
}

// What a runner that stands still still has in it: thrust, or a spurt on the final straight.
TEST(EndOfRaceLimitTest, ARunnerThatStandsStillCanStillReachTheLine) {
    // Top speed 0 alone does not settle it. With stamina 30 the runner can still spurt on segment
    // 4, or on segment 3 at row 390, but with stamina 1 it cannot. Acceleration 0 counts as stuck
    // at stage 8 but not at stage 3.
    const struct {
        const char* what;
        double topSpeed, acceleration, stamina;
        int segment, y, cameraStage;
        bool stuck;
    } cases[] = {
        {"top speed 0 off the final straight", 0, 1.5, 30, 2, 100, 3, true},
        {"top speed 0 on the final straight, spurts left", 0, 1.5, 30, 4, 450, 8, false},
        {"top speed 0 on the final straight, stamina spent", 0, 1.5, 1, 4, 450, 8, true},
        {"top speed 0 below the last turn, spurts left", 0, 1.5, 30, 3, 390, 5, false},
        {"no acceleration before the final stretch", 14, 0, 30, 2, 100, 3, false},
        {"no acceleration after the final stretch", 14, 0, 30, 2, 100, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaceField f;
        f.cameraStage = c.cameraStage;
        Runner& r = f.runners[0];
        // Replaces the whole runner, so the segment and row have to be set after it.
        r = Runner{"x", c.topSpeed, c.stamina, c.acceleration, 2};
        r.segment = c.segment;
        r.y = static_cast<std::int16_t>(c.y);
        EXPECT_EQ(cannotReachLine(f, 0), c.stuck);
        // The same runner with any speed left is not stuck, whatever the row said before.
        r.vx = 1;
        EXPECT_FALSE(cannotReachLine(f, 0)) << "still moving";
    }
}

TEST(EndOfRaceLimitTest, RunnersStillOutArePlacedByHowFarRoundTheyAre) {
    RaceField f;
    // Slot 5 is home and keeps place 1. The others rank by segment: slot 2 on segment 4 comes
    // second, slots 1 and 3 share segment 3 and take third and fourth in slot order, slot 0 is
    // fifth and slot 4 sixth.
    const int segments[kRunnerCount] = {1, 3, 4, 3, 0, 4};
    for (int i = 0; i < kRunnerCount; ++i) f.runners[i].segment = segments[i];
    f.runners[5].placing = 1;  // home already
    f.finishedCount = 1;
    f.firstCrossStep = 40;
    // One step short of the limit, so the first call must place nobody and the second, a step
    // later, everybody.
    f.stepCount = 40 + kStepsAfterFirstCross - 1;
    applyEndOfRaceLimit(f);
    EXPECT_EQ(f.runners[0].placing, 0) << "one step early";
    ++f.stepCount;
    applyEndOfRaceLimit(f);
    EXPECT_EQ(f.finishedCount, kRunnerCount);
    const int want[kRunnerCount] = {5, 3, 2, 4, 6, 1};
    for (int i = 0; i < kRunnerCount; ++i) EXPECT_EQ(f.runners[i].placing, want[i]) << "slot " << i;
}

TEST(EndOfRaceLimitTest, EarlierFinishersStayAheadOfRunnersCrossingFarPastTheirMark) {
    GameState g;
    g.courseVariant = 1;
    RaceField f = test::parkedField();
    // The two finishers stand well behind the newcomers at 20000 and 15000. Places already given
    // must hold all the same, so the newcomers get 3 and 4, not 1 and 2.
    test::place(f, 0, 10000, 400);
    test::place(f, 1, 12000, 420);
    f.runners[0].placing = 1;
    f.runners[1].placing = 2;
    f.finishedCount = 2;
    test::place(f, 2, 20000, 430);
    test::place(f, 3, 15000, 440);
    markFinishers(g, f);
    EXPECT_EQ(f.runners[2].placing, 3);
    EXPECT_EQ(f.runners[3].placing, 4);
    EXPECT_EQ(f.finishedCount, 4);
}

// A valid set-up that mixes in a carriage return, an empty line, names with and without a space,
// and runners with no name. The tests below find and replace exact pieces of it, and a piece that
// is no longer found makes std::string::replace throw, so change these lines together with those
// tests.
const char* kSetup =
    "distance 1\n"
    "variant 0\r\n"
    "\n"
    "demo 0\n"
    "runner 0 10 20 1.5 1.25 ロサー チュウ\n"
    "runner 1 11 22 1.75 1.3\n"
    "runner 2 9 25 1.5 1.5\n"
    "runner 3 12 18 2 1\n"
    "runner 4 10.5 24 1.75 1.6\n"
    "runner 5 15 30 18 4.5 プレシャスハート\n"
    "frame 2 1\n";

TEST(SetupTest, ReadsAValidSetup) {
    RaceSetup s;
    std::string error;
    ASSERT_TRUE(parseRaceSetup(kSetup, s, error)) << error;
    EXPECT_EQ(s.distance, 1);
    EXPECT_EQ(s.runners[0].name, "ロサー チュウ");
    EXPECT_EQ(s.runners[1].name, "");
    EXPECT_EQ(s.runners[5].acceleration, 18);
    // Slot 2 is the one named in the frame line; a slot without such a line keeps frame 0.
    EXPECT_EQ(s.runners[2].frame, 1);
    EXPECT_EQ(s.runners[3].frame, 0);

    // The largest ability a registration file can carry, and none.
    std::string edge = kSetup;
    // 18 is the length of the text being replaced, so it must change if that runner line does.
    edge.replace(edge.find("runner 3 12 18 2 1"), 18, "runner 3 3276.7 0 0 0");
    ASSERT_TRUE(parseRaceSetup(edge, s, error)) << error;
    EXPECT_EQ(s.runners[3].topSpeed, 3276.7);
}

TEST(SetupTest, EveryBlankSeparatesWordsAndTheNameIsTheRestOfTheLine) {
    RaceSetup spaced, blanks;
    std::string error;
    ASSERT_TRUE(parseRaceSetup(kSetup, spaced, error)) << error;
    std::string text = kSetup;
    const auto swap = [&](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    // Mixes tabs, vertical tabs, form feeds and carriage returns between the numbers and after the
    // name. The blank inside the name must stay, while those trailing it must be cut off.
    swap("runner 0 10 20 1.5 1.25 ロサー チュウ",
         "runner\v0\f10\t20 \v1.5\r1.25\fロサー チュウ\v\f");
    swap("demo 0", "\fdemo\v0\f");
    ASSERT_TRUE(parseRaceSetup(text, blanks, error)) << error;
    EXPECT_EQ(blanks.demo, spaced.demo);
    for (int slot = 0; slot < kRunnerCount; ++slot) {
        const Runner &a = spaced.runners[slot], &b = blanks.runners[slot];
        EXPECT_EQ(b.name, a.name) << slot;
        EXPECT_EQ(b.topSpeed, a.topSpeed) << slot;
        // The spurt is the last number before the name, so it would show a split made in the wrong
        // place.
        EXPECT_EQ(b.spurt, a.spurt) << slot;
    }
}

TEST(SetupTest, RejectsMalformedLines) {
    const std::string base = kSetup;
    // Works on a fresh copy each time, so every case differs from the valid set-up by one edit.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = base;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Covers values out of range, missing words and lines, an unknown keyword, and numbers that
    // are fractional, negative, huge or nan where that is not allowed. Turning runner 3 into
    // runner 2 names slot 2 twice and leaves slot 3 without a line.
    const std::string cases[] = {
        replace("distance 1", "distance 3"),
        replace("distance 1", "distance"),
        replace("distance 1\n", ""),
        replace("variant 0", "variant 2"),
        replace("demo 0\n", ""),
        replace("runner 3 12 18 2 1\n", ""),
        replace("runner 3 12 18 2 1", "runner 3 12 18 2"),
        replace("runner 3 12 18 2 1", "runner 3 12 fast 2 1"),
        replace("runner 3 12 18 2 1", "runner 6 12 18 2 1"),
        replace("runner 3 12 18 2 1", "runner 2 12 18 2 1"),
        replace("frame 2 1", "frame 2 2"),
        replace("frame 2 1", "speed 2 1"),
        replace("distance 1", "distance 1.5"),
        replace("runner 3 12 18 2 1", "runner 3 1e9 18 2 1"),
        replace("runner 3 12 18 2 1", "runner 3 12 18 -0.1 1"),
        replace("runner 3 12 18 2 1", "runner 3 12 18 2 nan"),
    };
    for (const std::string& text : cases) {
        RaceSetup s;
        std::string error;
        EXPECT_FALSE(parseRaceSetup(text, s, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// The tracer program, run for real.
class SimTest : public ::testing::Test {
  protected:
    // Tests run as parallel processes: each gets a folder of its own.
    std::string dir = makeDir();

    static std::string makeDir() {
        // mkdtemp needs the six X at the end and writes the unique part over them in place, so
        // this must be a writable string and afterwards holds the folder's real name.
        std::string pattern = ::testing::TempDir() + "race_sim_XXXXXX";
        return ::mkdtemp(pattern.data()) ? pattern : ::testing::TempDir();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Binary mode keeps the line ends as given. The stream is a temporary that closes at the end
    // of its statement, so the file is complete before the path is returned and can be used inside
    // a command.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir + "/race_sim_" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int run(const std::string& args, std::string* out = nullptr) {
        const test::SimRun r = test::runSim(args);
        if (out) *out = r.out;
        return r.status;
    }
    static std::string numbers(const std::vector<double>& v) {
        std::ostringstream s;
        // 17 significant digits bring any double back unchanged, so the tracer reads exactly the
        // numbers that the race in process uses.
        s.precision(17);
        for (double d : v) s << d << "\n";
        return s.str();
    }
};

TEST_F(SimTest, TraceMatchesTheCoreAndPrintsEveryStep) {
    const std::vector<double> nums = stream(42, 100000);
    const std::string setup = write("setup.txt", kSetup);
    const std::string randoms = write("randoms.txt", numbers(nums));
    std::string out;
    ASSERT_EQ(run("trace " + setup + " " + randoms, &out), sim::kExitOk);

    // The same race in process.
    RaceSetup s;
    std::string error;
    ASSERT_TRUE(parseRaceSetup(kSetup, s, error));
    GameState g;
    RaceField f;
    // The set-up must be in g and f before startRace, which reads the distance to line the runners
    // up.
    applySetup(s, g, f);
    ReplayRandom r(nums);
    startRace(g, f);
    int steps = 0;
    while (!raceStep(g, f, r).ended) ++steps;
    // The loop leaves without counting the step that reported the end, but the tracer counts it.
    ++steps;

    std::ostringstream want;
    want << "result";
    for (const Runner& rn : f.runners) want << " " << rn.placing;
    want << " steps " << steps << "\n";
    // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GE(out.size(), want.str().size());
    EXPECT_EQ(out.substr(out.size() - want.str().size()), want.str());

    // rfind with position 0 can match at the very start only, so this tests the opening lines
    // without searching the whole trace.
    EXPECT_EQ(out.rfind("step 0 cam 1 view -401 -302 leader 0 finished 0\n"
                        "r 0 602 568 2 1 0 0 0 0 10 20 1.5 ",
                        0),
              0u);
    // Slot 2 stands two gaps along the start line: 602 + 2 * 33 = 668 and 568 - 2 * 32 = 504.
    EXPECT_NE(out.find("\nr 2 668 504 2 1 0 1 0 0 9 25 1.5 "), std::string::npos);
    // The last step must be printed and no step after it, which ties the trace to the step count
    // of the race in process.
    EXPECT_NE(out.find("\nstep " + std::to_string(steps) + " cam 8 "), std::string::npos);
    EXPECT_EQ(out.find("\nstep " + std::to_string(steps + 1) + " "), std::string::npos);
}

TEST_F(SimTest, TraceExitCodes) {
    const std::string setup = write("setup.txt", kSetup);
    // Three numbers are valid input but too few for a race, so the tracer reports a used-up stream
    // rather than bad input.
    EXPECT_EQ(run("trace " + setup + " " + write("short.txt", numbers({0.5, 0.25, 0}))),
              sim::kExitStreamUsedUp);
    // A draw must be below 1, so 1.0 makes the whole file bad input.
    EXPECT_EQ(run("trace " + setup + " " + write("bad.txt", "0.5\n1.0\n")), sim::kExitBadInput);
    EXPECT_EQ(run("trace " + write("badsetup.txt", "distance 1\n") + " " +
                  write("ok.txt", numbers(stream(1, 10)))),
              sim::kExitBadInput);
    EXPECT_EQ(run("trace " + setup), sim::kExitBadInput);

    // Nobody can move (top speed 0): the limit ends the race, places in slot order.
    std::string stuck = "distance 0\nvariant 0\ndemo 0\n";
    for (int s = 0; s < kRunnerCount; ++s) stuck += "runner " + std::to_string(s) + " 0 10 1 1\n";
    std::string out;
    // Far more zeros than the race can use, so the run ends by the limit and not for want of
    // numbers.
    EXPECT_EQ(run("trace " + write("stuck.txt", stuck) + " " +
                      write("zeros.txt", numbers(std::vector<double>(20000 * 6 + 10, 0))),
                  &out),
              sim::kExitOk);
    // 3001 steps is the kRaceStepLimit + 1 that the limit test expects when nobody moves.
    EXPECT_NE(out.find("\nresult 1 2 3 4 5 6 steps 3001\n"), std::string::npos);
}

TEST_F(SimTest, ForecastPrintsMarksAndStyles) {
    std::string out;
    ASSERT_EQ(run("forecast " + write("setup.txt", kSetup), &out), sim::kExitOk);
    // Each of the four columns gives out one ○, one △ and one ×. Slot 5 leads all four abilities
    // in the set-up and takes every ○. New ability numbers in kSetup can change this table.
    EXPECT_EQ(out,
              "slot 0 - - - - 先行\n"
              "slot 1 - - - - 先行\n"
              "slot 2 △ × - × 差し\n"
              "slot 3 × △ × △ 先行\n"
              "slot 4 - - △ - 先行\n"
              "slot 5 ○ ○ ○ ○ 先行\n");
    EXPECT_EQ(run("forecast"), sim::kExitBadInput);
}

}  // namespace
}  // namespace pekorina
