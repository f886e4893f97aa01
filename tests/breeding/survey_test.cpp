// Many conceptions of one mating summed up (the breeding report and breed --runs), and the sires
// the report compares.

#include "breeding/survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "breeding/fixtures.h"
#include "state/random.h"

namespace pekorina {
namespace {

// A dam as the game draws one.
std::string drawnDam(std::uint64_t stream) {
    SeededRandom r(99, stream);
    return drawDamCode(r);
}

// The report's 2,000 foals put each quartile where 200,000 foals of another seed put it: within
// 1 % of its value, or within one percentage point of its rank. The second reading matters where
// a bonus comes to exactly half (or a quarter) of the foals: the quartile then sits at a gap
// between two clusters of foals, and either edge of the gap is as right as the other.
TEST(ConceptionSurvey, TheReportsQuartilesAgreeWithA200000FoalReference) {
    struct Case {
        int sire;
        std::string dam;
    };
    const Case cases[] = {
        {8, test::damWith({})},  // no coincidence: two clusters, 5/12 without the bonus
        {16, drawnDam(3)},       // one coincidence: the outcross bonus to exactly half
        {5, drawnDam(2)},        // five coincidences, three of them single
    };
    constexpr double kLevels[] = {0.25, 0.5, 0.75};
    for (const Case& c : cases) {
        SCOPED_TRACE("sire " + std::to_string(c.sire) + " dam " + c.dam);
        const ConceptionSurvey report =
            surveyConceptions(c.sire, c.dam, kReportFoals, surveySeed(c.sire, c.dam));
        AbilityValues reference;
        surveyConceptions(c.sire, c.dam, 200'000, 20260101, &reference);
        for (int a = 0; a < kAbilityCount; ++a) {
            const Spread& s = report.abilities[a];
            const double quartiles[] = {s.q1, s.median, s.q3};
            for (int q = 0; q < 3; ++q) {
                const double level = kLevels[q];
                const double value = percentile(reference[a], level);
                const bool closeInValue =
                    std::fabs(quartiles[q] - value) <= 0.01 * std::fabs(value);
                const bool closeInRank = quartiles[q] >= percentile(reference[a], level - 0.01) &&
                                         quartiles[q] <= percentile(reference[a], level + 0.01);
                EXPECT_TRUE(closeInValue || closeInRank)
                    << "ability " << a << " level " << level << ": " << quartiles[q]
                    << ", reference " << value;
            }
        }
    }
}

// The draws spread evenly over the foals, so a bonus's share is its chance to within a foal or
// two, not the ±1 % of independent draws; and the spread is read from the foals in order.
TEST(ConceptionSurvey, SharesComeOutAtTheirChancesAndTheSpreadIsOrdered) {
    // No coincidence: the outcross bonus with chance 7/12 and nothing else.
    const ConceptionSurvey s = surveyConceptions(8, test::damWith({}), 2000, 5);
    EXPECT_EQ(s.foals, 2000);
    EXPECT_NEAR(static_cast<double>(s.outcrossBonus), 2000 * 7.0 / 12, 2);
    EXPECT_EQ(s.singleFactorBonus + s.fiveSinglesBonus + s.singleMatchBonus, 0);
    EXPECT_EQ(s.mating.factorMatchCount, 0);
    for (const Spread& v : s.abilities) {
        EXPECT_LE(v.min, v.p10);
        EXPECT_LE(v.p10, v.q1);
        EXPECT_LE(v.q1, v.median);
        EXPECT_LE(v.median, v.q3);
        EXPECT_LE(v.q3, v.p90);
        EXPECT_LE(v.p90, v.max);
        EXPECT_GE(v.mean, v.min);
        EXPECT_LE(v.mean, v.max);
    }
    // 5/12 of the foals without the bonus: the first quartile is a foal without it, the median
    // one with it (+5 top speed).
    EXPECT_DOUBLE_EQ(s.abilities[0].median - s.abilities[0].q1, 5);
    // The same seed, the same figures; another, others.
    EXPECT_EQ(surveyConceptions(8, test::damWith({}), 2000, 5).outcrossBonus, s.outcrossBonus);
    EXPECT_NE(surveySeed(8, test::damWith({})), surveySeed(9, test::damWith({})));
}

// Nearest ranks worked by hand: of n values, the share p is the ceil(p·n)-th smallest.
TEST(ConceptionSurvey, PercentilesAreTheNearestRanksOfASmallTable) {
    const std::vector<double> seven = {10, 20, 30, 40, 50, 60, 70};
    const std::vector<double> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        double p;
        double ofSeven, ofTen;
    } cases[] = {
        {0.00, 10, 1}, {0.10, 10, 1}, {0.25, 20, 3},  {0.50, 40, 5},
        {0.75, 60, 8}, {0.90, 70, 9}, {1.00, 70, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percentile(seven, c.p), c.ofSeven) << c.p;
        EXPECT_EQ(percentile(ten, c.p), c.ofTen) << c.p;
    }
    // Seven foals: each figure of the spread is the foal of its rank.
    AbilityValues sorted;
    const ConceptionSurvey s = surveyConceptions(5, drawnDam(2), 7, 11, &sorted);
    for (int a = 0; a < kAbilityCount; ++a) {
        const std::vector<double>& v = sorted[a];
        ASSERT_EQ(v.size(), 7u);
        const Spread& got = s.abilities[a];
        const double sum = v[0] + v[1] + v[2] + v[3] + v[4] + v[5] + v[6];
        EXPECT_EQ(
            (std::vector<double>{got.min, got.p10, got.q1, got.median, got.q3, got.p90, got.max}),
            (std::vector<double>{v[0], v[0], v[1], v[3], v[5], v[6], v[6]}))
            << "ability " << a;
        EXPECT_DOUBLE_EQ(got.mean, sum / 7);
    }
}

// Each bonus's count is the number of foals that got it, counted one conception at a time as the
// survey promises to draw them (foal n from WeylRandom(seed, n), first its dam when none is given).
TEST(ConceptionSurvey, EachBonusIsCountedOverTheFoals) {
    constexpr long kFoals = 3000;
    constexpr std::uint64_t kSeed = 77;
    struct Case {
        int sire;
        std::string dam;
    } cases[] = {
        {16, ""},  // a new random dam for every foal: every bonus but the five-singles one
        {5, "064065009010066018020031123122008110050022053"},  // five single coincidences
    };
    std::array<long, kBonusCount> seen{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sire);
        const ConceptionSurvey s = surveyConceptions(c.sire, c.dam, kFoals, kSeed);
        std::array<long, kBonusCount> counted{};
        GameState g;
        g.chosenSire = c.sire;
        g.damCode = c.dam;
        for (long n = 0; n < kFoals; ++n) {
            WeylRandom r(kSeed, static_cast<std::uint64_t>(n));
            if (c.dam.empty()) g.damCode = drawDamCode(r);
            const FoalResult foal = conceiveFoal(g, r);
            counted[0] += foal.outcrossBonus;
            counted[1] += foal.singleFactorBonus;
            counted[2] += foal.fiveSinglesBonus;
            counted[3] += foal.singleMatchBonus;
        }
        EXPECT_EQ(bonusCounts(s), counted);
        for (int b = 0; b < kBonusCount; ++b) seen[b] += counted[b];
    }
    for (int b = 0; b < kBonusCount; ++b) EXPECT_GT(seen[b], 0) << "the cases show bonus " << b;
}

TEST(SireComparison, KeepsTheLastThreeSiresOfOneDam) {
    struct Step {
        std::string dam;
        int sire;
        std::vector<int> after;
    };
    const std::string a = test::damWith({});
    const std::string b = test::damWith({{1, 5}});
    const Step steps[] = {
        {a, 4, {4}},       {a, 9, {4, 9}},    {a, 4, {9, 4}},  // looked at again: the newest
        {a, 1, {9, 4, 1}}, {a, 7, {4, 1, 7}},                  // a fourth: the oldest drops out
        {b, 7, {7}},                                           // another dam: afresh
    };
    SireComparison c;
    for (const Step& s : steps) {
        compareSire(c, s.dam, s.sire);
        EXPECT_EQ(c.sires, s.after) << "sire " << s.sire;
        EXPECT_EQ(c.damCode, s.dam);
    }
}

}  // namespace
}  // namespace pekorina
