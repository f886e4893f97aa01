// One runner's step (turns, velocity, crowding, spurts), the camera, the final stretch and the
// finish, each on a small hand-made field.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "race/fixtures.h"
#include "race/race.h"

namespace pekorina {
namespace {

using test::parkedField;
using test::place;

// The window is inclusive and longer ahead than behind: from 32 behind to 64 ahead, and 70 rows
// either way. Each pair of cases has the last position that counts and the first that does not.
// One neighbour of spurt 3 gives 3 / (1 + 1) = 1.5.
TEST(CrowdingTest, NeighboursOnTheFinalStraightWithinTheWindow) {
    struct {
        int x, y, segment;
        double crowd;  // of runner 0 at (400, 450), neighbour spurt 3
    } cases[] = {
        {368, 450, 4, 1.5}, {367, 450, 4, 0},  // 32 behind
        {464, 450, 4, 1.5}, {465, 450, 4, 0},  // 64 ahead
        {400, 380, 4, 1.5}, {400, 379, 4, 0},  // 70 above
        {400, 520, 4, 1.5}, {400, 521, 4, 0},  // 70 below
        {400, 450, 3, 0},                      // not yet on the final straight
    };
    for (const auto& c : cases) {
        RaceField f = parkedField();
        place(f, 0, 400, 450, 2);  // its own segment does not matter
        place(f, 1, c.x, c.y, c.segment);
        f.runners[1].spurt = 3;
        crowdingPass(f);
        EXPECT_DOUBLE_EQ(f.runners[0].crowd, c.crowd) << c.x << "," << c.y << " seg " << c.segment;
    }

    // Two neighbours: their spurts summed over one more than their number.
    RaceField f = parkedField();
    // Runner 0 sees spurts 3 and 6, so (3 + 6) / 3 = 3. Runner 1 has both others behind it, by 20
    // and by 30, still within 32, so (0.5 + 6) / 3. A runner's own spurt is left out of its sum.
    // Runner 3 stays where parkedField put it, with nobody near.
    place(f, 0, 400, 450);
    place(f, 1, 420, 460);
    place(f, 2, 390, 440);
    f.runners[0].spurt = 0.5;
    f.runners[1].spurt = 3;
    f.runners[2].spurt = 6;
    crowdingPass(f);
    EXPECT_DOUBLE_EQ(f.runners[0].crowd, 3.0);
    EXPECT_DOUBLE_EQ(f.runners[1].crowd, 6.5 / 3);
    EXPECT_EQ(f.runners[3].crowd, 0.0);
}

// Runner 0 on the final straight at (300, 450) with vx 10, top speed 12, acceleration 1. The
// draws are: vertical drift, r1, then r2 = 0.5 when it spurts.
TEST(SpurtTest, NeedsCrowdBelowSpurtAndStaminaAboveOne) {
    // Three conditions decide a spurt: crowd above zero, crowd below a bound that starts at spurt
    // and rises with r1, and stamina above 1. Both upper comparisons are strict: crowd 2 against
    // spurt 2 fails with r1 0, and stamina of exactly 1 fails. Even r1 0.99 does not lift the
    // bound for spurt 2 past a crowd of 3.
    struct {
        const char* what;
        double crowd, spurt, stamina, r1;
        bool spurts;
    } cases[] = {
        {"nobody near", 0, 2, 50, 0, false},
        {"crowded below its spurt", 1, 2, 50, 0, true},
        {"crowd equal to spurt, r1 0", 2, 2, 50, 0, false},
        {"crowd equal to spurt, r1 lifts the bound", 2, 2, 50, 0.1, true},
        {"crowd well above", 3, 2, 50, 0.99, false},
        {"stamina exactly 1", 1, 2, 1, 0, false},
        {"stamina just above 1", 1, 2, 1.5, 0, true},
    };
    for (const auto& c : cases) {
        RaceField f = parkedField();
        place(f, 0, 300, 450);
        Runner& me = f.runners[0];
        me.heading = Heading::Right;
        me.vx = 10;
        me.topSpeed = 12;
        me.acceleration = 1;
        me.spurt = c.spurt;
        me.stamina = c.stamina;
        // Set by hand, because moveRunner only reads the crowd that crowdingPass works out. A
        // spurt can therefore be tested without neighbours.
        me.crowd = c.crowd;
        ReplayRandom r({0, c.r1, 0.5});
        moveRunner(f, 0, r);
        // The thrust gives 10 + 1 = 11. A spurt adds r2 * spurt * 5 = 0.5 * 2 * 5 = 5, making 16,
        // which is above the top speed of 12: the boost comes after the clamp. The runner moves
        // with the boosted speed in the same step, to x 316.
        const double vx = c.spurts ? 11 + 0.5 * c.spurt * 5 : 11;
        EXPECT_DOUBLE_EQ(me.vx, vx) << c.what;
        EXPECT_DOUBLE_EQ(me.stamina, c.spurts ? c.stamina - 1 : c.stamina) << c.what;
        EXPECT_EQ(me.heading, c.spurts ? Heading::SpurtRight : Heading::Right) << c.what;
        // The third number is drawn only for a spurt. A draw taken without need would shift the
        // sequence for every runner that follows and break replays.
        EXPECT_EQ(r.used(), c.spurts ? 3u : 2u) << c.what;
        EXPECT_EQ(me.x, 300 + static_cast<int>(vx)) << c.what;
    }
}

TEST(SpurtTest, PoseLastsOneStepAndTheClampTakesTheBoostBack) {
    RaceField f = parkedField();
    place(f, 0, 300, 450);
    Runner& me = f.runners[0];
    me.heading = Heading::Right;
    me.vx = 12;
    me.topSpeed = 12;
    me.acceleration = 1;
    me.spurt = 2;
    me.stamina = 10;
    me.crowd = 1;
    // Three draws for the spurting step, two for the next. The third is the largest double below
    // 1, so the boost comes as near to 2 * 5 = 10 as it can, and vx ends just short of 12 + 10 =
    // 22.
    ReplayRandom r({0, 0, 1 - 0x1p-53, 0, 0});
    moveRunner(f, 0, r);
    EXPECT_EQ(me.heading, Heading::SpurtRight);
    EXPECT_GT(me.vx, 21.9);
    // A heading takes two sprite columns, one for each frame, and SpurtRight's pair starts at
    // column 8.
    EXPECT_EQ(spriteColumn(me), 8 + me.frame);

    // Without crowd there is no new spurt. The speed of nearly 22 gains 1 and is then clamped to
    // 12, the pose goes back to Right, and stamina stays at the 9 left by the first step.
    me.crowd = 0;
    moveRunner(f, 0, r);
    EXPECT_EQ(me.heading, Heading::Right);
    EXPECT_DOUBLE_EQ(me.vx, 12);
    EXPECT_DOUBLE_EQ(me.stamina, 9);
}

TEST(SettleTest, DriftOffTheHeadingAndClampAlongIt) {
    // Runner heading up on the right straight: vx drifts by a whole 1..5 towards 0, vy is held to
    // the top speed 12 after the thrust of 2.
    struct {
        // The drift is 1 plus the whole part of 5 * draw, and it stops at zero instead of crossing
        // it. Draw 0.4 gives 3, so vx 5.5 becomes 2.5; draw 0.99 gives 5, so vx 3 becomes 0. The
        // thrust upwards takes 2 from vy before the clamp: -11 becomes -13 and is held at -12,
        // while 5 becomes 3, since a runner moving the wrong way slows down and does not turn at
        // once.
        double vx, draw, expectVx;
        double vy, expectVy;
    } cases[] = {
        {3, 0, 2, -11, -12},        {3, 0.99, 0, 5, 3},       {0, 0.5, 0, 0, -2},
        {-2.5, 0.2, -0.5, -9, -11}, {-2.5, 0.6, 0, -12, -12}, {5.5, 0.4, 2.5, -20, -12},
    };
    for (const auto& c : cases) {
        RaceField f = parkedField();
        place(f, 0, 700, 450, 1);
        Runner& me = f.runners[0];
        me.heading = Heading::Up;
        me.topSpeed = 12;
        me.acceleration = 2;
        me.vx = c.vx;
        me.vy = c.vy;
        // Holds a single draw: away from the final straight, a runner takes none for a spurt.
        ReplayRandom r({c.draw});
        moveRunner(f, 0, r);
        EXPECT_DOUBLE_EQ(me.vx, c.expectVx) << "vx " << c.vx << " draw " << c.draw;
        EXPECT_DOUBLE_EQ(me.vy, c.expectVy) << "vy " << c.vy;
        EXPECT_EQ(r.used(), 1u);  // one draw per drifting axis, even at rest
    }
}

TEST(TurnTest, CornersAtTheirThresholds) {
    using H = Heading;
    // A lap runs right, up, left, down and right again, with y growing downwards. Each corner
    // comes as a pair, the first coordinate that turns and the last that does not: x above 580, y
    // below 170, x below 170, y above 380. Segment 4 has no corner after it, and its last case
    // shows a spurt pose falling back to Right.
    struct {
        int segment;
        Heading heading;
        int x, y;
        int expectSegment;
        Heading expectHeading;
    } cases[] = {
        {0, H::Right, 581, 450, 1, H::Up},   {0, H::Right, 580, 450, 0, H::Right},
        {1, H::Up, 700, 169, 2, H::Left},    {1, H::Up, 700, 170, 1, H::Up},
        {2, H::Left, 169, 50, 3, H::Down},   {2, H::Left, 170, 50, 2, H::Left},
        {3, H::Down, 50, 381, 4, H::Right},  {3, H::Down, 50, 380, 3, H::Down},
        {4, H::Right, 50, 560, 4, H::Right}, {4, H::SpurtRight, 300, 450, 4, H::Right},
    };
    for (const auto& c : cases) {
        RaceField f = parkedField();
        place(f, 0, c.x, c.y, c.segment);
        f.runners[0].heading = c.heading;
        auto r = test::same(0);  // no thrust (acceleration 0): both axes drift, nobody moves
        moveRunner(f, 0, r);
        EXPECT_EQ(f.runners[0].segment, c.expectSegment) << c.segment << " " << c.x << "," << c.y;
        EXPECT_EQ(f.runners[0].heading, c.expectHeading) << c.segment << " " << c.x << "," << c.y;
    }
}

TEST(LeaderTest, FurthestAlongWithTiesToTheLowerSlot) {
    // Segments are compared first, then the coordinate the runners move along in that segment:
    // towards smaller y in 1, smaller x in 2, larger y in 3 and larger x in 4. The other
    // coordinate does not break a tie: at equal x in segment 4, rows 450 and 400 leave the lower
    // slot in front.
    struct {
        const char* what;
        std::vector<std::array<int, 3>> runners;  // segment, x, y for slots 0..
        int leader;
    } cases[] = {
        {"higher segment wins", {{0, 500, 450}, {1, 700, 500}}, 1},
        {"segment 1: smaller y", {{1, 700, 300}, {1, 700, 250}}, 1},
        {"segment 2: smaller x", {{2, 300, 50}, {2, 400, 50}}, 0},
        {"segment 3: larger y", {{3, 50, 300}, {3, 50, 320}}, 1},
        {"segment 4: larger x", {{4, 500, 450}, {4, 600, 500}}, 1},
        {"tie keeps the lower slot", {{4, 500, 450}, {4, 500, 400}}, 0},
    };
    for (const auto& c : cases) {
        RaceField f = parkedField();
        // The runners of a case fill the slots from 2 on, so the expected leader is 2 plus its
        // index. With slots 0 and 1 placed last, a search that merely kept its first candidate
        // would fail.
        for (int i = 0; i < kRunnerCount; ++i) place(f, i, -1000, 30000, 0);  // last of all
        for (std::size_t i = 0; i < c.runners.size(); ++i)
            place(f, 2 + static_cast<int>(i), c.runners[i][1], c.runners[i][2], c.runners[i][0]);
        chooseLeader(f);
        EXPECT_EQ(f.leader, 2 + c.leader) << c.what;
    }
}

// Where the leader stands, then the stage, view offset and cue expected after one call of
// moveCamera. An empty cue means that the call must give none.
struct CameraStep {
    int xL, yL;
    int stage, left, top;
    std::optional<Cue> cue;
};

// Plays the steps in order on one field, so each row starts from the stage and view the row before
// it left behind. The result is new for each step, so cueCount covers that call alone. The leader
// is set by hand, as chooseLeader is not called.
void runCamera(int variant, int stage, int left, int top, const std::vector<CameraStep>& steps) {
    GameState g;
    g.courseVariant = static_cast<std::uint8_t>(variant);
    RaceField f = parkedField();
    f.cameraStage = stage;
    f.viewLeft = left;
    f.viewTop = top;
    f.leader = 0;
    for (const CameraStep& s : steps) {
        place(f, 0, s.xL, s.yL);
        StepResult out;
        moveCamera(g, f, out);
        const auto where = testing::Message()
                           << "variant " << variant << " leader " << s.xL << "," << s.yL;
        EXPECT_EQ(f.cameraStage, s.stage) << where;
        EXPECT_EQ(f.viewLeft, s.left) << where;
        EXPECT_EQ(f.viewTop, s.top) << where;
        ASSERT_EQ(out.cueCount, s.cue ? 1 : 0) << where;
        if (s.cue) {
            EXPECT_EQ(out.cues[0], *s.cue) << where;
        }
    }
}

TEST(CameraTest, FinishInTheMiddleJumpsThroughStageSeven) {
    // The rows come in pairs around each threshold: the last position that changes nothing and the
    // first that moves the camera on. The view offsets are negative because they say where the
    // course's top left corner lies in the view. At x 201 a single call goes from stage 5 to 8, so
    // no row shows stage 7.
    runCamera(0, 0, 0, -302,
              {
                  {500, 450, 0, 0, -302, {}},
                  {501, 450, 1, -401, -302, {}},
                  {700, 300, 1, -401, -302, {}},
                  {700, 299, 2, -401, 0, {}},
                  {400, 100, 2, -401, 0, {}},
                  {399, 100, 3, -201, 0, {}},
                  {200, 100, 3, -201, 0, {}},
                  {199, 100, 4, 0, 0, Cue::People2},
                  {150, 300, 4, 0, 0, {}},
                  {150, 301, 5, 0, -302, Cue::People3},
                  {200, 450, 5, 0, -302, {}},
                  {201, 450, 8, -201, -302, {}},
                  {700, 450, 8, -201, -302, {}},
              });
}

TEST(CameraTest, FinishAtTheFarEndFollowsTheLeader) {
    // In stage 6 the left offset is 300 minus the leader's x, but never above 0: x 201 would give
    // 99 and stays at 0, x 301 gives -1 and x 699 gives -399. From x 700 on, stage 8 holds the
    // view at -401, however far the leader runs.
    runCamera(1, 5, 0, -302,
              {
                  {201, 450, 6, 0, -302, {}},
                  {300, 450, 6, 0, -302, {}},
                  {301, 450, 6, -1, -302, {}},
                  {699, 450, 6, -399, -302, {}},
                  {700, 450, 8, -401, -302, {}},
                  {900, 450, 8, -401, -302, {}},
              });
}

TEST(CameraTest, SeveralStagesInOneStep) {
    GameState g;
    RaceField f = parkedField();
    f.cameraStage = 3;
    // This position is past two thresholds at once, x below 200 and y above 300. One call has to
    // pass through stage 4 to stage 5 and give both cues in that order.
    place(f, 0, 150, 350, 3);
    StepResult out;
    moveCamera(g, f, out);
    EXPECT_EQ(f.cameraStage, 5);
    ASSERT_EQ(out.cueCount, 2);
    EXPECT_EQ(out.cues[0], Cue::People2);
    EXPECT_EQ(out.cues[1], Cue::People3);

    f.cameraStage = 0;
    // Past x 500 and above row 300, so stages 1 and 2 follow in one call. It stops there, because
    // stage 3 needs x below 400. The result object still holds the cues of the first call, so only
    // stage and view are checked.
    place(f, 0, 520, 100, 1);
    moveCamera(g, f, out);
    EXPECT_EQ(f.cameraStage, 2);
    EXPECT_EQ(f.viewLeft, -401);
    EXPECT_EQ(f.viewTop, 0);
}

TEST(FinalStretchTest, FactorsByOrderOfRowsAppliedOnce) {
    // Rows of slots 0..5; slots 2 and 3 tie and keep slot order.
    const int ys[kRunnerCount] = {420, 500, 450, 450, 410, 470};
    // Order by row, largest first: 1, 5, 2, 3, 0, 4 → positions of the slots:
    const int position[kRunnerCount] = {4, 0, 2, 3, 5, 1};
    // Indexed by position in the row order, not by slot. The front position loses the most
    // stamina, and the last three gain speed and acceleration. Slot 0 is at position 4: stamina 20
    // * 1.0 = 20, top speed 10 * 1.2 = 12, acceleration 1 + 0.4 = 1.4.
    const double staminaFactor[] = {0.6, 0.7, 0.8, 0.9, 1.0, 1.1};
    const double topFactor[] = {1, 1, 1, 1.1, 1.2, 1.3};
    const double accelerationAdd[] = {0, 0, 0, 0.2, 0.4, 0.6};

    // Starts at -1 for a field with nobody on the final straight yet, then puts each slot there in
    // turn. That runner gets fixed factors, half its stamina and 0.9 of its top speed, but keeps
    // its position in the order: with slot 1 ahead, slot 5 still gets the factors of position 1.
    for (int onFinal = -1; onFinal < kRunnerCount; ++onFinal) {
        GameState g;
        RaceField f = parkedField();
        for (int i = 0; i < kRunnerCount; ++i) {
            place(f, i, 100, ys[i], i == onFinal ? 4 : 3);
            f.runners[i].topSpeed = 10;
            f.runners[i].stamina = 20;
            f.runners[i].acceleration = 1;
        }
        f.cameraStage = 5;
        f.leader = 0;
        // The leader at x 201 is what moves the camera out of stage 5, and with that the
        // adjustment is made.
        f.runners[0].x = 201;
        StepResult out;
        moveCamera(g, f, out);
        moveCamera(g, f, out);  // the adjustment happens once only
        for (int i = 0; i < kRunnerCount; ++i) {
            const Runner& r = f.runners[i];
            const int p = position[i];
            const auto where = testing::Message() << "slot " << i << " on final " << onFinal;
            if (i == onFinal) {
                EXPECT_DOUBLE_EQ(r.stamina, 10) << where;
                EXPECT_DOUBLE_EQ(r.topSpeed, 9) << where;
                EXPECT_DOUBLE_EQ(r.acceleration, 1) << where;
            } else {
                EXPECT_DOUBLE_EQ(r.stamina, 20 * staminaFactor[p]) << where;
                EXPECT_DOUBLE_EQ(r.topSpeed, 10 * topFactor[p]) << where;
                EXPECT_DOUBLE_EQ(r.acceleration, 1 + accelerationAdd[p]) << where;
            }
        }
    }
}

TEST(FinishTest, PlacesForRunnersCrossingTogether) {
    // A placing other than 0 marks a runner who was home before the call; 0 leaves the place to
    // markFinishers.
    struct Move {
        int slot, x, y, segment, placing;
    };
    // Runners who cross in the same step are ordered by larger x, then smaller y, then lower slot.
    // The line itself does not count as crossed: 525 is still running and 526 is home, or 745 and
    // 746 for the other variant. A runner in segment 0 at x 560 is past the line but has the whole
    // lap ahead.
    struct {
        const char* what;
        int variant;
        std::vector<Move> moves;
        std::array<int, kRunnerCount> placings;
    } cases[] = {
        {"x 530 before 528", 0, {{1, 528, 450, 4, 0}, {4, 530, 480, 4, 0}}, {0, 2, 0, 0, 1, 0}},
        {"equal x: smaller y first",
         0,
         {{1, 530, 450, 4, 0}, {4, 530, 430, 4, 0}},
         {0, 2, 0, 0, 1, 0}},
        {"equal x and y: lower slot first",
         0,
         {{2, 530, 450, 4, 0}, {3, 530, 450, 4, 0}},
         {0, 0, 1, 2, 0, 0}},
        {"after earlier places",
         0,
         {{0, 900, 410, 4, 1}, {5, 800, 560, 4, 2}, {1, 600, 440, 4, 0}},
         {1, 3, 0, 0, 0, 2}},
        {"line at 525", 0, {{1, 525, 450, 4, 0}, {2, 526, 450, 4, 0}}, {0, 0, 1, 0, 0, 0}},
        {"line at 745", 1, {{1, 745, 450, 4, 0}, {2, 746, 450, 4, 0}}, {0, 0, 1, 0, 0, 0}},
        {"first passage never counts", 0, {{1, 560, 450, 0, 0}}, {0, 0, 0, 0, 0, 0}},
        {"last runner home",
         0,
         {{0, 999, 400, 4, 1},
          {1, 998, 400, 4, 2},
          {2, 997, 400, 4, 3},
          {4, 996, 400, 4, 4},
          {5, 995, 400, 4, 5},
          {3, 540, 500, 4, 0}},
         {1, 2, 3, 6, 4, 5}},
    };
    for (const auto& c : cases) {
        GameState g;
        g.courseVariant = static_cast<std::uint8_t>(c.variant);
        RaceField f = parkedField();
        // Everyone starts at x 400, short of both finish lines, so only the runners a case moves
        // can get a place.
        for (int i = 0; i < kRunnerCount; ++i) place(f, i, 400, 410 + 30 * i);
        for (const Move& m : c.moves) {
            place(f, m.slot, m.x, m.y, m.segment);
            f.runners[m.slot].placing = m.placing;
            // New places continue from this count, so it has to match the places already given:
            // with two runners home, the next gets 3.
            if (m.placing) ++f.finishedCount;
        }
        markFinishers(g, f);
        int placed = 0;
        for (int i = 0; i < kRunnerCount; ++i) {
            EXPECT_EQ(f.runners[i].placing, c.placings[i]) << c.what << " slot " << i;
            placed += f.runners[i].placing > 0;
        }
        // Compares the count with the places really given, so neither can be updated without the
        // other.
        EXPECT_EQ(f.finishedCount, placed) << c.what;
    }
}

}  // namespace
}  // namespace pekorina
