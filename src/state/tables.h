#pragma once
// The fixed breeding tables: the sire catalogue and the ancestor table, filled once at start-up.

#include <array>
#include <string>

#include "state/GameState.h"

namespace pekorina {

struct SireEntry {
    std::string sireName;  // shown on the catalogue button and the sire's pedigree caption
    std::string sireCode;  // 24 digits: eight ancestor numbers, the first the sire's own row
};

struct AncestorEntry {
    std::string ancestorName;
    int speedPoints = 0;
    int staminaPoints = 0;
    std::int16_t factorKind = 0;  // 0 none, 1..19 the inherited factor
};

constexpr int kSireRows = 37;  // 36 sires and a template row
constexpr int kSireCount = 36;
constexpr int kAncestorRows = 161;  // rows 147..160 are empty
constexpr int kUsedAncestorRows = 147;

extern std::array<SireEntry, kSireRows> sireCatalogue;
extern std::array<AncestorEntry, kAncestorRows> ancestorTable;

// Fills both tables (idempotent). Called by initTables; tests and tools call it directly.
void fillTables();

// Sets appDir from the executable's directory (the separator is appended when missing) and fills
// the tables. The shell runs resetGame afterwards.
void initTables(GameState& g, const std::string& exeDir);

// The k-th ancestor number of a pedigree code (k from 0): the leading number of the three
// characters at 3k, 0 where the code is too short or the characters are no number.
int codeGroup(const std::string& code, int k);

// Number of three-digit groups in a sire code (8) and a dam or foal code (15).
constexpr int kSireGroups = 8;
constexpr int kPedigreeGroups = 15;

}  // namespace pekorina
