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

// --- Start ------------------------------------------------------------------------------------

// Lines the field up for g.raceDistance (0..2): positions, headings, segments, motion cleared,
// leader and finishedCount 0, camera stage and view. Returns the fanfare to play.
Cue startRace(const GameState& g, RaceField& f);

// --- The step ---------------------------------------------------------------------------------

// Blocking answers.
constexpr int kFree = 0;
constexpr int kBlocked = 1;
constexpr int kInfieldBand = 2;

int checkLeft(const RaceField& f, int i);
int checkRight(const RaceField& f, int i);
int checkUp(const RaceField& f, int i);
int checkDown(const RaceField& f, int i);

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

constexpr int kSpriteSize = 32;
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
    return 541 + 220 * g.courseVariant;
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
