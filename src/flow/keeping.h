#pragma once
// The moments the Flow tells whoever keeps the career: after every act that changes it, so that
// quitting at any time loses at most the act in progress.

namespace pekorina {

class Flow;

enum class KeepMoment {
    Named,      // the foal is named: a new career, at week 0
    Trained,    // a training week is over; the next week is on show
    Raced,      // a career race is over: its results are on show, the week not yet ended
    Retired,    // the last week is over: the mouse retires, the retirement window is on show
    Finished,   // the retirement window is done with: nothing of the career is left to take up
    KeptAsDam,  // the retired mouse was written as the home-made dam
    GivenUp,    // the player said goodbye to the career in progress
};

class CareerKeeper {
  public:
    virtual ~CareerKeeper() = default;
    // Reads what it keeps from the Flow (its records, phase, generator, the race at START).
    virtual void keep(const Flow& flow, KeepMoment moment) = 0;
};

}  // namespace pekorina
