#pragma once
// What the newspaper and the race window show of the Flow and the acts they report to it: the
// race on show is the game's own, or a replay's.

#include "race/RaceField.h"
#include "race/race.h"
#include "state/GameState.h"

namespace pekorina {

class RaceActs {
  public:
    virtual const Forecast& forecast() const = 0;
    virtual const GameState& raceState() const = 0;
    virtual const RaceField& raceField() const = 0;
    virtual bool raceRunning() const = 0;
    virtual bool waitingOnStuckRunners() const = 0;

    virtual bool dismissNewspaper() = 0;
    virtual bool pressStart() = 0;
    virtual bool tick() = 0;
    virtual bool skipToFinish() = 0;

  protected:
    ~RaceActs() = default;
};

}  // namespace pekorina
