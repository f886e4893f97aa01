#include "career/career.h"

namespace pekorina {

namespace {

// Colour numbers of the 16-colour console palette, two digits per slot, slot 0 first.
constexpr const char* kSlotBackgrounds = "150012111410";
constexpr const char* kSlotTexts = "001515000000";

constexpr std::uint32_t kConsolePalette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

std::uint32_t slotColour(const char* digits, int slot) {
    if (slot < 0 || slot >= kRunnerCount) return 0;
    const int n = (digits[2 * slot] - '0') * 10 + (digits[2 * slot + 1] - '0');
    return kConsolePalette[n];
}

bool validSlot(int slot) {
    return slot >= 0 && slot < kRunnerCount;
}

}  // namespace

std::uint32_t slotBackground(int slot) {
    return slotColour(kSlotBackgrounds, slot);
}
std::uint32_t slotTextColour(int slot) {
    return slotColour(kSlotTexts, slot);
}

ResultRows resultRows(const RaceField& f) {
    ResultRows rows;
    for (int s = 0; s < kRunnerCount; ++s) {
        const int row = f.runners[s].placing - 1;
        // A runner without a place of 1..6 has no row to show.
        if (row < 0 || row >= kRunnerCount) continue;
        rows[row] = {s, f.runners[s].name, slotBackground(s), slotTextColour(s)};
    }
    return rows;
}

ResultRows settleResults(GameState& g, const RaceField& f) {
    g.resumeMusic = g.rank == kNoCareer ? 0 : 1;
    const ResultRows rows = resultRows(f);

    g.races = g.races + 1;
    const bool won = validSlot(g.playerSlot) && f.runners[g.playerSlot].placing == 1;
    if (won) g.wins = g.wins + 1;

    // Growth judges the condition the mouse raced in, before the race's own step. At rank S
    // nothing grows.
    if (g.rank < kRankS) {
        if (won) {
            g.rank = g.rank + 1;
            if (g.condition > 70) {
                g.topSpeed += 1;
                g.stamina += 2;
                if (g.condition > 80) {
                    g.acceleration += 0.25;
                    g.spurt += 0.125;
                }
            }
        } else {
            g.topSpeed += 0.2;
        }
    }
    stepCondition(g, 10);
    return rows;
}

}  // namespace pekorina
