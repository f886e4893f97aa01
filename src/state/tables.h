#pragma once
// The fixed breeding tables: the sire catalogue and the ancestor table, constant data ready
// before any code runs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/GameState.h"
#include "state/folders.h"

namespace pekorina {

struct SireEntry {
    std::string_view sireName;  // shown on the catalogue button and the sire's pedigree caption
    std::string_view sireCode;  // 24 digits: eight ancestor numbers, the first the sire's own row
};

struct AncestorEntry {
    std::string_view ancestorName;
    int speedPoints = 0;
    int staminaPoints = 0;
    std::int16_t factorKind = 0;  // 0 none, 1..19 the inherited factor
};

constexpr int kSireRows = 37;  // 36 sires and a template row
constexpr int kSireCount = 36;
constexpr int kAncestorRows = 161;  // rows 147..160 are empty
constexpr int kUsedAncestorRows = 147;

extern const std::array<SireEntry, kSireRows> sireCatalogue;
extern const std::array<AncestorEntry, kAncestorRows> ancestorTable;

// Sets appDir and dataDir from the folders found at start-up. The shell runs resetGame afterwards.
void initTables(GameState& g, const GameFolders& folders);

// The k-th ancestor number of a pedigree code (k from 0): the leading number of the three
// characters at 3k, 0 where the code is too short or the characters are no number.
int codeGroup(std::string_view code, int k);

// Number of three-digit groups in a sire code (8) and a dam or foal code (15).
constexpr int kSireGroups = 8;
constexpr int kPedigreeGroups = 15;

}  // namespace pekorina
