/*
 * Checks what a finished race does to the game state and how its placings become rows of the
 * results table. fieldWithPlaces builds a race from a list of places by slot; settleResults then
 * updates counters, rank, abilities and condition, while resultRows turns the same kind of field
 * round, from slot order to finishing order.
 */
#include <gtest/gtest.h>

#include "career/career.h"

namespace pekorina {
namespace {

// A field where slot s took place order[s].
RaceField fieldWithPlaces(const std::array<int, kRunnerCount>& order) {
    RaceField f;
    const char* names[] = {"ゼロ", "イチ", "ニ", "サン", "ヨン", "ゴ"};
    for (int s = 0; s < kRunnerCount; ++s) {
        f.runners[s].name = names[s];
        f.runners[s].placing = order[s];
    }
    return f;
}

TEST(Results, CountersPromotionGrowthAndConditionStep) {
    // The four ability fields are gains on top of the starting values; rankAfter, conditionAfter
    // and trendAfter are final values.
    struct Case {
        const char* what;
        int rank, condition, trend, place;
        int rankAfter, winsAdded;
        double topSpeed, stamina, acceleration, spurt;
        int conditionAfter, trendAfter;
    };
    // Condition moves ten points along its trend and stays within 0 to 100: 95 rising ends at 100
    // and turns to -1, 5 falling ends at 0 and turns to 1.
    const Case cases[] = {
        {"win at D, condition 70: promotion only", 0, 70, 1, 1, 1, 1, 0, 0, 0, 0, 80, 1},
        {"win at C, condition 75", 1, 75, 1, 1, 2, 1, 1, 2, 0, 0, 85, 1},
        {"win at C, condition 80 is not above 80", 1, 80, -1, 1, 2, 1, 1, 2, 0, 0, 70, -1},
        {"win at A, condition 85", 3, 85, 1, 1, 4, 1, 1, 2, 0.25, 0.125, 95, 1},
        {"win at S grows nothing", 4, 85, 1, 1, 4, 1, 0, 0, 0, 0, 95, 1},
        {"second at B", 2, 50, 1, 2, 2, 0, 0.2, 0, 0, 0, 60, 1},
        {"last at S", 4, 50, 1, 6, 4, 0, 0, 0, 0, 0, 60, 1},
        {"raced at 95 rising turns at the top", 2, 95, 1, 3, 2, 0, 0.2, 0, 0, 0, 100, -1},
        {"raced at 5 falling turns at the bottom", 2, 5, -1, 3, 2, 0, 0.2, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g;
        g.week = 10;
        g.rank = c.rank;
        g.condition = c.condition;
        g.conditionTrend = static_cast<std::int16_t>(c.trend);
        g.races = 4;
        g.wins = 2;
        // Four different starting values, so that a gain added to the wrong ability shows up.
        g.topSpeed = 10;
        g.stamina = 20;
        g.acceleration = 30;
        g.spurt = 40;
        g.playerSlot = 3;
        std::array<int, kRunnerCount> order{};
        // The player in slot 3 takes c.place; the others fill the remaining places.
        for (int s = 0, next = 1; s < kRunnerCount; ++s) {
            if (s == 3) continue;
            // Leaves the player's place free: for place 2, slot 0 takes 1, then slots 1, 2, 4 and
            // 5 take 3, 4, 5 and 6.
            if (next == c.place) ++next;
            order[s] = next++;
        }
        order[3] = c.place;
        settleResults(g, fieldWithPlaces(order));
        EXPECT_EQ(g.resumeMusic, 1);
        EXPECT_EQ(g.races, 5);
        EXPECT_EQ(g.wins, 2 + c.winsAdded);
        EXPECT_EQ(g.rank, c.rankAfter);
        EXPECT_DOUBLE_EQ(g.topSpeed, 10 + c.topSpeed);
        EXPECT_DOUBLE_EQ(g.stamina, 20 + c.stamina);
        EXPECT_DOUBLE_EQ(g.acceleration, 30 + c.acceleration);
        EXPECT_DOUBLE_EQ(g.spurt, 40 + c.spurt);
        EXPECT_EQ(g.condition, c.conditionAfter);
        EXPECT_EQ(g.conditionTrend, c.trendAfter);
    }
}

TEST(Results, PrivateRaceDoesNotAskForTheMusicAgain) {
    GameState g;
    g.week = -1;
    g.rank = -1;
    // Set beforehand, so the check proves that the private race clears the flag and doesn't merely
    // leave it alone.
    g.resumeMusic = 1;
    settleResults(g, fieldWithPlaces({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g.resumeMusic, 0);
}

TEST(Results, SlotColours) {
    const std::uint32_t back[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FFFF, 0xFFFF00, 0x00FF00};
    // Slots 1 and 2 have white text, the other four black.
    const std::uint32_t text[] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000};
    for (int s = 0; s < kRunnerCount; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(slotBackground(s), back[s]);
        EXPECT_EQ(slotTextColour(s), text[s]);
    }
}

TEST(Results, EachRowTakesTheNameAndColoursOfItsRunner) {
    // Slot 5 won, slot 0 came last.
    const ResultRows rows = resultRows(fieldWithPlaces({6, 4, 2, 5, 3, 1}));
    // The inverse of the list above: slot 5 has place 1 and so fills row 0, slot 2 has place 2 and
    // fills row 1.
    const int slotOfRow[] = {5, 2, 4, 1, 3, 0};
    const char* nameOfRow[] = {"ゴ", "ニ", "ヨン", "イチ", "サン", "ゼロ"};
    for (int row = 0; row < kRunnerCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows[row].slot, slotOfRow[row]);
        EXPECT_EQ(rows[row].name, nameOfRow[row]);
        EXPECT_EQ(rows[row].background, slotBackground(slotOfRow[row]));
        EXPECT_EQ(rows[row].text, slotTextColour(slotOfRow[row]));
    }
    EXPECT_EQ(rows[0].background, 0x00FF00u);  // green when slot 5 won
}

TEST(Results, PlacingsOutOfRangeLeaveTheirRowEmpty) {
    // Slots 1, 2 and 3 have places 0, 7 and -2, outside 1 to 6, so they get no row. Nobody holds
    // places 4 to 6, and rows 3 to 5 keep slot -1.
    const ResultRows rows = resultRows(fieldWithPlaces({1, 0, 7, -2, 2, 3}));
    EXPECT_EQ(rows[0].slot, 0);
    EXPECT_EQ(rows[1].slot, 4);
    EXPECT_EQ(rows[2].slot, 5);
    for (int row = 3; row < kRunnerCount; ++row) EXPECT_EQ(rows[row].slot, -1);
}

}  // namespace
}  // namespace pekorina
