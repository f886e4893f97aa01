// pekorina-sim breed: replays one conception from a stream of numbers, or conceives many foals
// of one mating and sums up what the player can expect.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "breeding/breeding.h"
#include "breeding/survey.h"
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
// The error text of --runs spells this bound out in digits, so change the two together.
constexpr long kMaxRuns = 10'000'000;

// The command line as typed. parseOptions fills it, and runBreed chooses by randomsPath: empty
// means a survey of many foals, otherwise one conception is replayed from that file.
struct Options {
    // -1 lies outside the rows --sire accepts, so finding it after parsing means the option was
    // not given.
    int sire = -1;
    std::string dam;  // 45 digits, "random" or a file path
    std::string randomsPath;
    long runs = kDefaultRuns;
    // The value alone cannot tell a typed 10000 from the default, and a RANDOMS file must refuse
    // the first but not the second.
    bool runsGiven = false;
    std::uint64_t seed = 0;
    // 0 is a seed the player may type, so only this flag says whether survey() should take one
    // from the clock.
    bool seedGiven = false;
    bool json = false;
};

int fail(const std::string& message) {
    return refuse("breed: " + message);
}

// A dam code as the player may type it: fifteen groups, each a row of the ancestor table.
bool isDamCode(const std::string& code) {
    // The length comes first: codeGroup below reads fifteen groups of three digits, so it must
    // have all 45 characters, and they must be digits.
    if (code.size() != 3 * kPedigreeGroups) return false;
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Each group is a row number from 0. With 161 rows, "160" passes and "161" makes the whole
    // code bad.
    for (int k = 0; k < kPedigreeGroups; ++k)
        if (codeGroup(code, k) >= kAncestorRows) return false;
    return true;
}

// The empty string needs its own test because all_of is true for an empty range. Digits of any
// length count, so "123" is judged as a bad code rather than opened as a file; a file of that name
// can be given as "./123".
bool looksNumeric(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parses the command line; returns kExitOk or the exit status of a bad argument.
int parseOptions(const std::vector<std::string>& args, Options& o) {
    bool damGiven = false;
    // The bounds come from constants but the messages write 0..35 and 10000000 out, so a change of
    // either constant needs its texts changed too.
    const std::vector<Option> options = {
        wholeOption("--sire", o.sire, 0, kSireCount - 1, "sire row out of range (0..35)",
                    "--sire needs a catalogue row 0..35"),
        textOption("--dam", o.dam, "--dam needs 45 digits, random or a dam file").noting(damGiven),
        wholeOption("--runs", o.runs, 1L, kMaxRuns,
                    "--runs must be a whole number from 1 to 10000000",
                    "--runs needs a number of foals")
            .noting(o.runsGiven),
        seedOption(o.seed, o.seedGiven),
        flagOption("--json", o.json),
    };
    std::vector<std::string> operands;
    if (int status = parseArguments("breed", args, options, operands); status != kExitOk)
        return status;
    if (operands.size() > 1) return fail("more than one RANDOMS file: " + operands[1]);
    if (!operands.empty()) o.randomsPath = operands[0];
    if (o.sire < 0) return fail("--sire is missing");
    if (!damGiven) return fail("--dam is missing");
    // These clashes are tested after all arguments are parsed, since an option may stand before or
    // after the file. A replay makes one foal from the given numbers and prints plain lines, which
    // leaves no use for a count, a seed or JSON.
    if (!o.randomsPath.empty()) {
        if (o.runsGiven) return fail("--runs does not go with a RANDOMS file");
        if (o.seedGiven) return fail("--seed does not go with a RANDOMS file");
        if (o.json) return fail("--json does not go with a RANDOMS file");
    }
    return kExitOk;
}

// Resolves --dam to a code, except "random", which is drawn later from the run's own source.
int resolveDam(const std::string& dam, std::string& code) {
    // Leaves code empty, and from here on an empty fixedDam is the sign for a random dam in
    // replay(), survey() and both printers.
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

// Conceives a single foal with every random number taken from the file in order, so the same file
// and options give the same foal.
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
        // A random dam is drawn from the same stream before the conception, so the file's first
        // numbers go to her and the foal gets those after. With a fixed dam the conception starts
        // at the first number. Swapping the two steps would change every result.
        g.damCode = fixedDam.empty() ? drawDamCode(random) : fixedDam;
        foal = conceiveFoal(g, random);
    } catch (const RandomExhausted&) {
        std::fprintf(stderr, "pekorina-sim breed: the RANDOMS file ran out after %zu numbers\n",
                     random.used());
        return kExitStreamUsedUp;
    }
    std::printf("pedigree %s\n", g.pedigreeCode.c_str());
    // conceiveFoal leaves the pedigree and abilities in g and returns only the match counts and
    // the comment, so both are read here.
    const Abilities foalAbilities = abilitiesOf(g);
    for (const AbilityField& a : kAbilityFields)
        std::printf("%s %s\n", a.name, shortest(foalAbilities.*a.value).c_str());
    std::printf("factorMatchCount %d\n", foal.factorMatchCount);
    std::printf("singleMatchCount %d\n", foal.singleMatchCount);
    std::printf("matchCount %d\n", foal.matchCount);
    std::printf("comment %s\n", foal.comment.c_str());
    return kExitOk;
}

