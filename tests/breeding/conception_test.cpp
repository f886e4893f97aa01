// The foal's conception replayed from given random streams. Each stream holds exactly the numbers
// the rules draw, so a draw too many throws and a draw too few leaves numbers over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/breeding.h"
#include "breeding/fixtures.h"

namespace pekorina {
namespace {

using test::damWith;

// Serves both as absolute values and as differences. The zero defaults let a table row write {}
// for "nothing gained".
struct Abilities {
    double topSpeed = 0, stamina = 0, acceleration = 0, spurt = 0;
};

// The abilities before any factor or bonus, straight from the table.
Abilities startValues(const std::string& pedigree) {
    // Acceleration and spurt start from fixed values; of these two, only spurt is then changed by
    // the table, losing 0.1 for each ancestor without a factor.
    Abilities a{0, 0, 1, 2.5};
    for (int k = 0; k < 15; ++k) {
        const AncestorEntry& e = ancestorTable[codeGroup(pedigree, k)];
        a.topSpeed += e.speedPoints;
        a.stamina += e.staminaPoints;
        if (e.factorKind == 0) a.spurt -= 0.1;
    }
    // Speed is a mean over the fifteen ancestors, but stamina is divided by 5: sums of 120 and 112
    // give 8 and 22.4.
    a.topSpeed /= 15;
    a.stamina /= 5;
    return a;
}

// The outcome of one replayed conception: the state it wrote, the result it returned, the gain
// over the table's values and how many numbers were not drawn.
struct Conceived {
    GameState g;
    FoalResult foal;
    Abilities gain;  // what factors and bonuses added to the start values
    std::size_t left = 0;
};

// Runs one conception on a fresh GameState that has just the sire and the dam set. If the stream
// is too short, RandomExhausted passes through to the caller and no Conceived is returned.
Conceived conceive(int sire, const std::string& dam, std::vector<double> randoms) {
    Conceived c;
    c.g.chosenSire = sire;
    c.g.damCode = dam;
    ReplayRandom r(std::move(randoms));
    c.foal = conceiveFoal(c.g, r);
    c.left = r.remaining();
    // Must come after conceiveFoal, which writes the foal's pedigreeCode; the start values are
    // those of the foal's fifteen ancestors, not of the dam's.
    const Abilities base = startValues(c.g.pedigreeCode);
    c.gain = {c.g.topSpeed - base.topSpeed, c.g.stamina - base.stamina,
              c.g.acceleration - base.acceleration, c.g.spurt - base.spurt};
    return c;
}

// The gains are differences of rounded sums, so they are compared within 1e-9 and not for
// equality. The labels tell which of the four abilities failed.
void expectGain(const Conceived& c, Abilities want) {
    EXPECT_NEAR(c.gain.topSpeed, want.topSpeed, 1e-9) << "topSpeed";
    EXPECT_NEAR(c.gain.stamina, want.stamina, 1e-9) << "stamina";
    EXPECT_NEAR(c.gain.acceleration, want.acceleration, 1e-9) << "acceleration";
    EXPECT_NEAR(c.gain.spurt, want.spurt, 1e-9) << "spurt";
}

TEST(Conception, JoinsTheCodesAndStartsFromTheTable) {
    // Dam positions hold 011..025, so the foal's dam side shows which positions it took.
    std::string dam;
    // Position p holds ancestor 10 + p, always two digits, so the added "0" makes each group three
    // digits long.
    for (int p = 1; p <= 15; ++p) dam += "0" + std::to_string(10 + p);
    // The one number decides the outcross bonus, and 0.4 misses it, leaving the bare table values.
    // The foal's code is the sire's eight groups followed by dam positions 1, 2, 3, 6, 9, 10 and
    // 13.
    const Conceived c = conceive(8, dam, {0.4});
    EXPECT_EQ(c.g.pedigreeCode, "125114009010057115044116011012013016019020023");
    EXPECT_EQ(c.left, 0u);
    // Speed points sum to 120, stamina points to 112; four positions carry no factor.
    EXPECT_DOUBLE_EQ(c.g.topSpeed, 8.0);
    EXPECT_DOUBLE_EQ(c.g.stamina, 22.4);
    EXPECT_DOUBLE_EQ(c.g.acceleration, 1.0);
    // 2.5 less four times 0.1; repeated subtraction of 0.1 is not exact in binary, hence the
    // tolerance.
    EXPECT_NEAR(c.g.spurt, 2.1, 1e-12);
}

// Sire 8: 125(10) 114(1) 009(4) 010(1) 057(6) 115 044(5) 116; sire 4: 008(16) 009(4) 010(1)
// 012(19) 013(5) 011 014(11) 015(6); sire 27 holds 009(4) at groups 3 and 6.
TEST(Conception, FactorCountsAndBonuses) {
    struct Case {
        const char* what;
        int sire;
        std::string dam;
        std::vector<double> randoms;
        int factorMatches, singleMatches;
        Abilities gain;
    };
    // Numbers are used in this order: the factor draws, the outcross test with its extras, then
    // the single-coincidence test with its amounts. In the case with every bonus, 0.3 is the
    // factor, 0.9 wins the outcross bonus, 0.1 to 0.4 set its extras, 0.5 wins the single bonus
    // and 0.6 to 0.9 scale it; top speed gains 0.5 + 5 + 3.2 + 3 = 11.7. The chances depend on the
    // counts: 0.5 wins the outcross bonus with no coincidence but misses it with two.
    const Case cases[] = {
        {"no coincidence, outcross bonus", 8, damWith({}), {0.5}, 0, 0, {5, 7, 2, 2}},
        {"no coincidence, no bonus", 8, damWith({}), {0.4}, 0, 0, {}},
        {"one group met twice: the second counts half",
         8,
         damWith({{3, 114}, {11, 114}}),
         {0.3, 0.6, 0.5},
         2,
         0,
         {(0.3 + 0.2) + (0.6 + 0.2) / 2, 0, 0, 0}},
        {"one single coincidence with every bonus",
         8,
         damWith({{5, 114}}),
         {0.3, 0.9, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
         1,
         1,
         {(0.3 + 0.2) + 5 + (3 + 2 * 0.1) + 5 * 0.6, 7 + (10 + 10 * 0.2) + 7 * 0.7,
          2 + (1 + 0.3) + 2 * 0.8, 2 + (1 + 0.4) + 2 * 0.9}},
        {"one single coincidence, both bonuses missed",
         8,
         damWith({{5, 114}}),
         {0.3, 0.4, 0.4},
         1,
         1,
         {0.3 + 0.2, 0, 0, 0}},
        {"five single coincidences in sire-group order, r > 5",
         4,
         damWith({{2, 8}, {4, 9}, {6, 10}, {8, 12}, {15, 13}}),
         {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95},
         5,
         5,
         {(0.3 + 0.2) + (0.4 + 0.2) + (0.8 + 0.2) + 5 + 3, (0.5 + 0.2) + (0.9 + 0.2) + 7 + 10,
          (0.6 / 2 + 0.1) + 2 + 1, (0.1 + 0.1) + (0.2 / 2 + 0.1) + (0.7 / 3 + 0.05) + 2 + 1}},
        {"six coincidences: no outcross draw at all",
         8,
         damWith({{1, 114}, {2, 114}, {3, 114}, {4, 114}, {5, 114}, {6, 114}}),
         {0, 0, 0, 0, 0, 0},
         6,
         0,
         {0.2 + 0.2 / 2 + 0.2 / 3 + 0.2 / 4 + 0.2 / 5 + 0.2 / 6, 0, 0, 0}},
        {"repeats lower the single bonus's threshold to 5",
         8,
         damWith({{1, 114}, {2, 114}, {7, 10}}),
         {0, 0, 0, 0, 0.4, 0.5, 0.5, 0.5, 0.5},
         3,
         1,
         {0.2 + 0.1 + 0.2 + 2.5, 3.5, 1, 1}},
        {"three coincidences, one single: outcross bonus without its one-coincidence extra",
         8,
         damWith({{1, 114}, {2, 114}, {7, 10}}),
         {0, 0, 0, 0.9, 0.4, 0.5, 0.5, 0.5, 0.5},
         3,
         1,
         {0.2 + 0.1 + 0.2 + 5 + 2.5, 7 + 3.5, 2 + 1, 2 + 1}},
        {"an ancestor in two sire groups counts once for each, each first",
         27,
         damWith({{3, 9}}),
         {0.2, 0.4, 0, 0},
         2,
         2,
         {0, 0, 0, 0.2 + 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Conceived got = conceive(c.sire, c.dam, c.randoms);
        // Checked before the gains because a wrong number of draws shifts every later number to
        // another use, which makes the gains hard to read.
        EXPECT_EQ(got.left, 0u);
        EXPECT_EQ(got.foal.factorMatchCount, c.factorMatches);
        EXPECT_EQ(got.foal.singleMatchCount, c.singleMatches);
        expectGain(got, c.gain);
    }
}

// One coincidence at dam position 4, which the foal does not inherit; the last two numbers are
// the missed outcross and single-coincidence draws. Each sire holds the ancestor in one group
// only: 13 holds 110 (2), 9 holds 129 (3), 4 holds 015 (6), 2 holds 027 (7), 21 holds 043 (8),
// 5 holds 031 (9), 0 holds 004 (12), 10 holds 038 (14), 11 holds 089 (15).
TEST(Conception, FactorEffects) {
    struct Case {
        const char* what;
        int sire, ancestor;
        std::vector<double> randoms;
        Abilities gain;
    };
    // Each gain is written as the draw, scaled, plus a fixed part, so it shows which number went
    // to which ability. For factor 13, 0.3 gives stamina 0.3 + 1.5 = 1.8 and 0.6 takes 0.6 / 3 +
    // 0.05 = 0.25 from acceleration. For factor 18 the first number only decides whether the
    // effect happens; at 0.5 no further factor number is drawn.
    const Case cases[] = {
        {"17 lowers spurt without a draw", 10, 94, {0, 0}, {0, 0, 0, -0.1}},
        {"13 lowers acceleration", 10, 93, {0.3, 0.6, 0, 0}, {0, 0.3 + 1.5, -(0.6 / 3 + 0.05), 0}},
        {"11 lowers acceleration", 2, 28, {0.3, 0.6, 0, 0}, {0, 0.3 + 0.2, -(0.6 / 3 + 0.05), 0}},
        {"18 under 0.1", 3, 20, {0.05, 0.3, 0.6, 0, 0}, {0, 0, 0.3 + 1.5, 0.6 + 0.2}},
        {"18 at 0.1 or more", 3, 20, {0.5, 0, 0}, {}},
        // Below 0.1 in double precision, but 0.1 once rounded to single precision.
        {"18 just under 0.1", 3, 20, {0.0999999999, 0, 0}, {}},
        {"19 raises all four in order",
         4,
         12,
         {0.1, 0.2, 0.3, 0.4, 0, 0},
         {0.1 + 0.2, 0.2 + 0.2, 0.3 / 2 + 0.1, 0.4 / 3 + 0.05}},
        {"the sire himself (10)", 8, 125, {0.5, 0.3, 0, 0}, {0.5 + 0.8, 0, 0, 0.3 / 3 + 0.05}},
        {"2 raises stamina", 13, 110, {0.3, 0, 0}, {0, 0.3 + 0.2, 0, 0}},
        {"3 raises acceleration by a half", 9, 129, {0.6, 0, 0}, {0, 0, 0.6 / 2 + 0.1, 0}},
        {"6 raises speed, then acceleration",
         4,
         15,
         {0.3, 0.6, 0, 0},
         {0.3 + 0.2, 0, 0.6 / 2 + 0.1, 0}},
        {"7 raises speed, then spurt by a third",
         2,
         27,
         {0.3, 0.6, 0, 0},
         {0.3 + 0.2, 0, 0, 0.6 / 3 + 0.05}},
        {"8 raises speed from 0.8", 21, 43, {0.3, 0, 0}, {0.3 + 0.8, 0, 0, 0}},
        {"9 raises speed from 0.8, then acceleration",
         5,
         31,
         {0.3, 0.6, 0, 0},
         {0.3 + 0.8, 0, 0.6 / 2 + 0.1, 0}},
        {"12 raises stamina, then spurt",
         0,
         4,
         {0.3, 0.6, 0, 0},
         {0, 0.3 + 0.2, 0, 0.6 / 3 + 0.05}},
        {"14 raises acceleration by a whole draw", 10, 38, {0.3, 0, 0}, {0, 0, 0.3 + 0.2, 0}},
        {"15 raises acceleration, then spurt",
         11,
         89,
         {0.3, 0.6, 0, 0},
         {0, 0, 0.3 / 2 + 0.1, 0.6 / 3 + 0.05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Position 4 is outside the foal's pedigree, so the start values stay those of the filler
        // dam and the gain is the factor's effect alone.
        const Conceived got = conceive(c.sire, damWith({{4, c.ancestor}}), c.randoms);
        EXPECT_EQ(got.left, 0u);
        EXPECT_EQ(got.foal.factorMatchCount, 1);
        EXPECT_EQ(got.foal.singleMatchCount, 1);
        expectGain(got, c.gain);
    }
}

TEST(Conception, DamPositionsTheFoalDoesNotInheritStillCount) {
    // These eight are the positions left over once the foal has taken 1, 2, 3, 6, 9, 10 and 13.
    for (int p : {4, 5, 7, 8, 11, 12, 14, 15}) {
        SCOPED_TRACE(p);
        const Conceived c = conceive(8, damWith({{p, 114}}), {0.5, 0, 0});
        // The sire's eight groups take the first 24 digits. The remaining 21 must be seven
        // fillers, which proves that 114 was counted without being inherited.
        EXPECT_EQ(c.g.pedigreeCode.substr(24), damWith({}).substr(0, 21));
        EXPECT_EQ(c.foal.factorMatchCount, 1);
        EXPECT_EQ(c.foal.matchCount, 1);
        expectGain(c, {0.5 + 0.2, 0, 0, 0});
    }
}

TEST(Conception, ShortStreamRunsOut) {
    // 0.3 goes to the factor and 0.9 wins the outcross bonus, whose first extra then finds the
    // stream empty.
    EXPECT_THROW(conceive(8, damWith({{5, 114}}), {0.3, 0.9}), RandomExhausted);
}

}  // namespace
}  // namespace pekorina
