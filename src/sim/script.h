#pragma once
// The script pekorina-sim career plays: one act of the player a line.

#include <string>
#include <vector>

namespace pekorina::sim {

enum class ActKind { DamRandom, DamHome, Sire, Name, Train, Race };

struct Act {
    ActKind kind = ActKind::DamRandom;
    int number = 0;    // the catalogue row of `sire`, the option of `train`
    std::string text;  // the file of `dam home`, the name of `name`
    int line = 0;      // in the script, from 1
};

// The act as the script writes it: "dam random", "sire", ...
const char* actWord(ActKind kind);

// One act a line; blank lines and lines starting with "#" skipped. False with "line N: WHY" for
// the first line that is no act.
bool parseScript(const std::string& text, std::vector<Act>& acts, std::string& error);

}  // namespace pekorina::sim
