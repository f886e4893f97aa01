#pragma once
// The career of the mouse: the weekly cycle with its race calendar, training and the condition,
// the settling of a race's results, and retirement. No windows here: the career windows show what
// these return and forward the player's clicks to them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "race/RaceField.h"
#include "state/GameState.h"
#include "state/ranks.h"

namespace pekorina {

constexpr int kCareerWeeks = 48;

// --- The week ---------------------------------------------------------------------------------

// Everything the week window shows for one week.
struct WeekView {
    std::string nameCaption;    // Label2: the name followed by "のランク"
    std::string days;           // lblDAYS: " 1月  1週です"
    std::string race;           // lblKY: the race of the week, or that there is none
    bool raceHeld = false;      // comRACE enabled
    std::string rankLetter;     // lblLANK
    int animationInterval = 0;  // timANIME, ms
    std::string mood;           // lblMES
};

// The week of the current `week`; also sets raceDistance (kNoRaceThisWeek when there is no race).
WeekView weekView(GameState& g);

// How a date is written: the week window's sentence, or plain as a list of races shows it.
enum class DateForm { Sentence, Plain };
// " 1月  1週です" for week 0; plain, "1月  1週".
std::string dateLine(int week, DateForm form = DateForm::Sentence);

struct WeekRace {
    std::optional<std::int16_t> distance;  // 0 short, 1 middle, 2 long; none without a race
    std::string caption;
};
WeekRace raceOfWeek(int week, int rank, int wins, double races);

// One full-width letter of "ＤＣＢＡＳ"; empty outside 0..4.
std::string rankLetter(int rank);
// The running mouse runs faster the fitter it is, never faster than one display frame.
inline constexpr int kMinAnimationInterval = 16;
int animationInterval(int condition);
std::string moodText(int condition, int trend);

// What the window has to do once the week is over.
enum class WeekEnd {
    NoCareer,  // nothing was changed: the caller resets the game
    NextWeek,  // show the week now current
    Retire,    // the last week is over
};
struct WeekEndResult {
    WeekEnd next = WeekEnd::NoCareer;
    bool restartMusic = false;  // musicTrack has been set to Track::Normal; the caller plays it
};
// Ends the week: clears resumeMusic (asking for the "normal" track when it was set) and advances
// `week`. Without a career in progress it changes nothing.
WeekEndResult advanceWeek(GameState& g);

// --- Training and condition -------------------------------------------------------------------

// Indexes of the training options, as the week window's option buttons are numbered.
enum Training : int { kStrongTraining = 0, kNormalTraining = 1, kLightTraining = 2, kRest = 3 };
// The options as the week window lists them, in the order of their numbers.
struct TrainingOption {
    Training training;
    const char* caption;
};
inline constexpr std::array<TrainingOption, 4> kTrainingOptions = {{
    {kStrongTraining, "強めの調教"},
    {kNormalTraining, "普通の調教"},
    {kLightTraining, "軽めの調教"},
    {kRest, "休養"},
}};
// What the week window reports when no option is checked; the rules count it as strong training.
constexpr int kNoTrainingChosen = -1;

// Light training: half the normal gain, as its condition step is half the normal step.
constexpr double kLightStaminaGain = 0.25;

int trainingStep(int option);
double staminaGain(int option);

// condition += conditionTrend × step, turning at 100 (falling) and at 0 (rising).
void stepCondition(GameState& g, int step);
// One training week. An option outside 1..3 counts as strong training, as the window reads the
// options 1, 2, 3 in turn and falls back to the first. Ending the week is the caller's.
void train(GameState& g, int option);

// --- Results and growth -----------------------------------------------------------------------

// A slot's colours, 0xRRGGBB; the same in the newspaper and the results.
std::uint32_t slotBackground(int slot);
std::uint32_t slotTextColour(int slot);

struct ResultRow {
    int slot = -1;  // the runner that took this place; -1 when no runner has it
    std::string name;
    std::uint32_t background = 0;
    std::uint32_t text = 0;

    bool operator==(const ResultRow&) const = default;
};
using ResultRows = std::array<ResultRow, kRunnerCount>;

// The rows of the results, first place first, from the runners' placings.
ResultRows resultRows(const RaceField& f);

// Settles a finished race for the career: resumeMusic, the counters, promotion and growth by the
// condition the mouse raced in, and the race's condition step. A private race (rank −1) runs the
// same steps on the idle record, which the reset that follows discards.
ResultRows settleResults(GameState& g, const RaceField& f);

// --- Retirement -------------------------------------------------------------------------------

struct RetirementView {
    std::string races;     // lblRACE: " 20戦"
    std::string wins;      // lblWIN: " 5勝"
    std::string farewell;  // lblMES
};
RetirementView retirementView(const GameState& g);

// The farewell line for a number of wins; a number no career reaches keeps the window's own line.
std::string farewellLine(int wins);

}  // namespace pekorina
