// pekorina-sim: the game's rules without windows, for planning breedings, replaying races and
// playing whole careers from a script.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "pekorina/build_info.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/output.h"
#include "state/tables.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    const char* usage;
};

const Command kCommands[] = {
    {"breed", pekorina::sim::runBreed,
     "breed --sire ROW --dam CODE|random|FILE [RANDOMS] [--runs N] [--seed S] [--json]"},
    {"prv", pekorina::sim::runPrv, "prv FILE..."},
    {"trace", pekorina::sim::runTrace, "trace SETUP RANDOMS"},
    {"forecast", pekorina::sim::runForecast, "forecast SETUP"},
    {"race", pekorina::sim::runRace,
     "race [--distance 0|1|2] [--runs N] [--seed S] [--jobs J] [--json] FILE1 ... FILE6"},
    {"league", pekorina::sim::runLeague,
     "league [--rounds N] [--seed S] [--distance cycle|0|1|2] [--jobs J] [--json] "
     "[--db DB [--mice ID,...]] FILE..."},
    {"career", pekorina::sim::runCareer, "career [--save DB | --resume DB] SCRIPT RANDOMS"},
    {"book", pekorina::sim::runBook,
     "book [--db DB] list | show ID | export ID FILE | trace ID RACE [RANDOMS] | import FILE"},
    {"code", pekorina::sim::runCode, "code FILE | code --read CODE OUT"},
};

bool isHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// Asked for, the usage goes to standard output and the run succeeds.
int help(const Command* only) {
    std::printf("usage:\n");
    for (const Command& c : kCommands)
        if (!only || only == &c) std::printf("  pekorina-sim %s\n", c.usage);
    if (!only) std::printf("  pekorina-sim --version\n");
    return pekorina::sim::kExitOk;
}

int run(int argc, char** argv) {
    if (argc < 2) return pekorina::sim::refuse("no command given (pekorina-sim --help lists them)");
    if (isHelp(argv[1])) return help(nullptr);
    if (argv[1] == std::string_view("--version")) {
        std::printf("pekorina-sim %s\n", PEKORINA_VERSION);
        return pekorina::sim::kExitOk;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (argv[1] != std::string_view(c.name)) continue;
        for (const std::string& a : args)
            if (isHelp(a)) return help(&c);
        return c.run(args);
    }
    return pekorina::sim::refuse(std::string("unknown command: ") + argv[1] +
                                 " (pekorina-sim --help lists them)");
}

}  // namespace

int main(int argc, char** argv) {
    // The commands report every failure they expect; this is the last resort, so that nothing
    // ends the tool with an abort instead of a message and a status.
    int status = pekorina::sim::kExitOk;
    try {
        status = run(argc, argv);
    } catch (const std::exception& e) {
        status = pekorina::sim::refuse(e.what());
    } catch (...) {
        status = pekorina::sim::refuse("unexpected failure");
    }
    return pekorina::sim::finishOutput(status);
}
