#include "flow/resumable.h"

#include <cmath>

#include "breeding/breeding.h"
#include "career/career.h"
#include "files/homeMadeDam.h"
#include "files/registration.h"
#include "race/race.h"
#include "state/tables.h"
#include "state/text.h"

namespace pekorina {

namespace {

constexpr bool within(long long v, long long lo, long long hi) {
    return v >= lo && v <= hi;
}

// The weeks a career can be kept at in each phase: the results of a week's race, the week on
// show, and the retirement after the last week.
bool weekFits(int week, Phase phase) {
    switch (phase) {
        case Phase::Week:
        case Phase::Results:
            return within(week, 0, kCareerWeeks - 1);
        case Phase::Retirement:
            return week == kCareerWeeks;
        default:
            return false;
    }
}

}  // namespace

bool isPedigreeCode(const std::string& code) {
    std::string read;
    return parseHomeMadeDam(code, read).ok() && read == code;
}

std::string careerRecordsDamage(const GameState& g, const RaceField& f, Phase phase) {
    if (phase != Phase::Week && phase != Phase::Results && phase != Phase::Retirement)
        return "not a phase a career is kept in";
    if (!weekFits(g.week, phase)) return "week " + std::to_string(g.week) + " out of range";
    const std::size_t letters = charCount(g.mouseName);
    if (letters == 0 || letters > static_cast<std::size_t>(kMaxNameLength) ||
        !isRegistrableName(g.mouseName))
        return "not a name the game gives";
    if (g.pedigreeCode.size() != 3 * kPedigreeGroups || !isPedigreeCode(g.pedigreeCode) ||
        !isPedigreeCode(g.damCode))
        return "not a pedigree the game makes";
    if (!within(g.sirePage, 0, kSirePages - 1) || !within(g.chosenSire, 0, kSireCount - 1))
        return "not a sire of the catalogue";
    if (!abilitiesInRange(abilitiesOf(g))) return "abilities out of range";
    if (!within(g.rank, 0, kRankS)) return "rank out of range";
    if (!within(g.condition, 0, 100) || (g.conditionTrend != 1 && g.conditionTrend != -1))
        return "condition out of range";
    if (!(g.races >= 0 && g.races <= kCareerWeeks && g.races == std::floor(g.races)) ||
        !within(g.wins, 0, static_cast<long long>(g.races)))
        return "record out of range";
    if (!within(g.resumeMusic, 0, 1) ||
        !within(static_cast<int>(g.musicTrack), 0, static_cast<int>(Track::Last)))
        return "music out of range";
    if (!within(g.raceDistance, 0, kNoRaceThisWeek) || !within(g.courseVariant, 0, 1) ||
        !within(g.playerSlot, 0, kRunnerCount - 1))
        return "race set-up out of range";
    // The field as the last race left it: only the animation frame carries into the next race,
    // as the make-up and START set the rest afresh.
    for (const Runner& r : f.runners)
        if (!within(r.frame, 0, 1)) return "race field out of range";
    return {};
}

}  // namespace pekorina
