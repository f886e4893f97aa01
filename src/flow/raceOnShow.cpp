// The race on show in the race window: the game's own race or a replay, its steps one tick at a
// time or all at once.

#include <optional>

#include "flow/flow.h"

namespace pekorina {

const GameState& Flow::raceState() const {
    return phase_ == Phase::Replay ? replayState_ : g_;
}

const RaceField& Flow::raceField() const {
    return phase_ == Phase::Replay ? replayField_ : f_;
}

bool Flow::raceRunning() const {
    return phase_ == Phase::Racing || phase_ == Phase::Demo || phase_ == Phase::Replay;
}

StepResult Flow::stepRaceOnShow() {
    if (phase_ == Phase::Replay) return raceStep(replayState_, replayField_, replayRandom_);
    return raceStep(g_, f_, random());
}

bool Flow::replayRace(const RaceStart& race, ReplayReturn back) {
    std::string notAtStart;
    if (!isRaceAtStart(race, notAtStart) || !replayRandom_.restoreState(race.randomState))
        return false;
    replayState_ = GameState{};
    applyRaceStart(race, replayState_, replayField_);
    replayBack_ = back;
    out().close(back.window);
    phase_ = Phase::Replay;
    // As at START, minus the fanfare: the crowd, and the music as it was.
    out().show(Win::RACE);
    out().playCue(Cue::People1);
    return true;
}

bool Flow::replayLastRace() {
    if (phase_ != Phase::Results) return false;
    return replayRace(raceStart_, {Phase::Results, Win::KEKA});
}

void Flow::endReplay() {
    // Nothing of the game moved: the crowd falls silent without the stop cue of a finished race.
    out().silenceCues();
    out().close(Win::RACE);
    phase_ = replayBack_.phase;
    if (phase_ == Phase::Idle) setMode(Mode::Idle);
    out().show(replayBack_.window);
}

bool Flow::replayBookRace(const RaceStart& race, Win back) {
    if (phase_ != Phase::Idle) return false;
    SeededRandom check(0, 0);
    std::string notAtStart;
    if (!check.restoreState(race.randomState) || !isRaceAtStart(race, notAtStart)) return false;
    // Nothing may start while the kept race runs: the menu is as in the demo, which ends by itself.
    setMode(Mode::Demo);
    return replayRace(race, {Phase::Idle, back});
}

void Flow::skipToFinish() {
    if (!raceRunning()) return;
    // A new cue ends the one before, so the last one started is what the whole run leaves sounding.
    std::optional<Cue> crowd;
    while (raceField().finishedCount < kRunnerCount && !raceOverran(raceField())) {
        const StepResult r = stepRaceOnShow();
        if (r.cueCount > 0) crowd = r.cues[static_cast<std::size_t>(r.cueCount - 1)];
    }
    if (crowd) out().playCue(*crowd);
    out().show(Win::RACE);
}

bool Flow::waitingOnStuckRunners() const {
    return raceRunning() && waitsOnlyOnStuckRunners(raceField());
}

}  // namespace pekorina
