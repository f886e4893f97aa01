/*
 * Drives train() and checks how a week of training moves condition, trend and stamina. The first
 * test sets up a fresh state for each row; the second keeps one state through ten calls, so a
 * wrong trend after a turn shows up in the weeks that follow.
 */
#include <gtest/gtest.h>

#include "career/career.h"

namespace pekorina {
namespace {

TEST(Training, ConditionTurnsAtTheEndsAndStaminaGrowsByOption) {
    struct Case {
        const char* what;
        int option, condition, trend;
        int conditionAfter, trendAfter;
        double staminaGain;
    };
    // Strong steps the condition by 20, normal by 10 and light by 5, in the direction of the trend
    // and within 0 to 100. Strong rising from 90 would give 110, so it is cut to 100 and the trend
    // turns to -1. Rest gives 50 and rising from either trend.
    const Case cases[] = {
        {"strong, plain step", kStrongTraining, 50, 1, 70, 1, 1},
        {"strong over the top is cut and turns", kStrongTraining, 90, 1, 100, -1, 1},
        {"strong exactly to the top turns", kStrongTraining, 80, 1, 100, -1, 1},
        {"strong falling", kStrongTraining, 100, -1, 80, -1, 1},
        {"normal below zero is lifted and turns", kNormalTraining, 5, -1, 0, 1, 0.5},
        {"normal from the bottom rises", kNormalTraining, 0, 1, 10, 1, 0.5},
        {"light, plain step", kLightTraining, 50, 1, 55, 1, kLightStaminaGain},
        {"light exactly to zero turns", kLightTraining, 5, -1, 0, 1, kLightStaminaGain},
        {"light rising", kLightTraining, 95, 1, 100, -1, kLightStaminaGain},
        {"rest from the top", kRest, 100, -1, 50, 1, 0},
        {"rest from a fall", kRest, 15, -1, 50, 1, 0},
        {"no option chosen counts as strong", 7, 50, 1, 70, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g;
        g.condition = c.condition;
        g.conditionTrend = static_cast<std::int16_t>(c.trend);
        g.stamina = 3.5;
        train(g, c.option);
        EXPECT_EQ(g.condition, c.conditionAfter);
        EXPECT_EQ(g.conditionTrend, c.trendAfter);
        EXPECT_DOUBLE_EQ(g.stamina, 3.5 + c.staminaGain);
    }
}

TEST(Training, StrongEveryWeekSwingsBetweenTheEnds) {
    GameState g;
    g.condition = 50;
    g.conditionTrend = 1;
    // The third step would reach 110 and is cut to 100; five falls then lead to 0, where the trend
    // turns up again.
    const int expected[] = {70, 90, 100, 80, 60, 40, 20, 0, 20, 40};
    for (int want : expected) {
        train(g, kStrongTraining);
        EXPECT_EQ(g.condition, want);
    }
    EXPECT_EQ(g.conditionTrend, 1);
}

}  // namespace
}  // namespace pekorina
