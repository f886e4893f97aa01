#include "race/race.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "state/ranks.h"

namespace pekorina {

using namespace course;

// --- Start ------------------------------------------------------------------------------------

namespace {

struct StartLine {
    int x0, dx, y0, dy;
    Heading heading;
    int viewLeft, viewTop;
    int cameraStage;
};

// Short, middle, long: the field staggered on a diagonal, slot 0 nearest the infield.
constexpr std::array<StartLine, 3> kStarts = {{
    {768, -32, 166, -33, Heading::Left, -401, 0, 2},
    {602, 33, 568, -32, Heading::Up, -401, -302, 1},
    {1, 32, 401, 33, Heading::Right, 0, -302, 0},
}};

}  // namespace

Cue startRace(const GameState& g, RaceField& f) {
    const int d = std::clamp<int>(g.raceDistance, 0, 2);
    const StartLine& s = kStarts[d];
    for (int i = 0; i < kRunnerCount; ++i) {
        Runner& runner = f.runners[i];
        runner.x = s.x0 + s.dx * i;
        runner.y = static_cast<std::int16_t>(s.y0 + s.dy * i);
        runner.heading = s.heading;
        runner.segment = 2 - d;
        runner.placing = 0;
        runner.vx = 0;
        runner.vy = 0;
        runner.lane = 0;
    }
    f.leader = 0;
    f.finishedCount = 0;
    f.stepCount = 0;
    f.firstCrossStep = 0;
    f.endedByLimit = false;
    f.viewLeft = s.viewLeft;
    f.viewTop = s.viewTop;
    f.cameraStage = s.cameraStage;
    return (g.rank == kRankS || g.rank == kNoCareer) ? Cue::Fanfare2 : Cue::Fanfare1;
}

// --- Blocking tests ---------------------------------------------------------------------------

namespace {

// The runners a box test of one runner looks at. The tests take most of a race's time, and while
// one runner moves the others stand still, so its move only looks at those near enough to matter.
struct Others {
    std::array<int, kRunnerCount - 1> slots{};
    int count = 0;
};

Others allOthers(int i) {
    Others o;
    for (int j = 0; j < kRunnerCount; ++j)
        if (j != i) o.slots[o.count++] = j;
    return o;
}

// Every box reaches kSpriteSize pixels from the runner on either axis, and each of `attempts`
// one-pixel attempts moves it by at most one pixel: a runner farther away is never found.
Others othersWithin(const RaceField& f, int i, int attempts) {
    const int reach = attempts + kSpriteSize;
    const Runner& me = f.runners[i];
    Others o;
    for (int j = 0; j < kRunnerCount; ++j) {
        if (j == i) continue;
        const Runner& r = f.runners[j];
        if (std::abs(r.x - me.x) <= reach && std::abs(r.y - me.y) <= reach) o.slots[o.count++] = j;
    }
    return o;
}

// Whether lo <= v <= hi, in one comparison.
constexpr bool within(int v, int lo, int hi) {
    return static_cast<unsigned>(v - lo) <= static_cast<unsigned>(hi - lo);
}

// Where another runner must stand, relative to runner i, to block a move: dx = x_j - x_i and
// dy = y_j - y_i each within their bounds. A box reaches one cell ahead and not quite a cell to
// either side.
struct Box {
    int dxLo, dxHi, dyLo, dyHi;
};
constexpr int kAhead = kSpriteSize;
constexpr int kAside = kSpriteSize - 1;
constexpr Box kLeftBox{-kAhead, -1, -kAside, kAside};
constexpr Box kRightBox{1, kAhead, -kAside, kAside};
constexpr Box kUpBox{-kAside, kAside, -kAhead, -1};
constexpr Box kDownBox{-kAside, kAside, 1, kAhead};
constexpr std::array<Box, 4> kBoxes{kLeftBox, kRightBox, kUpBox, kDownBox};

// Whether any of the others stands in the box; no early exit, as the branches cost more than the
// few boxes.
template <const Box& box>
Blocking scan(const RaceField& f, int i, const Others& others) {
    const Runner& me = f.runners[i];
    bool hit = false;
    for (int k = 0; k < others.count; ++k) {
        const Runner& o = f.runners[others.slots[k]];
        hit |= within(o.x - me.x, box.dxLo, box.dxHi) &
               within(static_cast<int>(o.y) - me.y, box.dyLo, box.dyHi);
    }
    return hit ? Blocking::Blocked : Blocking::Free;
}

// Level with the infield; moving right the band ends a row higher.
constexpr bool inBand(int y) {
    return kInfieldTop < y && y < kInfieldBottom;
}
constexpr bool inBandMovingRight(int y) {
    return kInfieldTop < y && y < kInfieldBottomMovingRight;
}

Blocking leftAnswer(const RaceField& f, int i, const Others& others) {
    const int x = f.runners[i].x, y = f.runners[i].y;
    if (x <= kLeftmostColumn) return Blocking::Blocked;
    if (x <= kInfieldRight && inBand(y)) return Blocking::InfieldBand;
    return scan<kLeftBox>(f, i, others);
}

Blocking rightAnswer(const RaceField& f, int i, const Others& others) {
    const int x = f.runners[i].x, y = f.runners[i].y;
    // After the camera's last stage the right edge no longer holds anybody back.
    if (f.cameraStage < 8 && x + kSpriteSize >= kRightEdge) return Blocking::Blocked;
    if (x + kSpriteSize >= kInfieldLeft && inBandMovingRight(y)) return Blocking::InfieldBand;
    return scan<kRightBox>(f, i, others);
}

Blocking upAnswer(const RaceField& f, int i, const Others& others) {
    const int x = f.runners[i].x, y = f.runners[i].y;
    if (y <= kTopRow) return Blocking::Blocked;
    if (x <= kInfieldRight && inBand(y)) return Blocking::InfieldBand;
    if (y >= kCornerFirstRow && x <= kCornerLastColumn) return Blocking::Blocked;
    return scan<kUpBox>(f, i, others);
}

Blocking downAnswer(const RaceField& f, int i, const Others& others) {
    const int x = f.runners[i].x, y = f.runners[i].y;
    if (y >= kBottomRow) return Blocking::Blocked;
    if (x + kSpriteSize >= kInfieldLeft && inBand(y)) return Blocking::InfieldBand;
    return scan<kDownBox>(f, i, others);
}

}  // namespace

Blocking checkLeft(const RaceField& f, int i) {
    return leftAnswer(f, i, allOthers(i));
}

Blocking checkRight(const RaceField& f, int i) {
    return rightAnswer(f, i, allOthers(i));
}

Blocking checkUp(const RaceField& f, int i) {
    return upAnswer(f, i, allOthers(i));
}

Blocking checkDown(const RaceField& f, int i) {
    return downAnswer(f, i, allOthers(i));
}

// --- Movement ---------------------------------------------------------------------------------

int wholePart(double v) {
    return static_cast<int>(std::floor(v));
}

namespace {

void shiftY(Runner& r, int dy) {
    r.y = static_cast<std::int16_t>(r.y + dy);
}

// A refused right move on the final straight: go round the runner ahead by the chosen side,
// never climbing above row kPassTopRow.
void pass(RaceField& f, int i, Random& rnd, const Others& others) {
    Runner& me = f.runners[i];
    if (me.lane == 0) {
        if (me.y <= kLaneBelowLastRow)
            me.lane = 1;
        else if (me.y < kLaneAboveFirstRow)
            me.lane = 1 + wholePart(rnd.next() * 2);
        else
            me.lane = 2;
    }
    if (me.lane == 1) {
        if (downAnswer(f, i, others) == Blocking::Blocked) {
            if (upAnswer(f, i, others) != Blocking::Blocked && me.y > kPassTopRow) {
                shiftY(me, -1);
                me.lane = 2;
            }
        } else {
            shiftY(me, +1);
        }
    } else {
        if (upAnswer(f, i, others) == Blocking::Blocked || me.y <= kPassTopRow) {
            if (downAnswer(f, i, others) != Blocking::Blocked) {
                shiftY(me, +1);
                me.lane = 1;
            }
        } else {
            shiftY(me, -1);
        }
    }
}

// A refused forward move sidesteps towards the outside of the course.
void down(RaceField& f, int i, const Others& others) {
    Runner& me = f.runners[i];
    if (downAnswer(f, i, others) == Blocking::Free)
        shiftY(me, +1);
    else if (leftAnswer(f, i, others) != Blocking::Blocked)
        me.x -= 1;
}

void up(RaceField& f, int i, const Others& others) {
    Runner& me = f.runners[i];
    if (upAnswer(f, i, others) == Blocking::Free)
        shiftY(me, -1);
    else if (rightAnswer(f, i, others) != Blocking::Blocked)
        me.x += 1;
}

void right(RaceField& f, int i, Random& r, const Others& others) {
    Runner& me = f.runners[i];
    if (rightAnswer(f, i, others) == Blocking::Free) {
        me.x += 1;
    } else if (me.x < kPassFromColumn || me.segment < 4) {
        if (downAnswer(f, i, others) != Blocking::Blocked) shiftY(me, +1);
    } else {
        pass(f, i, r, others);
    }
}

void left(RaceField& f, int i, const Others& others) {
    Runner& me = f.runners[i];
    if (leftAnswer(f, i, others) == Blocking::Free)
        me.x -= 1;
    else if (upAnswer(f, i, others) != Blocking::Blocked)
        shiftY(me, -1);
}

// An attempt depends on the runner's position only through comparisons of x or of y with fixed
// lines: the course's (the edges, the infield band, the corner, passing) and the sides of the other
// runners' boxes (the others stand still while one runner moves). Between two neighbouring lines
// of one axis, a cell, every answer stays the same; so once an attempt has moved the runner a
// pixel along that axis, the attempts after it move it on the same way until it leaves the cell.
// A fast runner makes thousands of attempts a step, nearly all of them such repeats.

enum class Axis { X, Y };

// Where a new cell begins: a rule "v <= t" or "v > t" begins one at t + 1, "v >= t" or "v < t"
// at t.
constexpr std::array kColumnLines = {
    kLeftmostColumn + 1,         // x <= kLeftmostColumn
    kInfieldLeft - kSpriteSize,  // x + kSpriteSize >= kInfieldLeft
    kPassFromColumn,             // x < kPassFromColumn
    kCornerLastColumn + 1,       // x <= kCornerLastColumn
    kInfieldRight + 1,           // x <= kInfieldRight
    kRightEdge - kSpriteSize,    // x + kSpriteSize >= kRightEdge
};
constexpr std::array kRowLines = {
    kTopRow + 1,                // y <= kTopRow
    kInfieldTop + 1,            // y > kInfieldTop
    kCornerFirstRow,            // y >= kCornerFirstRow
    kInfieldBottomMovingRight,  // y < kInfieldBottomMovingRight
    kInfieldBottom,             // y < kInfieldBottom
    kPassTopRow + 1,            // y > kPassTopRow, y <= kPassTopRow
    kLaneBelowLastRow + 1,      // y <= kLaneBelowLastRow
    kLaneAboveFirstRow,         // y < kLaneAboveFirstRow
    kBottomRow,                 // y >= kBottomRow
};

// How many more one-pixel moves, after the one from p to p + step (step +1 or -1), keep the
// runner in p's cell of the axis.
int movesLeftInCell(const RaceField& f, const Others& others, Axis axis, int p, int step) {
    // The first line beyond p in the direction of the move: above p going up, and going down the
    // line that begins p's own cell.
    long long bound = step > 0 ? LLONG_MAX : LLONG_MIN;
    auto line = [&](long long at) {
        if (step > 0 ? (p < at && at < bound) : (bound < at && at <= p)) bound = at;
    };
    if (axis == Axis::X)
        for (int at : kColumnLines) line(at);
    else
        for (int at : kRowLines) line(at);
    for (int k = 0; k < others.count; ++k) {
        const Runner& o = f.runners[others.slots[k]];
        const long long c = axis == Axis::X ? o.x : o.y;
        for (const Box& box : kBoxes) {
            // c - p within [lo, hi] exactly when p is within [c - hi, c - lo].
            const int lo = axis == Axis::X ? box.dxLo : box.dyLo;
            const int hi = axis == Axis::X ? box.dxHi : box.dyHi;
            line(c - hi);
            line(c - lo + 1);
        }
    }
    if (bound == LLONG_MAX || bound == LLONG_MIN) return INT_MAX;
    return static_cast<int>(step > 0 ? bound - 1 - p : p - bound);
}

// Below this many attempts left, looking for the cell costs more than it saves.
constexpr int kWorthACell = 8;

// Makes `attempts` attempts in one direction: every one that may differ from the one before in
// full, the repeats within a cell at once.
template <typename Attempt>
void walk(RaceField& f, int i, const Others& others, int attempts, Attempt attempt) {
    Runner& me = f.runners[i];
    while (attempts > 0) {
        const int x = me.x, y = me.y, lane = me.lane;
        attempt();
        --attempts;
        // A lane chosen or switched changes what the next attempt does; choosing may have drawn.
        if (me.lane != lane) continue;
        if (me.x == x && me.y == y) return;  // nothing moved: every attempt left does the same
        if (attempts < kWorthACell) continue;
        if (me.x != x) {
            const int step = me.x - x;
            const int more = std::min(attempts, movesLeftInCell(f, others, Axis::X, x, step));
            me.x += step * more;
            attempts -= more;
        } else {
            const int step = me.y - y;
            const int more = std::min(attempts, movesLeftInCell(f, others, Axis::Y, y, step));
            shiftY(me, step * more);
            attempts -= more;
        }
    }
}

}  // namespace

void attemptDown(RaceField& f, int i) {
    down(f, i, allOthers(i));
}

void attemptUp(RaceField& f, int i) {
    up(f, i, allOthers(i));
}

void attemptRight(RaceField& f, int i, Random& r) {
    right(f, i, r, allOthers(i));
}

void attemptLeft(RaceField& f, int i) {
    left(f, i, allOthers(i));
}

void moveByVelocity(RaceField& f, int i, Random& r) {
    const int sy = wholePart(f.runners[i].vy);
    const int sx = wholePart(f.runners[i].vx);
    const Others near = othersWithin(f, i, std::abs(sx) + std::abs(sy));
    walk(f, i, near, sy, [&] { down(f, i, near); });
    walk(f, i, near, -sy, [&] { up(f, i, near); });
    walk(f, i, near, sx, [&] { right(f, i, r, near); });
    walk(f, i, near, -sx, [&] { left(f, i, near); });
}

// --- The step ---------------------------------------------------------------------------------

void crowdingPass(RaceField& f) {
    for (int i = 0; i < kRunnerCount; ++i) {
        const Runner& me = f.runners[i];
        double sum = 0;
        int count = 0;
        for (int j = 0; j < kRunnerCount; ++j) {
            if (j == i) continue;
            const Runner& o = f.runners[j];
            if (o.segment == 4 && me.x - 32 <= o.x && o.x <= me.x + 64 && me.y - 70 <= o.y &&
                o.y <= me.y + 70) {
                sum += o.spurt;
                ++count;
            }
        }
        f.runners[i].crowd = sum / (1 + count);
    }
}

namespace {

// Without thrust on an axis the speed drifts back towards 0 by a whole 1 to 5; with thrust it is
// held to the top speed.
void settle(double& v, double thrust, double topSpeed, Random& r) {
    if (thrust == 0) {
        if (v > 0) {
            v -= 1 + wholePart(r.next() * 5);
            if (v < 0) v = 0;
        } else {
            v += 1 + wholePart(r.next() * 5);
            if (v > 0) v = 0;
        }
    } else if (v > 0) {
        v = std::min(v, topSpeed);
    } else {
        v = std::max(v, -topSpeed);
    }
}

}  // namespace

void moveRunner(RaceField& f, int i, Random& r) {
    Runner& me = f.runners[i];
    if (me.heading == Heading::SpurtRight) me.heading = Heading::Right;

    switch (me.segment) {
        case 0:
            if (me.x > kTurnUpAfterColumn) {
                me.heading = Heading::Up;
                me.segment = 1;
            }
            break;
        case 1:
            if (me.y < kTurnLeftAboveRow) {
                me.heading = Heading::Left;
                me.segment = 2;
            }
            break;
        case 2:
            if (me.x < kTurnDownBeforeColumn) {
                me.heading = Heading::Down;
                me.segment = 3;
            }
            break;
        case 3:
            if (me.y > kTurnRightBelowRow) {
                me.heading = Heading::Right;
                me.segment = 4;
            }
            break;
        default:
            break;
    }

    const double a = me.acceleration;
    double tx = 0, ty = 0;
    switch (me.heading) {
        case Heading::Left:
            tx = -a;
            break;
        case Heading::Right:
            tx = a;
            break;
        case Heading::Up:
            ty = -a;
            break;
        case Heading::Down:
        case Heading::SpurtRight:  // reset to Right above, never seen here
            ty = a;
            break;
    }
    me.vx += tx;
    me.vy += ty;
    settle(me.vx, tx, me.topSpeed, r);
    settle(me.vy, ty, me.topSpeed, r);

    if (me.segment == 4) {
        const double r1 = r.next();
        if (me.crowd > 0 && me.crowd < me.spurt + r1 / 2 && me.stamina > 1) {
            const double r2 = r.next();
            me.vx += r2 * me.spurt * 5;  // after the clamp: the next step takes it back
            me.stamina -= 1;
            me.heading = Heading::SpurtRight;
        }
    }

    moveByVelocity(f, i, r);
    me.frame = 1 - me.frame;
}

void chooseLeader(RaceField& f) {
    int lead = 0;
    for (int j = 1; j < kRunnerCount; ++j) {
        const Runner& c = f.runners[j];
        const Runner& l = f.runners[lead];
        if (c.segment > l.segment) {
            lead = j;
        } else if (c.segment == l.segment) {
            bool ahead = false;
            switch (c.segment) {
                case 1:
                    ahead = c.y < l.y;
                    break;
                case 2:
                    ahead = c.x < l.x;
                    break;
                case 3:
                    ahead = c.y > l.y;
                    break;
                default:
                    ahead = c.x > l.x;
                    break;
            }
            if (ahead) lead = j;
        }
    }
    f.leader = lead;
}

void applyFinalStretch(RaceField& f) {
    // Slots by y, largest first; equal y keeps slot order.
    std::array<int, kRunnerCount> order{};
    int size = 0;
    for (int s = 0; s < kRunnerCount; ++s) {
        int at = 0;
        while (at < size && !(f.runners[order[at]].y < f.runners[s].y)) ++at;
        for (int p = size; p > at; --p) order[p] = order[p - 1];
        order[at] = s;
        ++size;
    }
    for (int p = 0; p < kRunnerCount; ++p) {
        Runner& r = f.runners[order[p]];
        if (r.segment == 4) {
            r.stamina *= 0.5;
            r.topSpeed *= 0.9;
        } else {
            r.stamina *= 0.5 + 0.1 * (p + 1);
            if (p > 2) {
                r.topSpeed *= 1 + 0.1 * (p - 2);
                r.acceleration += (p - 2) / 5.0;
            }
        }
    }
}

namespace {

void addCue(StepResult& out, Cue cue) {
    out.cues[out.cueCount++] = cue;
}

}  // namespace

void moveCamera(const GameState& g, RaceField& f, StepResult& out) {
    const int xL = f.runners[f.leader].x;
    const int yL = f.runners[f.leader].y;
    if (f.cameraStage == 0 && xL > 500) {
        f.viewLeft = -401;
        f.viewTop = -302;
        f.cameraStage = 1;
    }
    if (f.cameraStage == 1 && yL < 300) {
        f.viewLeft = -401;
        f.viewTop = 0;
        f.cameraStage = 2;
    }
    if (f.cameraStage == 2 && xL < 400) {
        f.viewLeft = -201;
        f.viewTop = 0;
        f.cameraStage = 3;
    }
    if (f.cameraStage == 3 && xL < 200) {
        f.viewLeft = 0;
        f.viewTop = 0;
        f.cameraStage = 4;
        addCue(out, Cue::People2);
    }
    if (f.cameraStage == 4 && yL > 300) {
        f.viewLeft = 0;
        f.viewTop = -302;
        f.cameraStage = 5;
        addCue(out, Cue::People3);
    }
    if (f.cameraStage == 5 && xL > 200) {
        f.viewTop = -302;
        f.cameraStage = g.courseVariant == 1 ? 6 : 7;
        applyFinalStretch(f);
    }
    if (f.cameraStage == 6 && xL > 300) {
        if (xL < 700) {
            f.viewLeft = 300 - xL;
        } else {
            f.viewLeft = -401;
            f.cameraStage = 8;
        }
    }
    if (f.cameraStage == 7) {
        f.viewLeft = -201;
        f.cameraStage = 8;
    }
}

void markFinishers(const GameState& g, RaceField& f) {
    const int line = finishColumn(g);
    std::array<bool, kRunnerCount> placedBefore{};
    for (int i = 0; i < kRunnerCount; ++i) {
        Runner& r = f.runners[i];
        r.finishMark = 0;
        placedBefore[i] = r.placing > 0;
        if (placedBefore[i]) {
            r.finishMark = kPlacedMark;
        } else if (r.segment == 4 && r.x > line) {
            r.finishMark = r.x;
            ++f.finishedCount;
        }
    }
    for (int i = 0; i < kRunnerCount; ++i) {
        Runner& me = f.runners[i];
        if (!(me.finishMark > 0 && me.placing == 0)) continue;
        int behind = 0;
        for (int j = 0; j < kRunnerCount; ++j) {
            // A runner placed in an earlier step is ahead of everybody crossing now, even of one
            // that has run past column kPlacedMark.
            if (j == i || placedBefore[j]) continue;
            const Runner& o = f.runners[j];
            // Equal x and equal y: the lower slot takes the better place, so no place is shared.
            if (o.finishMark < me.finishMark ||
                (o.finishMark == me.finishMark && (o.y > me.y || (o.y == me.y && j > i))))
                ++behind;
        }
        me.placing = kRunnerCount - behind;
    }
}

void applyEndOfRaceLimit(RaceField& f) {
    if (f.firstCrossStep == 0 && f.finishedCount > 0) f.firstCrossStep = f.stepCount;
    const bool due =
        f.stepCount >= kRaceStepLimit ||
        (f.firstCrossStep > 0 && f.stepCount >= f.firstCrossStep + kStepsAfterFirstCross);
    if (!due || f.finishedCount >= kRunnerCount) return;
    // The runners still out take the remaining places: further round the course first, equal
    // segments in slot order.
    std::array<int, kRunnerCount> out{};
    int count = 0;
    for (int i = 0; i < kRunnerCount; ++i)
        if (f.runners[i].placing == 0) out[count++] = i;
    std::stable_sort(out.begin(), out.begin() + count,
                     [&](int a, int b) { return f.runners[a].segment > f.runners[b].segment; });
    for (int k = 0; k < count; ++k) f.runners[out[k]].placing = ++f.finishedCount;
    f.endedByLimit = true;
}

bool cannotReachLine(const RaceField& f, int i) {
    const Runner& r = f.runners[static_cast<std::size_t>(i)];
    if (r.placing != 0 || r.vx != 0 || r.vy != 0) return false;
    // The final stretch, the one thing that adds acceleration, comes as the camera leaves stage 5.
    const bool noThrust = r.topSpeed == 0 || (r.acceleration == 0 && f.cameraStage >= 6);
    // A runner below the last turn takes it in its next step without moving. On the final
    // straight stamina only ever shrinks.
    const bool onFinalStraight = r.segment == 4 || (r.segment == 3 && r.y > kTurnRightBelowRow);
    const bool noSpurt = !onFinalStraight || r.spurt <= 0 || r.stamina <= 1;
    return noThrust && noSpurt;
}

bool waitsOnlyOnStuckRunners(const RaceField& f) {
    if (f.finishedCount >= kRunnerCount) return false;
    for (int i = 0; i < kRunnerCount; ++i)
        if (f.runners[static_cast<std::size_t>(i)].placing == 0 && !cannotReachLine(f, i))
            return false;
    return true;
}

StepResult raceStep(const GameState& g, RaceField& f, Random& r) {
    StepResult out;
    ++f.stepCount;
    // Phase 1, clearing the drawing layer, is the window's: it redraws the whole scene.
    // Phase 2: the crowd of every runner, from the positions at the start of the step.
    crowdingPass(f);
    // Phase 3: every runner moves, slot by slot (the window draws them from the field).
    for (int i = 0; i < kRunnerCount; ++i) moveRunner(f, i, r);
    // Phase 4: the leader.
    chooseLeader(f);
    // Phase 5: the camera, with the final-stretch adjustment when it leaves stage 5.
    moveCamera(g, f, out);
    // Phases 6 to 8, the finish post, the demo's credit line and showing the frame, are the
    // window's, from the field as this step leaves it.
    // Phase 9: the race ends once all six had crossed by the step before.
    if (f.finishedCount >= kRunnerCount) {
        out.ended = true;
        return out;
    }
    // Phase 10: this step's finishers and their places, then the end-of-race limit.
    markFinishers(g, f);
    applyEndOfRaceLimit(f);
    return out;
}

bool abilitiesInRange(const Abilities& a) {
    auto inRange = [](double v, double lo) { return v >= lo && v <= kMaxAbility; };
    return inRange(a.topSpeed, 0) && inRange(a.stamina, 0) &&
           inRange(a.acceleration, -kMaxAbility) && inRange(a.spurt, -kMaxAbility);
}

// --- Demo credits -----------------------------------------------------------------------------

const CreditLine* demoCredit(int cameraStage) {
    static const CreditLine kLines[] = {
        {20, 50, "プログラム ペコリナチーム"},       // stage 1
        {0, 38, "ちいさな足で　かけぬけて"},         // 2
        {0, 20, "しっぽをたてて　風を切る"},         // 3
        {0, 1, " ゴールのむこうで　だれが待つ"},     // 4
        {20, 1, " きょうもみんなで　チュウと鳴く"},  // 5
        {20, 22, "ペコリナ　制作　ペコリナチーム"},  // 6
    };
    if (cameraStage < 1 || cameraStage > 6) return nullptr;
    return &kLines[cameraStage - 1];
}

}  // namespace pekorina
