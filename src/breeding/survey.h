#pragma once
// Many conceptions of one mating, summed up as the player reads them: the spread of each of the
// foal's four abilities and how often each bonus comes. The breeding report and
// `pekorina-sim breed --runs` take their figures from here, so the two always agree.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "breeding/breeding.h"

namespace pekorina {

// The foals the breeding report conceives for each sire.
inline constexpr long kReportFoals = 2000;

// Nearest-rank percentiles of one ability over the foals.
struct Spread {
    double mean = 0;
    double min = 0;
    double p10 = 0;
    double q1 = 0;
    double median = 0;
    double q3 = 0;
    double p90 = 0;
    double max = 0;
};

struct ConceptionSurvey {
    long foals = 0;
    std::array<Spread, kAbilityCount> abilities{};
    // How many foals got each bonus.
    long outcrossBonus = 0;
    long singleFactorBonus = 0;
    long fiveSinglesBonus = 0;
    long singleMatchBonus = 0;
    // The counts and the comment of the last foal's mating: with one dam, every foal's.
    FoalResult mating;
};

// The bonuses in the order they are shown: the outcross bonus, its one- and five-coincidence
// extras, then the single-coincidence bonus; how many foals got each.
inline constexpr int kBonusCount = 4;
inline std::array<long, kBonusCount> bonusCounts(const ConceptionSurvey& s) {
    return {s.outcrossBonus, s.singleFactorBonus, s.fiveSinglesBonus, s.singleMatchBonus};
}

// Conceives `foals` (at least 1) foals of catalogue row sireRow. Foal n draws from
// WeylRandom(seed, n), whose draws spread evenly over the foals: first its dam when damCode is
// empty (a new random dam for every foal), then its conception. A survey of 2,000 foals so puts
// its quartiles about where one of 200,000 puts them, and comes out the same wherever it runs.
// `sorted`, when given, receives each ability's values over the foals, in ascending order.
using AbilityValues = std::array<std::vector<double>, kAbilityCount>;
ConceptionSurvey surveyConceptions(int sireRow, const std::string& damCode, long foals,
                                   std::uint64_t seed, AbilityValues* sorted = nullptr);

// The nearest-rank percentile of sorted values: the smallest value with at least the share p of
// the values at or below it.
double percentile(const std::vector<double>& sorted, double p);

// The seed of the breeding report for a mating: the same mating always shows the same figures.
std::uint64_t surveySeed(int sireRow, const std::string& damCode);

// The sires the breeding report sets side by side, oldest first, all mated with one dam.
inline constexpr std::size_t kComparedSires = 3;
struct SireComparison {
    std::string damCode;
    std::vector<int> sires;  // catalogue rows
};

// The sire joins the comparison as its newest; a sire already in it moves there. A fourth sire
// pushes the oldest out, and another dam starts the comparison afresh: figures for another dam
// would mislead.
void compareSire(SireComparison& c, const std::string& damCode, int sireRow);

}  // namespace pekorina
