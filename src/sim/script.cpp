// The script of pekorina-sim career: read on its own, so the fuzzer can take it without the
// rest of the tool.

#include "sim/script.h"

#include <string_view>

#include "career/career.h"
#include "state/tables.h"
#include "state/text.h"

namespace pekorina::sim {

namespace {

// The rest of `line` after the word `word` (a view into it), blanks around it dropped.
std::string restOfLine(std::string_view line, std::string_view word) {
    // The subtraction is valid only while `word` points into the same characters as `line`; a copy
    // of the word would break it. For "name  Big Cheese " and the word "name", it cuts at 4 and
    // leaves "Big Cheese", the inner blank kept.
    const std::size_t from = static_cast<std::size_t>(word.data() - line.data()) + word.size();
    return std::string(trimBlanks(line.substr(from)));
}

// Reads one line into an act; returns why it cannot be read, or "".
std::string parseAct(std::string_view line, const std::vector<std::string_view>& words, Act& act) {
    // The caller has to skip lines without words, or there is no first word to read.
    const std::string_view key = words[0];
    if (key == "dam") {
        if (words.size() == 2 && words[1] == "random") {
            act.kind = ActKind::DamRandom;
            return {};
        }
        // Three words or more are accepted because a file name may hold blanks: "dam home my
        // dam.txt" gives "my dam.txt".
        if (words.size() >= 3 && words[1] == "home") {
            act.kind = ActKind::DamHome;
            act.text = restOfLine(line, words[1]);
            return {};
        }
        return "dam takes random or home FILE";
    }
    if (key == "sire") {
        // Set before the number is checked, which is harmless: parseScript drops the act when a
        // reason comes back.
        act.kind = ActKind::Sire;
        if (words.size() == 2 && parseWhole(words[1], act.number) && act.number >= 0 &&
            act.number < kSireCount)
            return {};
        return "sire takes a catalogue row 0..35";
    }
    // Takes whatever follows, so a bare "name" gives an empty text and no error here.
    if (key == "name") {
        act.kind = ActKind::Name;
        act.text = restOfLine(line, words[0]);
        return {};
    }
    if (key == "train") {
        act.kind = ActKind::Train;
        if (words.size() == 2 && parseWhole(words[1], act.number) &&
            act.number >= kStrongTraining && act.number <= kRest)
            return {};
        return "train takes 0 strong, 1 normal, 2 light or 3 rest";
    }
    if (key == "race") {
        act.kind = ActKind::Race;
        return words.size() == 1 ? std::string() : "race takes nothing";
    }
    return "unknown act: " + std::string(key);
}

}  // namespace

const char* actWord(ActKind kind) {
    switch (kind) {
        case ActKind::DamRandom:
            return "dam random";
        case ActKind::DamHome:
            return "dam home";
        case ActKind::Sire:
            return "sire";
        case ActKind::Name:
            return "name";
        case ActKind::Train:
            return "train";
        case ActKind::Race:
            return "race";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// Appends to `acts` without clearing it, and after a failure the acts before the bad line are
// still there. `error` is written only on failure.
bool parseScript(const std::string& text, std::vector<Act>& acts, std::string& error) {
    std::string_view rest = text;
    for (int lineNo = 1; !rest.empty(); ++lineNo) {
        const std::size_t eol = rest.find('\n');
        const std::string_view line = rest.substr(0, eol);
        // A last line without a line break is still read: eol is npos, the line takes all that is
        // left, and the empty rest ends the loop.
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        const std::vector<std::string_view> words = splitWords(line);
        // Skipped lines still count in lineNo, so messages match what an editor shows. The test
        // for no words has to come first, as words[0] needs one.
        if (words.empty() || words[0].front() == '#') continue;
        Act act;
        act.line = lineNo;
        if (const std::string why = parseAct(line, words, act); !why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        acts.push_back(std::move(act));
    }
    return true;
}

}  // namespace pekorina::sim