// The bonuses as the survey counts them: name, words, and the count.
struct BonusLine {
    // The key names the bonus in the JSON output. The words are for the table, where leading
    // spaces set an extra under the bonus it belongs to.
    const char* key;
    const char* words;
    long foals;
};
// Both printers walk this list, so its order is the order of their output, and a bonus added here
// needs the array size raised.
std::array<BonusLine, 4> bonusLines(const ConceptionSurvey& s) {
    return {{{"outcross", "outcross bonus", s.outcrossBonus},
             {"singleFactor", "  with the one-coincidence extra", s.singleFactorBonus},
             {"fiveSingles", "  with the five-coincidence extra", s.fiveSinglesBonus},
             {"singleMatch", "single-coincidence bonus", s.singleMatchBonus}}};
}

// 100.0 keeps the division in floating point: 1 of 8 foals gives 12.5. --runs starts at 1, so no
// survey is asked for zero foals.
double percentOf(long count, long foals) {
    return 100.0 * static_cast<double>(count) / static_cast<double>(foals);
}

// The row is not checked here; parseOptions has already held it to the catalogue.
std::string sireName(int row) {
    return std::string(sireCatalogue[static_cast<std::size_t>(row)].sireName);
}

void printSurvey(const Options& o, const std::string& fixedDam, const ConceptionSurvey& s) {
    std::printf("sire     %2d %s\n", o.sire, sireName(o.sire).c_str());
    // The match counts belong to one pair of parents. With a new dam for each foal there is no
    // such pair, so they are printed only for a fixed dam.
    if (fixedDam.empty()) {
        std::printf("dam      a new random dam for every foal\n");
    } else {
        std::printf("dam      %s\n", fixedDam.c_str());
        std::printf("mating   matchCount %d, factorMatchCount %d, singleMatchCount %d: %s\n",
                    s.mating.matchCount, s.mating.factorMatchCount, s.mating.singleMatchCount,
                    s.mating.comment.c_str());
    }
    std::printf("foals    %ld\n", s.foals);
    // The seed is shown even when the clock chose it: passing it back through --seed repeats the
    // survey.
    std::printf("seed     %llu\n\n", static_cast<unsigned long long>(o.seed));
    // The column widths here must match those of the rows below, or the headings drift away from
    // their numbers.
    std::printf("%-13s %8s %8s %8s %8s %8s %8s %8s %8s\n", "ability", "mean", "min", "10%", "25%",
                "50%", "75%", "90%", "max");
    for (int a = 0; a < kAbilityCount; ++a) {
        const Spread& v = s.abilities[a];
        std::printf("%-13s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f\n",
                    kAbilityFields[a].name, v.mean, v.min, v.p10, v.q1, v.median, v.q3, v.p90,
                    v.max);
    }
    std::printf("\n");
    for (const BonusLine& b : bonusLines(s))
        std::printf("%-36s %6.2f%%\n", b.words, percentOf(b.foals, s.foals));
}

