#pragma once
// The race rules: field make-up, the newspaper's forecast, the start, and the step that moves the
// runners, the camera and the finish. No windows here: the race window paints what these compute.
//
// Drawing model: the course layer is cleared at the start of every step, so after each call of
// raceStep (and after startRace) the window redraws the whole scene from the field alone:
//   1. the plain course picture, offset by (field.viewLeft, field.viewTop) in the viewport;
//   2. every runner in slot order 0..5 at (x, y), sprite cell column spriteColumn(runner), row =
//      slot, mask from row 6 (a higher slot covers a lower one);
//   3. the finish post at (goalColumn(g), kGoalRow) when goalShown(field);
//   4. in the demo, demoCredit(field.cameraStage) when it is not null.
// Positions far outside the course picture simply draw nothing.

#include <array>
#include <string>

#include "race/RaceField.h"
#include "state/GameState.h"
#include "state/random.h"
#include "state/ranks.h"
#include "state/sounds.h"

namespace pekorina {

// --- Field make-up ----------------------------------------------------------------------------

// Fills the six slots for a career race or the demo, sets courseVariant and playerSlot. Draws one
// number per slot, then one for playerSlot. Opening the newspaper is the caller's.
void makeField(GameState& g, RaceField& f, Random& r);

// --- Forecast ---------------------------------------------------------------------------------

enum class Mark { None, Circle, Triangle, Cross };

struct Forecast {
    std::array<std::array<Mark, 4>, kRunnerCount> marks{};  // [slot][forecaster]
    std::array<bool, kRunnerCount> leadsFromFront{};        // true "先行", false "差し"
};

// Score of a runner for forecaster k (0..3).
double forecastScore(const Runner& runner, int k);
// Slots best first for forecaster k; equal scores keep slot order.
std::array<int, kRunnerCount> forecastOrder(const RaceField& f, int k);
Forecast makeForecast(const RaceField& f);
// "○", "△", "×" or "" for Mark::None.
const char* markText(Mark m);
// "先行" or "差し".
const char* styleText(bool leadsFromFront);

// --- The course -------------------------------------------------------------------------------

// A runner's cell on the sprite sheet, and its size on the course.
constexpr int kSpriteSize = 32;

// The course picture as the rules see it, in sprite positions: (x, y) is the top left pixel of a
// runner's cell, x growing to the right and y downwards.
namespace course {

// The edges. A runner at the leftmost column or the top or bottom row may not move further out;
// one whose cell reaches the right edge (x + kSpriteSize >= kRightEdge) may not move right until
// the camera's last stage.
constexpr int kLeftmostColumn = 1;
constexpr int kTopRow = 1;
constexpr int kBottomRow = 569;
constexpr int kRightEdge = 801;

// The infield, which no runner may enter: the band of rows strictly between kInfieldTop and
// kInfieldBottom, from the left up to column kInfieldRight, and (by the cell's right side) from
// column kInfieldLeft to the right.
constexpr int kInfieldTop = 168;
constexpr int kInfieldBottom = 400;
// A runner moving right meets the infield one row higher: from row 399 it may still move right
// along the infield's bottom edge, where the other three directions already meet the band.
constexpr int kInfieldBottomMovingRight = 399;
constexpr int kInfieldLeft = 201;
constexpr int kInfieldRight = 600;

// The corner below and left of the infield (x <= kCornerLastColumn, y >= kCornerFirstRow): nobody
// climbs back up from there.
constexpr int kCornerLastColumn = 200;
constexpr int kCornerFirstRow = 200;

// The turns, one per segment: up once x > kTurnUpAfterColumn, left once y < kTurnLeftAboveRow,
// down once x < kTurnDownBeforeColumn, right onto the final straight once y > kTurnRightBelowRow.
constexpr int kTurnUpAfterColumn = 580;
constexpr int kTurnLeftAboveRow = 170;
constexpr int kTurnDownBeforeColumn = 170;
constexpr int kTurnRightBelowRow = 380;

// Passing on the final straight, from column kPassFromColumn on (left of it a refused right move
// sidesteps down). The lane is below up to row kLaneBelowLastRow, above from kLaneAboveFirstRow,
// drawn between; passing never climbs above row kPassTopRow.
constexpr int kPassFromColumn = 200;
constexpr int kLaneBelowLastRow = 449;
constexpr int kLaneAboveFirstRow = 551;
constexpr int kPassTopRow = 400;

// The finish: a runner on the final straight has crossed once x > kFinishColumn. The post stands
// at kGoalColumn. Course variant 1 moves both kVariantShift columns to the right.
constexpr int kFinishColumn = 525;
constexpr int kGoalColumn = 541;
constexpr int kVariantShift = 220;

}  // namespace course

// --- Start ------------------------------------------------------------------------------------

// The demo race: the rank A field over the long distance.
inline constexpr int kDemoRank = kRankA;
inline constexpr std::int16_t kDemoDistance = 2;

// Lines the field up for g.raceDistance (0..2): positions, headings, segments, motion cleared,
// leader and finishedCount 0, camera stage and view. Returns the fanfare to play.
Cue startRace(const GameState& g, RaceField& f);

// --- The step ---------------------------------------------------------------------------------

// What a blocking test answers about a one-pixel move.
enum class Blocking {
    Free,         // the move may be made
    Blocked,      // another runner or the edge of the course is in the way
    InfieldBand,  // level with the infield: the move is refused, but a sidestep may go there
};

Blocking checkLeft(const RaceField& f, int i);
Blocking checkRight(const RaceField& f, int i);
Blocking checkUp(const RaceField& f, int i);
Blocking checkDown(const RaceField& f, int i);

// Int of the game's arithmetic: the whole part towards minus infinity.
int wholePart(double v);

// One-pixel attempts with their sidesteps (the right attempt may choose a lane, hence the draw).
void attemptDown(RaceField& f, int i);
void attemptUp(RaceField& f, int i);
void attemptRight(RaceField& f, int i, Random& r);
void attemptLeft(RaceField& f, int i);
// Every attempt of runner i for its current velocity: vertical first, then horizontal.
void moveByVelocity(RaceField& f, int i, Random& r);

// Phase 2: crowd of every runner from the positions at the start of the step.
void crowdingPass(RaceField& f);
// Phase 3 for one runner: pose end, corner, thrust, settle, spurt, movement, frame flip.
void moveRunner(RaceField& f, int i, Random& r);
// Phase 4.
void chooseLeader(RaceField& f);
// Once per race, when stage 5 is left: scales the runners by their order of y.
void applyFinalStretch(RaceField& f);
// Phase 10: finishMark of every runner, places for those crossing in this step.
void markFinishers(const GameState& g, RaceField& f);

// A race with a runner that cannot finish (a hand-made registration file can carry top speed 0)
// must still end: kStepsAfterFirstCross steps after the first runner crossed, or at step
// kRaceStepLimit if nobody has, the runners still out are placed and the next step ends the race.
// No race of bred mice comes near either limit. Other copies of the game trace races with the same
// rule, so it stays exactly this.
constexpr int kStepsAfterFirstCross = 600;
constexpr int kRaceStepLimit = 3000;
// Phase 10, after the places: applies the limit when it is due.
void applyEndOfRaceLimit(RaceField& f);

// No race runs longer: the limit places everybody by step kRaceStepLimit and the next step ends
// it. Every loop that runs a race stops here as well, whatever the field holds, so a field from
// outside the game can never keep one going.
constexpr int kMostRaceSteps = kRaceStepLimit + 100;
inline bool raceOverran(const RaceField& f) {
    return f.stepCount < 0 || f.stepCount >= kMostRaceSteps;
}

// The largest ability a registration file can carry: ten times it is a 16-bit whole number. Top
// speed and stamina only grow from 0; a conception can take acceleration and spurt below 0.
constexpr double kMaxAbility = 3276.7;
bool abilitiesInRange(const Abilities& a);

// Runner i is still out and its own steps can never carry it on: it stands still, no thrust can
// move it (top speed 0 holds both velocities at 0; so does no acceleration once the final
// stretch, the only thing that adds to it, is behind) and no spurt can push it (it is off the
// final straight, or has no spurt or no stamina left for one).
bool cannotReachLine(const RaceField& f, int i);
// Somebody is still out and nobody still out can reach the line: only the end-of-race limit
// ends the race now.
bool waitsOnlyOnStuckRunners(const RaceField& f);

struct StepResult {
    // Crowd cues the camera started in this step, in order (each replaces the one before).
    std::array<Cue, 2> cues{};
    int cueCount = 0;
    // Phase 9 fired: every runner had crossed by the previous step. The window shows the results
    // (or ends the demo); nothing of the step after phase 9 has been run.
    bool ended = false;
};

// Phase 5: the camera rules in order for this step's leader (several may fire); leaving stage 5
// applies the final-stretch adjustment. Cues started are added to out.
void moveCamera(const GameState& g, RaceField& f, StepResult& out);

// One tick of the race clock: phases 2 to 10 (drawing is the window's, from the field).
StepResult raceStep(const GameState& g, RaceField& f, Random& r);

// --- What the window draws -------------------------------------------------------------------

constexpr int kGoalRow = 325;
constexpr int kGoalWidth = 31;
constexpr int kGoalHeight = 74;

// Column of the sprite sheet for the runner's heading and frame.
inline int spriteColumn(const Runner& runner) {
    return 2 * headingNumber(runner.heading) + runner.frame;
}
inline bool goalShown(const RaceField& f) {
    return f.cameraStage >= 6;
}
inline int goalColumn(const GameState& g) {
    return course::kGoalColumn + course::kVariantShift * g.courseVariant;
}
inline int finishColumn(const GameState& g) {
    return course::kFinishColumn + course::kVariantShift * g.courseVariant;
}

// A demo credit line: emptyLines blank lines from the top of the course, then text at tab column
// tabColumn (1 = the left edge, a column being the font's average character width).
struct CreditLine {
    int emptyLines;
    int tabColumn;
    const char* text;
};
// The line of a camera stage, or nullptr for stages that print nothing.
const CreditLine* demoCredit(int cameraStage);

// --- Set-up files of the race tracer ----------------------------------------------------------

struct RaceSetup {
    int distance = 0;
    int variant = 0;
    int demo = 0;
    std::array<Runner, kRunnerCount> runners{};  // name and abilities; frame from "frame" lines
};

// Lines "distance D", "variant V", "demo M", six "runner SLOT TS ST AC SP [NAME]", optional
// "frame SLOT F"; blank lines skipped. False with a one-line reason when malformed.
bool parseRaceSetup(const std::string& text, RaceSetup& out, std::string& error);
// Puts a set-up into the records as the make-up would have left them.
void applySetup(const RaceSetup& setup, GameState& g, RaceField& f);

}  // namespace pekorina
