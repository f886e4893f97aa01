// pekorina-sim: the game's rules without windows, for planning breedings and replaying races.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/commands.h"
#include "state/tables.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    const char* usage;
};

const Command kCommands[] = {
    {"breed", pekorina::sim::runBreed,
     "breed --sire ROW --dam CODE|random|FILE [RANDOMS] [--runs N]"},
    {"prv", pekorina::sim::runPrv, "prv FILE..."},
    {"trace", pekorina::sim::runTrace, "trace SETUP RANDOMS"},
    {"forecast", pekorina::sim::runForecast, "forecast SETUP"},
};

void usage() {
    std::fprintf(stderr, "usage:\n");
    for (const Command& c : kCommands) std::fprintf(stderr, "  pekorina-sim %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
        return 2;
    }
    pekorina::fillTables();
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(args);
    std::fprintf(stderr, "pekorina-sim: unknown command: %s\n", argv[1]);
    usage();
    return 2;
}
