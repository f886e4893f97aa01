/*
 * Turns a line-based text into a RaceSetup and puts a setup into the records a race runs on.
 * parseRaceSetup splits each line into words, the first deciding how the rest are read, and fills
 * a local setup that reaches the caller only once distance, variant, demo and every runner slot
 * have been given. Lines may come in any order. applySetup then writes the three settings into the
 * game state and the runners' names and starting values into the field.
 */
#include <sstream>
#include <string_view>
#include <vector>

#include "race/race.h"
#include "state/text.h"

namespace pekorina {

namespace {

// Both bounds are inclusive, and `out` is written only on success, so a refused word leaves the
// caller's value as it was.
bool wholeIn(const std::string& word, int lo, int hi, int& out) {
    int v = 0;
    if (!parseWhole(word, v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ability(const std::string& word, double& out) {
    std::size_t used = 0;
    try {
        out = std::stod(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    // stod stops at the first character it cannot use: 12x gives used 2 against size 3 and is
    // refused. NaN fails the comparison with 0, so it is refused too.
    return used == word.size() && out >= 0 && out <= kMaxAbility;
}

}  // namespace

bool parseRaceSetup(const std::string& text, RaceSetup& out, std::string& error) {
    RaceSetup setup;
    bool haveDistance = false, haveVariant = false, haveDemo = false;
    std::array<bool, kRunnerCount> haveRunner{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in an error matches the text.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;
        const std::string key(words[0]);
        const std::vector<std::string> args(words.begin() + 1, words.end());

        if (key == "distance" || key == "variant" || key == "demo") {
            const int hi = key == "distance" ? 2 : 1;
            int v = 0;
            if (args.size() != 1 || !wholeIn(args[0], 0, hi, v))
                return fail(key + " needs one whole number 0.." + std::to_string(hi));
            bool& seen = key == "distance"  ? haveDistance
                         : key == "variant" ? haveVariant
                                            : haveDemo;
            if (seen) return fail(key + " given twice");
            seen = true;
            (key == "distance"  ? setup.distance
             : key == "variant" ? setup.variant
                                : setup.demo) = v;
        } else if (key == "runner") {
            int slot = 0;
            if (args.size() < 5 || !wholeIn(args[0], 0, kRunnerCount - 1, slot))
                return fail("runner needs SLOT TOPSPEED STAMINA ACCELERATION SPURT [NAME]");
            Runner& r = setup.runners[slot];
            if (!ability(args[1], r.topSpeed) || !ability(args[2], r.stamina) ||
                !ability(args[3], r.acceleration) || !ability(args[4], r.spurt))
                return fail("runner abilities must be numbers from 0 to 3276.7");
            if (haveRunner[slot]) return fail("runner " + args[0] + " given twice");
            haveRunner[slot] = true;
            // The name is the rest of the line after the six words, blanks inside kept.
            if (words.size() > 6) {
                // The words are views into `line`, so the pointer difference is the name's offset:
                // in "runner 0 1 2 3 4 Big Tom" it is 17, and the name becomes "Big Tom".
                const std::size_t from = static_cast<std::size_t>(words[6].data() - line.data());
                r.name = trimBlanks(std::string_view(line).substr(from));
            }
        } else if (key == "frame") {
            int slot = 0, frame = 0;
            if (args.size() != 2 || !wholeIn(args[0], 0, kRunnerCount - 1, slot) ||
                !wholeIn(args[1], 0, 1, frame))
                return fail("frame needs SLOT (0..5) and F (0 or 1)");
            // Optional, and accepted before or after the slot's runner line, which leaves the
            // frame alone; a repeated frame line replaces the earlier value.
            setup.runners[slot].frame = frame;
        } else {
            return fail("unknown line: " + key);
        }
    }
    auto missing = [&](const std::string& what) {
        error = what + " missing";
        return false;
    };
    if (!haveDistance) return missing("distance");
    if (!haveVariant) return missing("variant");
    if (!haveDemo) return missing("demo");
    for (int s = 0; s < kRunnerCount; ++s)
        if (!haveRunner[s]) return missing("runner " + std::to_string(s));
    // Reached only with a complete setup; every failure returns earlier with `out` unchanged.
    out = setup;
    return true;
}

void applySetup(const RaceSetup& setup, GameState& g, RaceField& f) {
    g.raceDistance = static_cast<std::int16_t>(setup.distance);
    g.courseVariant = static_cast<std::uint8_t>(setup.variant);
    g.demoMode = static_cast<std::int16_t>(setup.demo);
    for (int s = 0; s < kRunnerCount; ++s) {
        const Runner& from = setup.runners[s];
        Runner& to = f.runners[s];
        to.name = from.name;
        copyStartingValues(from, to);
    }
}

}  // namespace pekorina
