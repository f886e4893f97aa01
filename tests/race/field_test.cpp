// Field make-up and the newspaper's forecast.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/race.h"

namespace pekorina {
namespace {

// A career whose mouse has fixed abilities, so expected values can be worked out by hand: at the
// default condition of 50, stamina 40 enters the field as 20.
GameState careerAt(int rank, int week, int condition = 50) {
    GameState g;
    g.rank = rank;
    g.week = week;
    g.mouseName = "ペコ";
    g.topSpeed = 10;
    g.stamina = 40;
    g.acceleration = 1.5;
    g.spurt = 2;
    g.condition = condition;
    return g;
}

// Slots 0 to 5 take one draw each, and a draw below the slot's chance picks the first of its two
// opponents: in rank D 0.49 gives the first and 0.5 the second. The seventh draw times six,
// rounded down, is the player's slot, so 0.5 gives 3 and 0.99 gives 5. The player's mouse replaces
// the opponent there, except in the demo.
TEST(MakeFieldTest, OpponentsBySlotDrawAndFixedFields) {
    const std::string me = "ペコ";
    struct {
        const char* what;
        int rank, week, demo;
        std::vector<double> draws;  // one per slot, then the player's slot
        int playerSlot;
        int variant;
        std::array<std::string, kRunnerCount> names;
    } cases[] = {
        {"rank D: chance 0.5, slot 5 chance 0.7",
         0,
         3,
         0,
         {0.49, 0.5, 0.49, 0.5, 0.49, 0.69, 0.0},
         0,
         0,
         {me, "シグナチュウヒーロー", "ヤマニンアクチュウ", "チュウモーション",
          "ブラッチュウタキシード", "レッドチュウペッパー"}},
        {"rank D: slot 5 at 0.7 takes the second",
         0,
         3,
         0,
         {0, 0, 0, 0, 0, 0.7, 0.5},
         3,
         0,
         {"ロサーチュウ", "エイシンキャメチュウ", "ヤマニンアクチュウ", me,
          "ブラッチュウタキシード", "エンゼチュウカロ"}},
        {"rank C",
         1,
         8,
         0,
         {0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.99},
         5,
         0,
         {"チュウサセテ", "キングヘイチュウ", "キョウエイマーチュウ", "スチュウガー",
          "スエヒロコマッチュウ", me}},
        {"rank B",
         2,
         8,
         0,
         {0, 0.9, 0, 0.9, 0, 0.9, 0.2},
         1,
         0,
         {"マチカネフクキタチュウ", me, "シルクジャスティチュウ", "サイレンチュウハンター",
          "ローゼンカバチュウ", "サイレンチュウスズカ"}},
        {"rank S, ordinary week",
         4,
         10,
         0,
         {0, 0, 0, 0, 0, 0, 0.99},
         5,
         1,
         {"シャイニング", "ナリタチュライアン", "フライローレル", "プレシャスハート",
          "アッキントップ", me}},
        {"rank S, week 34 ignores the draws",
         4,
         34,
         0,
         {0.99, 0.99, 0.99, 0.99, 0, 0, 0},
         0,
         1,
         {me, "ナリタチュライアン", "フライローレル", "プレシャスハート", "エンペラーロード",
          "カイザー"}},
        {"rank S, week 47 ignores the draws",
         4,
         47,
         0,
         {0.99, 0.99, 0.99, 0.99, 0, 0, 0.99},
         5,
         1,
         {"シャイニング", "ナリタチュライアン", "フライローレル", "プレシャスハート",
          "エンペラーロード", me}},
        {"rank S, week 46 fixed field",
         4,
         46,
         0,
         {0, 0, 0, 0, 0, 0, 0.5},
         3,
         1,
         {"シャイニングセカンド", "エンジェルヴォイス", "カイザー", me, "エンペラーロード",
          "ドッペンゲルガー"}},
        {"demo: fixed rank A field, no mouse",
         3,
         -1,
         1,
         {0, 0, 0, 0, 0, 0, 0.99},
         5,
         1,
         {"マーベラチュウサンデー", "メイセイチュペラ", "エアグチュウヴ", "エルコンドルパチュウ",
          "グラチュウワンダー", "マボロシノスエアシ"}},
    };
    for (const auto& c : cases) {
        GameState g = careerAt(c.rank, c.week);
        g.demoMode = static_cast<std::int16_t>(c.demo);
        // No case expects 7, so a makeField that left the variant untouched would fail in every
        // row.
        g.courseVariant = 7;
        RaceField f;
        ReplayRandom r(c.draws);
        makeField(g, f, r);
        // All seven draws are consumed even for fixed fields and for the slot the player takes
        // over, which keeps the random stream in step whatever the field.
        EXPECT_EQ(r.used(), 7u) << c.what;
        EXPECT_EQ(g.playerSlot, c.playerSlot) << c.what;
        EXPECT_EQ(g.courseVariant, c.variant) << c.what;
        for (int s = 0; s < kRunnerCount; ++s) EXPECT_EQ(f.runners[s].name, c.names[s]) << c.what;
    }
}

// Week 46 in rank S puts the double in slot 5. At condition 30 the mouse runs with 40 × 30 / 100 =
// 12 stamina while its double keeps the full 40.
TEST(MakeFieldTest, MouseStaminaScaledByConditionAndItsDoubleUnscaled) {
    for (int condition : {0, 30, 50, 100}) {
        GameState g = careerAt(4, 46, condition);
        RaceField f;
        // 0.2 × 6 = 1.2 gives slot 1, which leaves slot 5 free for the double.
        ReplayRandom r({0, 0, 0, 0, 0, 0, 0.2});  // the mouse in slot 1
        makeField(g, f, r);
        const Runner& mine = f.runners[1];
        EXPECT_DOUBLE_EQ(mine.stamina, 40.0 * condition / 100) << condition;
        EXPECT_EQ(mine.topSpeed, 10);
        EXPECT_EQ(mine.acceleration, 1.5);
        EXPECT_EQ(mine.spurt, 2);
        const Runner& twin = f.runners[5];
        EXPECT_EQ(twin.stamina, 40);
        EXPECT_EQ(twin.topSpeed, 10);
        EXPECT_EQ(twin.acceleration, 1.5);
        EXPECT_EQ(twin.spurt, 2);
    }
}

TEST(MakeFieldTest, OpponentSpeedsStayWithinTheirRank) {
    // The same draw also places the player, in slot 0 for 0.0 and slot 5 for 0.99, so the
    // opponents checked differ between the runs.
    for (double draw : {0.0, 0.99}) {
        for (int rank : {0, 4}) {
            GameState g = careerAt(rank, 10);
            RaceField f;
            ReplayRandom r(std::vector<double>(7, draw));
            makeField(g, f, r);
            for (int s = 0; s < kRunnerCount; ++s) {
                // The player's mouse has top speed 10 and would break the lower bound of 15 for
                // rank S.
                if (s == g.playerSlot) continue;
                if (rank == 0) {
                    EXPECT_LE(f.runners[s].topSpeed, 11.5) << f.runners[s].name;
                } else {
                    EXPECT_GE(f.runners[s].topSpeed, 15) << f.runners[s].name;
                }
            }
        }
    }
}

Runner withScores(double topSpeed, double stamina, double acceleration, double spurt) {
    Runner r;
    r.topSpeed = topSpeed;
    r.stamina = stamina;
    r.acceleration = acceleration;
    r.spurt = spurt;
    return r;
}

// Column 3 ranks by top speed: 9 in slot 4 leads, the two fives follow as slots 1 and 2, then 3, 2
// and 1. A sort that is not stable could swap the fives.
TEST(ForecastTest, InsertionOrderKeepsSlotOrderOnTies) {
    RaceField f;
    const double speeds[] = {3, 5, 5, 1, 9, 2};
    for (int s = 0; s < kRunnerCount; ++s) f.runners[s] = withScores(speeds[s], 0, 0, 0);
    const std::array<int, kRunnerCount> expected = {4, 1, 2, 0, 5, 3};
    EXPECT_EQ(forecastOrder(f, 3), expected);

    // With all runners equal, each column ranks the slots 0 to 5 as they stand, so the first gets
    // the circle, the second the triangle and the last the cross.
    for (int s = 0; s < kRunnerCount; ++s) f.runners[s] = withScores(10, 10, 1, 1);
    const Forecast fc = makeForecast(f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(fc.marks[0][k], Mark::Circle) << k;
        EXPECT_EQ(fc.marks[1][k], Mark::Triangle) << k;
        for (int s = 2; s < 5; ++s) EXPECT_EQ(fc.marks[s][k], Mark::None) << k;
        EXPECT_EQ(fc.marks[5][k], Mark::Cross) << k;
    }
}

// Marks are indexed by slot, then column. The weighted ability of slots 1 to 3 is worth 80 in its
// own column, as 8 × 10 or 4 × 20, which beats the top speed of 70 in slot 4. That slot still
// comes second in column 0 because top speed counts there too.
TEST(ForecastTest, EachColumnHasItsOwnFormula) {
    RaceField f;
    // Each of slots 1..4 is best in exactly one column.
    f.runners[0] = withScores(1, 0, 0, 0);
    f.runners[1] = withScores(1, 8, 0, 0);   // column 0: stamina × 10
    f.runners[2] = withScores(1, 0, 4, 0);   // column 1: acceleration × 20
    f.runners[3] = withScores(1, 0, 0, 4);   // column 2: spurt × 20
    f.runners[4] = withScores(70, 0, 0, 0);  // column 3 and second elsewhere
    // The lowest top speed and no other ability put this runner last, below the runners that have
    // 1.
    f.runners[5] = withScores(0.5, 0, 0, 0);
    const Forecast fc = makeForecast(f);
    EXPECT_EQ(fc.marks[1][0], Mark::Circle);
    EXPECT_EQ(fc.marks[2][1], Mark::Circle);
    EXPECT_EQ(fc.marks[3][2], Mark::Circle);
    EXPECT_EQ(fc.marks[4][3], Mark::Circle);
    EXPECT_EQ(fc.marks[4][0], Mark::Triangle);
    EXPECT_EQ(fc.marks[5][0], Mark::Cross);
    EXPECT_EQ(fc.marks[5][3], Mark::Cross);
}

TEST(ForecastTest, PreciousHeartTopsTheAccelerationColumn) {
    // These draws put the mouse in slots 0, 1, 2, 3 and 5 in turn.
    for (double playerDraw : {0.0, 0.2, 0.4, 0.6, 0.99}) {
        GameState g = careerAt(4, 34);
        g.acceleration = 17;  // even a quick mouse stays behind
        RaceField f;
        ReplayRandom r({0, 0, 0, 0, 0, 0, playerDraw});
        makeField(g, f, r);
        // Here the mouse has taken the place of the runner under test, so there is nothing to
        // compare.
        if (g.playerSlot == 3) continue;
        ASSERT_EQ(f.runners[3].name, "プレシャスハート");
        EXPECT_EQ(makeForecast(f).marks[3][1], Mark::Circle) << playerDraw;
    }
}

// Spurt stays at 1.5 while acceleration falls from 2 to 1.5 to 1. Only the first runner, with
// acceleration above spurt, leads from the front; the tie in slot 1 goes to the other style.
TEST(ForecastTest, StyleAndTexts) {
    RaceField f;
    f.runners[0] = withScores(1, 1, 2, 1.5);
    f.runners[1] = withScores(1, 1, 1.5, 1.5);
    f.runners[2] = withScores(1, 1, 1, 1.5);
    const Forecast fc = makeForecast(f);
    // The texts are C strings, so STREQ is needed to compare their characters and not their
    // pointers.
    EXPECT_STREQ(styleText(fc.leadsFromFront[0]), "先行");
    EXPECT_STREQ(styleText(fc.leadsFromFront[1]), "差し");
    EXPECT_STREQ(styleText(fc.leadsFromFront[2]), "差し");
    EXPECT_STREQ(markText(Mark::Circle), "○");
    EXPECT_STREQ(markText(Mark::Triangle), "△");
    EXPECT_STREQ(markText(Mark::Cross), "×");
    EXPECT_STREQ(markText(Mark::None), "");
}

}  // namespace
}  // namespace pekorina
