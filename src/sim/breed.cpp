// pekorina-sim breed: replays one conception from a stream of numbers, or conceives many foals
// of one mating and sums up what the player can expect.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "breeding/breeding.h"
#include "files/homeMadeDam.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/options.h"
#include "sim/output.h"
#include "state/GameState.h"
#include "state/random.h"
#include "state/tables.h"

namespace pekorina::sim {

namespace {

constexpr long kDefaultRuns = 10000;
constexpr long kMaxRuns = 10'000'000;

struct Options {
    int sire = -1;
    std::string dam;  // 45 digits, "random" or a file path
    std::string randomsPath;
    long runs = kDefaultRuns;
    bool runsGiven = false;
};

int fail(const std::string& message) {
    return refuse("breed: " + message);
}

// A dam code as the player may type it: fifteen groups, each a row of the ancestor table.
bool isDamCode(const std::string& code) {
    if (code.size() != 3 * kPedigreeGroups) return false;
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    for (int k = 0; k < kPedigreeGroups; ++k)
        if (codeGroup(code, k) >= kAncestorRows) return false;
    return true;
}

bool looksNumeric(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parses the command line; returns kExitOk or the exit status of a bad argument.
int parseOptions(const std::vector<std::string>& args, Options& o) {
    bool damGiven = false;
    const std::vector<Option> options = {
        wholeOption("--sire", o.sire, 0, kSireCount - 1, "sire row out of range (0..35)",
                    "--sire needs a catalogue row 0..35"),
        textOption("--dam", o.dam, "--dam needs 45 digits, random or a dam file").noting(damGiven),
        wholeOption("--runs", o.runs, 1L, kMaxRuns,
                    "--runs must be a whole number from 1 to 10000000",
                    "--runs needs a number of foals")
            .noting(o.runsGiven),
    };
    std::vector<std::string> operands;
    if (int status = parseArguments("breed", args, options, operands); status != kExitOk)
        return status;
    if (operands.size() > 1) return fail("more than one RANDOMS file: " + operands[1]);
    if (!operands.empty()) o.randomsPath = operands[0];
    if (o.sire < 0) return fail("--sire is missing");
    if (!damGiven) return fail("--dam is missing");
    if (!o.randomsPath.empty() && o.runsGiven)
        return fail("--runs does not go with a RANDOMS file");
    return kExitOk;
}

// Resolves --dam to a code, except "random", which is drawn later from the run's own source.
int resolveDam(const std::string& dam, std::string& code) {
    if (dam == "random") return kExitOk;
    if (looksNumeric(dam)) {
        if (!isDamCode(dam)) return fail("bad dam code (45 digits, groups 000..160): " + dam);
        code = dam;
        return kExitOk;
    }
    std::string bytes;
    if (!readInput(dam, "dam file", bytes)) return kExitBadInput;
    if (!parseHomeMadeDam(bytes, code).ok()) return fail("not a usable dam file: " + dam);
    return kExitOk;
}

int replay(const Options& o, const std::string& fixedDam) {
    std::string text;
    if (!readInput(o.randomsPath, "RANDOMS", text, kMaxRandomsBytes)) return kExitBadInput;
    std::vector<double> numbers;
    std::string error;
    if (!parseRandomStream(text, numbers, error)) return fail(o.randomsPath + ": " + error);

    ReplayRandom random(std::move(numbers));
    GameState g;
    g.chosenSire = o.sire;
    FoalResult foal;
    try {
        g.damCode = fixedDam.empty() ? drawDamCode(random) : fixedDam;
        foal = conceiveFoal(g, random);
    } catch (const RandomExhausted&) {
        std::fprintf(stderr, "pekorina-sim breed: the RANDOMS file ran out after %zu numbers\n",
                     random.used());
        return kExitStreamUsedUp;
    }
    std::printf("pedigree %s\n", g.pedigreeCode.c_str());
    std::printf("topSpeed %s\n", shortest(g.topSpeed).c_str());
    std::printf("stamina %s\n", shortest(g.stamina).c_str());
    std::printf("acceleration %s\n", shortest(g.acceleration).c_str());
    std::printf("spurt %s\n", shortest(g.spurt).c_str());
    std::printf("factorMatchCount %d\n", foal.factorMatchCount);
    std::printf("singleMatchCount %d\n", foal.singleMatchCount);
    std::printf("matchCount %d\n", foal.matchCount);
    std::printf("comment %s\n", foal.comment.c_str());
    return kExitOk;
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
    const double rank = std::ceil(p * static_cast<double>(sorted.size()));
    const std::size_t i = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

int survey(const Options& o, const std::string& fixedDam) {
    ClockRandom random;
    std::vector<double> values[4];
    long outcross = 0, singleFactor = 0, fiveSingles = 0, singleMatch = 0;
    FoalResult last;
    for (long n = 0; n < o.runs; ++n) {
        GameState g;
        g.chosenSire = o.sire;
        g.damCode = fixedDam.empty() ? drawDamCode(random) : fixedDam;
        last = conceiveFoal(g, random);
        values[0].push_back(g.topSpeed);
        values[1].push_back(g.stamina);
        values[2].push_back(g.acceleration);
        values[3].push_back(g.spurt);
        outcross += last.outcrossBonus;
        singleFactor += last.singleFactorBonus;
        fiveSingles += last.fiveSinglesBonus;
        singleMatch += last.singleMatchBonus;
    }

    std::printf("sire     %2d %s\n", o.sire,
                std::string(sireCatalogue[static_cast<std::size_t>(o.sire)].sireName).c_str());
    if (fixedDam.empty()) {
        std::printf("dam      a new random dam for every foal\n");
    } else {
        std::printf("dam      %s\n", fixedDam.c_str());
        std::printf("mating   matchCount %d, factorMatchCount %d, singleMatchCount %d: %s\n",
                    last.matchCount, last.factorMatchCount, last.singleMatchCount,
                    last.comment.c_str());
    }
    std::printf("foals    %ld\n\n", o.runs);
    std::printf("%-13s %9s %9s %9s %9s %9s\n", "ability", "mean", "min", "10%", "90%", "max");
    const char* names[4] = {"topSpeed", "stamina", "acceleration", "spurt"};
    for (int a = 0; a < 4; ++a) {
        std::vector<double>& v = values[a];
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v) sum += x;
        std::printf("%-13s %9.3f %9.3f %9.3f %9.3f %9.3f\n", names[a],
                    sum / static_cast<double>(v.size()), v.front(), percentile(v, 0.1),
                    percentile(v, 0.9), v.back());
    }
    auto share = [&](long count) { return 100.0 * static_cast<double>(count) / o.runs; };
    std::printf("\n%-36s %6.2f%%\n", "outcross bonus", share(outcross));
    std::printf("%-36s %6.2f%%\n", "  with the one-coincidence extra", share(singleFactor));
    std::printf("%-36s %6.2f%%\n", "  with the five-coincidence extra", share(fiveSingles));
    std::printf("%-36s %6.2f%%\n", "single-coincidence bonus", share(singleMatch));
    return kExitOk;
}

}  // namespace

int runBreed(const std::vector<std::string>& args) {
    Options o;
    if (int status = parseOptions(args, o); status != kExitOk) return status;
    std::string dam;
    if (int status = resolveDam(o.dam, dam); status != kExitOk) return status;
    return o.randomsPath.empty() ? survey(o, dam) : replay(o, dam);
}

}  // namespace pekorina::sim
