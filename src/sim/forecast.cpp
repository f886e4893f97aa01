// forecast: the newspaper's marks and running styles for a set-up.

#include <cstdio>

#include "race/race.h"
#include "sim/commands.h"

namespace pekorina::sim {

// Declared by hand, as sim/commands.h does not list it; a change to the parameters of the
// definition must be repeated here or the link fails.
bool loadSetup(const std::string& path, RaceSetup& setup);

int runForecast(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: pekorina-sim forecast SETUP\n");
        return kExitBadInput;
    }
    RaceSetup setup;
    if (!loadSetup(args[0], setup)) return kExitBadInput;
    GameState g;
    RaceField f;
    applySetup(setup, g, f);
    // makeForecast sees only the field, so applySetup must have filled it first.
    const Forecast fc = makeForecast(f);
    for (int s = 0; s < kRunnerCount; ++s) {
        std::printf("slot %d", s);
        for (Mark m : fc.marks[s]) std::printf(" %s", m == Mark::None ? "-" : markText(m));
        std::printf(" %s\n", styleText(fc.leadsFromFront[s]));
    }
    return kExitOk;
}

}  // namespace pekorina::sim
