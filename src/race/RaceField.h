#pragma once
// The six runners of a race and the race-wide values. One field lives for the whole run and is
// overwritten by each new race; what the start does not reset carries over.

#include <array>
#include <cstdint>
#include <string>

#include "state/abilities.h"

namespace pekorina {

// Which way a runner faces; SpurtRight is the spurt pose, held for one step. The number picks
// the runner's pair of columns on the sprite sheet and is what a trace prints.
enum class Heading : int { Left = 0, Right = 1, Up = 2, Down = 3, SpurtRight = 4 };

constexpr int headingNumber(Heading h) {
    return static_cast<int>(h);
}

// A runner's finishMark in every step after the one it crossed in.
constexpr double kPlacedMark = 9999;

struct Runner {
    std::string name;
    double topSpeed = 0;      // largest speed either velocity component keeps, px per step
    double stamina = 0;       // spurt budget: a spurt needs more than 1 and uses up 1
    double acceleration = 0;  // added along the heading every step
    double spurt = 0;         // spurt strength; also what it adds to its neighbours' crowd
    int x = 0;                // sprite's left column on the course picture
    std::int16_t y = 0;       // sprite's top row, 1..569
    double vx = 0;
    double vy = 0;
    Heading heading = Heading::Left;
    int frame = 0;    // animation frame, flipped every step, never reset
    int segment = 0;  // 0 first bottom pass, 1 right, 2 top, 3 left, 4 final straight
    int lane = 0;     // 0 not chosen, 1 pass below, 2 pass above
    double crowd = 0;
    double finishMark = 0;  // 0 running, x in the crossing step, kPlacedMark once placed
    int placing = 0;        // 0 running, then 1..6

    bool operator==(const Runner&) const = default;
};

constexpr int kRunnerCount = 6;

// The values a race starts from: the four abilities (the final stretch scales them and spurts use
// up stamina, so a replayed race must start from fresh copies) and the animation frame.
inline void copyStartingValues(const Runner& from, Runner& to) {
    setAbilities(to, abilitiesOf(from));
    to.frame = from.frame;
}

struct RaceField {
    std::array<Runner, kRunnerCount> runners;
    int leader = 0;
    int cameraStage = 0;  // 0..8
    int finishedCount = 0;
    // Steps since START (the n-th raceStep is step n) and the step in which the first runner
    // crossed (0 while nobody has): the end-of-race limit counts from them.
    int stepCount = 0;
    int firstCrossStep = 0;
    // The limit placed the runners still out on the course.
    bool endedByLimit = false;
    // The camera: left and top offset of the course picture inside the viewport.
    int viewLeft = 0;
    int viewTop = 0;

    bool operator==(const RaceField&) const = default;
};

}  // namespace pekorina