// Every number as the survey computed it, in the shortest text that reads back to it.
void printSurveyJson(const Options& o, const std::string& fixedDam, const ConceptionSurvey& s) {
    std::string j = "{\n";
    j += "  \"sire\": " + std::to_string(o.sire) + ",\n";
    j += "  \"sireName\": " + jsonString(sireName(o.sire)) + ",\n";
    // A random dam is a bare null, not a quoted word, and the mating object is then left out
    // entirely.
    j += "  \"dam\": " + (fixedDam.empty() ? std::string("null") : jsonString(fixedDam)) + ",\n";
    if (!fixedDam.empty()) {
        j += "  \"mating\": {\"matchCount\": " + std::to_string(s.mating.matchCount);
        j += ", \"factorMatchCount\": " + std::to_string(s.mating.factorMatchCount);
        j += ", \"singleMatchCount\": " + std::to_string(s.mating.singleMatchCount);
        j += ", \"comment\": " + jsonString(s.mating.comment) + "},\n";
    }
    j += "  \"foals\": " + std::to_string(s.foals) + ",\n";
    j += "  \"seed\": " + std::to_string(o.seed) + ",\n";
    j += "  \"abilities\": {\n";
    for (int a = 0; a < kAbilityCount; ++a) {
        const Spread& v = s.abilities[a];
        // The std::string at the front is needed: two character pointers cannot be joined with +.
        j += std::string("    \"") + kAbilityFields[a].name + "\": {\"mean\": " + shortest(v.mean);
        j += ", \"min\": " + shortest(v.min) + ", \"p10\": " + shortest(v.p10);
        j += ", \"q1\": " + shortest(v.q1) + ", \"median\": " + shortest(v.median);
        j += ", \"q3\": " + shortest(v.q3) + ", \"p90\": " + shortest(v.p90);
        j += ", \"max\": " + shortest(v.max) + "}";
        // JSON allows no comma after the last member, so the last ability gets only the line
        // break; the bonuses below do the same.
        j += a + 1 < kAbilityCount ? ",\n" : "\n";
    }
    j += "  },\n  \"bonuses\": {\n";
    const auto bonuses = bonusLines(s);
    for (std::size_t b = 0; b < bonuses.size(); ++b) {
        j += std::string("    \"") + bonuses[b].key +
             "\": {\"foals\": " + std::to_string(bonuses[b].foals) +
             ", \"percent\": " + shortest(percentOf(bonuses[b].foals, s.foals)) + "}";
        j += b + 1 < bonuses.size() ? ",\n" : "\n";
    }
    j += "  }\n}\n";
    // fputs takes the text as it is; as a printf format, a percent sign in a name or comment would
    // be read as a conversion.
    std::fputs(j.c_str(), stdout);
}

// Takes the options by non-const reference because a seed chosen here is stored in them, where the
// printers pick it up.
int survey(Options& o, const std::string& fixedDam) {
    if (!o.seedGiven) o.seed = clockSeed();
    const ConceptionSurvey s = surveyConceptions(o.sire, fixedDam, o.runs, o.seed);
    if (o.json)
        printSurveyJson(o, fixedDam, s);
    else
        printSurvey(o, fixedDam, s);
    return kExitOk;
}

}  // namespace

// The dam is resolved before either path starts, so a bad code or unreadable dam file ends the
// command before RANDOMS is read or a foal conceived.
int runBreed(const std::vector<std::string>& args) {
    Options o;
    if (int status = parseOptions(args, o); status != kExitOk) return status;
    std::string dam;
    if (int status = resolveDam(o.dam, dam); status != kExitOk) return status;
    return o.randomsPath.empty() ? survey(o, dam) : replay(o, dam);
}

}  // namespace pekorina::sim
