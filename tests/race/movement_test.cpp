// Blocking tests, pixel attempts, sidesteps and passing on small hand-made fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "race/fixtures.h"
#include "race/race.h"

namespace pekorina {
namespace {

using test::parkedField;
using test::place;

// Places runners by hand on a parked field, calls one blocking check or one movement function, and
// compares the position, lane and draws used with a table of expected results. Each table row
// starts from a fresh field, so rows do not depend on each other. The random source is a replayed
// list: empty where no draw is expected, one number where a lane may be chosen. The last test has
// no table; it runs moveByVelocity against the single-pixel attempts on a copy of the same field
// and demands the same end.
enum Dir { Left, Right, Up, Down };

// Lets a table row carry its direction as data. Down sits in the default branch, so the function
// returns a value on every path.
Blocking check(Dir d, const RaceField& f, int i) {
    switch (d) {
        case Left:
            return checkLeft(f, i);
        case Right:
            return checkRight(f, i);
        case Up:
            return checkUp(f, i);
        default:
            return checkDown(f, i);
    }
}

struct CheckCase {
    const char* what;
    Dir dir;
    int x, y;    // runner 0
    int ox, oy;  // runner 1; far away when ox < 0
    int cameraStage;
    Blocking expected;
};

TEST(BlockingTest, AnswersByBoxEdgeAndBand) {
    constexpr Blocking clear = Blocking::Free, blocked = Blocking::Blocked,
                       band = Blocking::InfieldBand;
    // Many rows come in pairs that fix a limit from both sides. Along the direction of travel a
    // neighbour blocks up to 32 pixels inclusive: from x 700, one at 668 blocks and one at 667
    // does not. Across it the limit is exclusive: 31 rows aside blocks, 32 does not. The band's
    // limits depend on the direction, so row 399 is band for left and up but clear for right.
    const CheckCase cases[] = {
        // Runner boxes, inclusive and exclusive bounds.
        {"left: neighbour 32 behind", Left, 700, 450, 668, 450, 0, blocked},
        {"left: neighbour 33 behind", Left, 700, 450, 667, 450, 0, clear},
        {"left: neighbour 31 rows below", Left, 700, 450, 680, 481, 0, blocked},
        {"left: neighbour 32 rows below", Left, 700, 450, 680, 482, 0, clear},
        {"right: neighbour 32 ahead", Right, 300, 450, 332, 450, 0, blocked},
        {"right: neighbour 33 ahead", Right, 300, 450, 333, 450, 0, clear},
        {"right: level neighbour is not ahead", Right, 300, 450, 300, 450, 0, clear},
        {"up: neighbour 32 above", Up, 700, 300, 700, 268, 0, blocked},
        {"up: neighbour 31 columns aside", Up, 700, 300, 731, 280, 0, blocked},
        {"up: neighbour 32 columns aside", Up, 700, 300, 732, 280, 0, clear},
        {"down: neighbour 32 below", Down, 50, 250, 50, 282, 0, blocked},
        {"down: neighbour 33 below", Down, 50, 250, 50, 283, 0, clear},
        // Edges of the picture.
        {"left edge", Left, 1, 450, -1, 0, 0, blocked},
        {"top edge", Up, 700, 1, -1, 0, 0, blocked},
        {"bottom edge", Down, 700, 569, -1, 0, 0, blocked},
        {"right edge: column 768 is clear", Right, 768, 450, -1, 0, 7, clear},
        {"right edge before the last stage", Right, 769, 450, -1, 0, 7, blocked},
        {"right edge open at the last stage", Right, 769, 450, -1, 0, 8, clear},
        {"right edge open at the last stage, far out", Right, 2000, 450, -1, 0, 8, clear},
        // The infield band; it replaces a runner's answer.
        {"left: band", Left, 600, 300, -1, 0, 0, band},
        {"left: right of the band", Left, 601, 300, -1, 0, 0, clear},
        {"left: band beats a runner", Left, 500, 300, 470, 300, 0, band},
        {"left: band's bottom row 399", Left, 500, 399, -1, 0, 0, band},
        {"left: row 400 is below the band", Left, 500, 400, -1, 0, 0, clear},
        {"right: column 168 is clear", Right, 168, 398, -1, 0, 0, clear},
        {"right: band from column 169", Right, 169, 398, -1, 0, 0, band},
        {"right: band ends before row 399", Right, 169, 399, -1, 0, 0, clear},
        {"up: band at row 399", Up, 400, 399, -1, 0, 0, band},
        {"down: band from column 169", Down, 169, 300, -1, 0, 0, band},
        {"down: column 168 is clear", Down, 168, 300, -1, 0, 0, clear},
        {"down: band has no right end", Down, 700, 300, -1, 0, 0, band},
        {"down: row 168 is above the band", Down, 400, 168, -1, 0, 0, clear},
        {"down: row 169 is in the band", Down, 400, 169, -1, 0, 0, band},
        // The corner below and left of the infield refuses moving up.
        {"up: corner", Up, 200, 400, -1, 0, 0, blocked},
        {"up: corner far below", Up, 100, 560, -1, 0, 0, blocked},
        {"up: right of the corner", Up, 201, 400, -1, 0, 0, clear},
        {"up: above the corner", Up, 100, 150, -1, 0, 0, clear},
    };
    for (const CheckCase& c : cases) {
        RaceField f = parkedField();
        f.cameraStage = c.cameraStage;
        place(f, 0, c.x, c.y);
        // Rows with ox -1 leave runner 1 where parkedField put it, so the answer comes from an
        // edge, the band or the corner alone.
        if (c.ox >= 0) place(f, 1, c.ox, c.oy);
        EXPECT_EQ(check(c.dir, f, 0), c.expected) << c.what;
    }
}

TEST(MovementTest, WholePartRoundsTowardsMinusInfinity) {
    struct {
        // The whole part is the floor, not a cut towards zero: 0.9 moves nothing, but -0.1 already
        // moves one pixel back, and -3.7 moves four where 3.7 moves three.
        double v;
        int dx, dy;  // pixels moved when the value is vx / vy on an open field
    } cases[] = {{0.9, 0, 0}, {-0.1, -1, -1}, {3.7, 3, 3}, {-3.7, -4, -4}, {0, 0, 0}, {-1, -1, -1}};
    for (const auto& c : cases) {
        RaceField f = parkedField();
        place(f, 0, 700, 450, 1);
        f.runners[0].vx = c.v;
        ReplayRandom r({});
        moveByVelocity(f, 0, r);
        EXPECT_EQ(f.runners[0].x, 700 + c.dx) << "vx " << c.v;
        EXPECT_EQ(f.runners[0].y, 450) << "vx " << c.v;

        // The first half has moved the runner, so it is put back on its mark, and vx is cleared to
        // let vy act alone.
        place(f, 0, 700, 450, 1);
        f.runners[0].vx = 0;
        f.runners[0].vy = c.v;
        moveByVelocity(f, 0, r);
        EXPECT_EQ(f.runners[0].y, 450 + c.dy) << "vy " << c.v;
        EXPECT_EQ(f.runners[0].x, 700) << "vy " << c.v;
    }
}

TEST(MovementTest, RefusedMovesSidestepTowardsTheOutside) {
    // The segment decides which way a refused runner steps: down on 0, right on 1, up on 2, left
    // on 3. Segment 4 steps down before column 200 and passes from there on. In the band row, vy 3
    // gives three attempts: the first is refused at column 169 and steps left to 168, where the
    // band ends, and the other two go down, from row 300 to 302.
    struct {
        const char* what;
        int x, y, segment;
        double vx, vy;
        int bx, by;  // blocker in slot 1; none when bx < 0
        int ex, ey;
        int lane = 0;  // a lane is only chosen by passing, never by a sidestep
    } cases[] = {
        {"left straight, down refused: step left", 50, 250, 3, 0, 1, 50, 282, 49, 250},
        {"right straight, up refused: step right", 700, 300, 1, 0, -1, 700, 268, 701, 300},
        {"top straight, left refused: step up", 400, 50, 2, -1, 0, 368, 50, 400, 49},
        {"bottom straight, right refused: step down", 300, 450, 0, 1, 0, 332, 450, 300, 451},
        {"final straight before column 200: step down", 199, 450, 4, 1, 0, 231, 450, 199, 451},
        {"final straight from column 200: pass", 200, 449, 4, 1, 0, 232, 449, 200, 450, 1},
        {"against the left edge: nowhere to go", 1, 250, 3, 0, 1, 1, 282, 1, 250},
        // Level with the infield the band refuses down; each attempt sidesteps until clear.
        {"left straight in the band", 169, 300, 3, 0, 3, -1, 0, 168, 302},
        // The band's 2 does not stop a sidestep, so the runner slips into its neighbour's cell.
        {"band sidestep into a neighbour", 500, 300, 2, -1, 0, 480, 280, 500, 299},
    };
    for (const auto& c : cases) {
        RaceField f = parkedField();
        place(f, 0, c.x, c.y, c.segment);
        if (c.bx >= 0) place(f, 1, c.bx, c.by, c.segment);
        f.runners[0].vx = c.vx;
        f.runners[0].vy = c.vy;
        // No sidestep draws a number, and the one passing row starts at 449, where the lane is
        // fixed without a draw, so the stream can be empty.
        ReplayRandom r({});
        moveByVelocity(f, 0, r);
        EXPECT_EQ(f.runners[0].x, c.ex) << c.what;
        EXPECT_EQ(f.runners[0].y, c.ey) << c.what;
        EXPECT_EQ(f.runners[0].lane, c.lane) << c.what;
    }
}

TEST(PassingTest, LaneChoiceAndMoves) {
    // Lane 0 means not chosen yet, 1 passes below and 2 passes above. Between rows 450 and 550 a
    // draw under 0.5 picks below and 0.5 or more picks above; outside those rows the row itself
    // decides. A blocked lane is swapped for the other if that one is open, and row 400 is the
    // highest a passing runner may climb to.
    struct {
        const char* what;
        int y, lane;
        double draw;         // for a lane chosen between rows 450 and 550
        int belowY, aboveY;  // extra blockers in slots 2 and 3 at x 300; none when 0
        int ey, elane;
    } cases[] = {
        {"row 449 passes below", 449, 0, 0, 0, 0, 450, 1},
        {"row 450, low draw: below", 450, 0, 0.49, 0, 0, 451, 1},
        {"row 450, high draw: above", 450, 0, 0.5, 0, 0, 449, 2},
        {"row 550, high draw: above", 550, 0, 0.99, 0, 0, 549, 2},
        {"row 551 passes above", 551, 0, 0, 0, 0, 550, 2},
        {"below is blocked: switch above", 500, 1, 0, 532, 0, 499, 2},
        {"both blocked: stay", 500, 1, 0, 532, 468, 500, 1},
        {"above is blocked: switch below", 500, 2, 0, 0, 468, 501, 1},
        {"never above row 400: switch below", 400, 2, 0, 0, 0, 401, 1},
        {"row 401 may still climb", 401, 2, 0, 0, 0, 400, 2},
        {"row 400, below blocked: no climbing past 400", 400, 1, 0, 432, 0, 400, 1},
        {"at row 400 with below blocked: stay", 400, 2, 0, 432, 0, 400, 2},
    };
    for (const auto& c : cases) {
        RaceField f = parkedField();
        place(f, 0, 300, c.y);
        f.runners[0].lane = c.lane;
        // Exactly 32 ahead, the largest distance that still refuses the move right, so the attempt
        // has to become a pass.
        place(f, 1, 332, c.y);  // the runner ahead
        if (c.belowY) place(f, 2, 300, c.belowY);
        if (c.aboveY) place(f, 3, 300, c.aboveY);
        ReplayRandom r({c.draw});
        attemptRight(f, 0, r);
        // A pass spends the attempt on the sideways step, so x stays put even when y changes.
        EXPECT_EQ(f.runners[0].x, 300) << c.what;
        EXPECT_EQ(f.runners[0].y, c.ey) << c.what;
        EXPECT_EQ(f.runners[0].lane, c.elane) << c.what;
        // A draw is used just when the lane is still open and the row is 450 to 550. A needless
        // draw would shift every later number of a replayed race.
        EXPECT_EQ(r.used(), c.lane == 0 && c.y > 449 && c.y < 551 ? 1u : 0u) << c.what;
    }
}

// A fast runner's walk is made in large steps where nothing can change; it must end exactly where
// the walk of single attempts ends, with the same lane and the same draws, wherever it starts and
// whoever stands near: at the edges, the band, the corner, the passing rows, among neighbours.
TEST(MovementTest, FastWalkEndsWhereThePixelWalkEnds) {
    // The fixed seed repeats the same cases on each run of one build. Adding, removing or
    // reordering a pick changes all cases after it.
    std::mt19937 gen(2026);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    // Picks one of nine lines and lands within 3 pixels of it, so starts cluster on both sides of
    // a limit. The array type demands exactly nine entries, matching the index range 0 to 8.
    auto near = [&](const int(&lines)[9], int lo, int hi) {
        return std::clamp(lines[pick(0, 8)] + pick(-3, 3), lo, hi);
    };
    const int columns[9] = {1, 169, 200, 201, 600, 769, 300, 550, 1200};
    const int rows[9] = {1, 169, 200, 399, 400, 401, 450, 551, 569};
    // A quarter of the speeds are 0, a quarter are small and half are large. The added fraction is
    // dropped again by the floor: a pick of -20 gives -19.5, whose whole part is -20. Each branch
    // must return a double, or the lambda's return type cannot be deduced.
    auto speed = [&] {
        switch (pick(0, 3)) {
            case 0:
                return 0.0;
            case 1:
                return pick(-20, 20) + 0.5;
            default:
                return pick(-3000, 3000) + 0.25;
        }
    };
    for (int n = 0; n < 4000; ++n) {
        RaceField f = parkedField();
        f.cameraStage = pick(0, 8);
        const int x = pick(0, 1) ? near(columns, 1, 1300) : pick(1, 800);
        const int y = pick(0, 1) ? near(rows, 1, 569) : pick(1, 569);
        // Four cases in five run on segment 4, the one where passing and its draws come into play.
        place(f, 0, x, y, pick(0, 4) ? 4 : pick(0, 3));
        for (int j = 1; j < kRunnerCount; ++j) {
            if (pick(0, 3) == 0) continue;  // parked far away
            place(f, j, std::max(1, x + pick(-80, 80)), std::clamp(y + pick(-80, 80), 1, 569));
        }
        Runner& me = f.runners[0];
        me.lane = pick(0, 2);
        // Kept for the failure message, since me refers into f and the walk may change its lane.
        const int lane = me.lane;
        me.vx = speed();
        me.vy = speed();

        // The copy must be taken before moveByVelocity changes f, or both walks would start from
        // different places.
        RaceField pixels = f;
        // The draw lies between 0.3 and 0.9, so it falls on either side of the 0.5 that splits the
        // lanes. The copy gives the slow walk the same numbers from the start.
        ReplayRandom fast = test::same(0.3 + 0.1 * pick(0, 6), 4);
        ReplayRandom slow = fast;
        moveByVelocity(f, 0, fast);
        // Read after the fast walk, so the comparison relies on moveByVelocity leaving vx and vy
        // as they were.
        const int sy = wholePart(me.vy), sx = wholePart(me.vx);
        // Vertical attempts come before horizontal ones, because the row reached decides what
        // blocks the way and which lane is chosen. A negative count skips its loop, so at most one
        // loop of each pair runs.
        for (int k = 0; k < sy; ++k) attemptDown(pixels, 0);
        for (int k = 0; k < -sy; ++k) attemptUp(pixels, 0);
        for (int k = 0; k < sx; ++k) attemptRight(pixels, 0, slow);
        for (int k = 0; k < -sx; ++k) attemptLeft(pixels, 0);

        const Runner& want = pixels.runners[0];
        SCOPED_TRACE(::testing::Message()
                     << "case " << n << " from " << x << "," << y << " lane " << lane << " v "
                     << me.vx << "," << me.vy << " stage " << f.cameraStage);
        // ASSERT leaves the test at the first case that differs, with its start printed by the
        // trace above, rather than reporting thousands.
        ASSERT_EQ(me.x, want.x);
        ASSERT_EQ(me.y, want.y);
        ASSERT_EQ(me.lane, want.lane);
        ASSERT_EQ(fast.used(), slow.used());
    }
}

}  // namespace
}  // namespace pekorina
