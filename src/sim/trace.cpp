// trace: replays one race from a set-up and a stream of random numbers, step by step.

#include <cstdio>
#include <string>

#include "race/race.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/output.h"

namespace pekorina::sim {

namespace {

// Puts the blank in front, so a row ends without a trailing one.
void putNumber(std::string& out, double v) {
    out.push_back(' ');
    appendShortest(out, v);
}

void putWhole(std::string& out, long long v) {
    out.push_back(' ');
    out += std::to_string(v);
}

// Writes one heading line and then one line per runner, in slot order. The runner lines carry no
// field names, so a reader depends on the order of the calls below.
void printBlock(int step, const RaceField& f) {
    std::string s = "step " + std::to_string(step) + " cam " + std::to_string(f.cameraStage) +
                    " view " + std::to_string(f.viewLeft) + " " + std::to_string(f.viewTop) +
                    " leader " + std::to_string(f.leader) + " finished " +
                    std::to_string(f.finishedCount) + "\n";
    for (int i = 0; i < kRunnerCount; ++i) {
        const Runner& r = f.runners[i];
        s += "r";
        putWhole(s, i);
        putWhole(s, r.x);
        putWhole(s, r.y);
        putWhole(s, headingNumber(r.heading));
        putWhole(s, r.segment);
        putWhole(s, r.lane);
        putWhole(s, r.frame);
        putNumber(s, r.vx);
        putNumber(s, r.vy);
        putNumber(s, r.topSpeed);
        putNumber(s, r.stamina);
        putNumber(s, r.acceleration);
        putNumber(s, r.crowd);
        putWhole(s, r.placing);
        s += "\n";
    }
    std::fputs(s.c_str(), stdout);
}

}  // namespace

// Shared with forecast: reads and checks a set-up file; prints the error and returns false.
bool loadSetup(const std::string& path, RaceSetup& setup) {
    std::string text, error;
    if (!readInput(path, "SETUP", text)) return false;
    if (!parseRaceSetup(text, setup, error)) {
        refuse(path + ": " + error);
        return false;
    }
    return true;
}

// Both inputs are read and checked in full before the first block is printed, so a bad file leaves
// no partial trace.
int runTrace(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: pekorina-sim trace SETUP RANDOMS\n");
        return kExitBadInput;
    }
    RaceSetup setup;
    if (!loadSetup(args[0], setup)) return kExitBadInput;
    std::string text, error;
    std::vector<double> numbers;
    if (!readInput(args[1], "RANDOMS", text, kMaxRandomsBytes)) return kExitBadInput;
    if (!parseRandomStream(text, numbers, error)) return refuse(args[1] + ": " + error);

    GameState g;
    RaceField f;
    applySetup(setup, g, f);
    // Declared outside the try block because the handler still asks it how many numbers were used.
    // The numbers are moved in, so the vector is not to be read afterwards.
    ReplayRandom random(std::move(numbers));
    startRace(g, f);
    try {
        return printRace(g, f, random) ? kExitOk : refuse(kRaceNeverEnds);
    } catch (const RandomExhausted&) {
        // Pushes out the blocks printed so far, so that they come before the message where both
        // outputs share one place.
        std::fflush(stdout);
        std::fprintf(stderr, "pekorina-sim: the random stream ran out after %zu numbers\n",
                     random.used());
        return kExitStreamUsedUp;
    }
}

// Prints the field as it stands as step 0, then one block after each step, so startRace has to
// come first. Returns true after the result line and false when the race overran. RandomExhausted
// passes through to the caller, with the blocks of the finished steps already printed.
bool printRace(GameState& g, RaceField& f, Random& random) {
    printBlock(0, f);
    // The end-of-race limit ends every race, at step kRaceStepLimit + 1 at the latest.
    for (int step = 1; !raceOverran(f); ++step) {
        const StepResult res = raceStep(g, f, random);
        printBlock(step, f);
        if (res.ended) {
            std::printf("result");
            // Lists the places by slot, not the slots by place: a first number of 3 means that
            // slot 0 came third.
            for (const Runner& r : f.runners) std::printf(" %d", r.placing);
            std::printf(" steps %d\n", step);
            return true;
        }
    }
    std::fflush(stdout);
    return false;
}

}  // namespace pekorina::sim
