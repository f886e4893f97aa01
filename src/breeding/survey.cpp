/*
 * Simulates many conceptions of one mating and reduces each ability to a mean and percentiles.
 * surveyConceptions collects one vector of values per ability, and spreadOf sorts each in place
 * before percentile picks from it. Apart from that, compareSire maintains the short list of sires
 * set side by side for one dam.
 */
#include "breeding/survey.h"

#include <algorithm>
#include <cmath>

#include "state/GameState.h"
#include "state/random.h"
#include "state/text.h"

namespace pekorina {

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Ten values at p = 0.25 give ceil(2.5) = rank 3, so index 2.
    const double rank = std::ceil(p * static_cast<double>(sorted.size()));
    // A rank below 1, as from p = 0, goes to the first value; subtracting 1 from an unsigned zero
    // would wrap.
    const std::size_t i = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

namespace {

// Needs at least one value, since it divides by the size and reads front() and back();
// surveyConceptions ensures that by raising foals to 1. The caller's vector is left sorted.
Spread spreadOf(std::vector<double>& values) {
    Spread s;
    double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / static_cast<double>(values.size());
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.p10 = percentile(values, 0.10);
    s.q1 = percentile(values, 0.25);
    s.median = percentile(values, 0.50);
    s.q3 = percentile(values, 0.75);
    s.p90 = percentile(values, 0.90);
    s.max = values.back();
    return s;
}

}  // namespace

ConceptionSurvey surveyConceptions(int sireRow, const std::string& damCode, long foals,
                                   std::uint64_t seed, AbilityValues* sorted) {
    ConceptionSurvey out;
    out.foals = std::max(1L, foals);
    AbilityValues values;
    for (auto& v : values) v.reserve(static_cast<std::size_t>(out.foals));
    // One record for every foal: the conception sets everything it reads back.
    GameState g;
    g.chosenSire = sireRow;
    g.damCode = damCode;
    for (long n = 0; n < out.foals; ++n) {
        // A generator per foal keeps foal n's draws independent of how many numbers the earlier
        // foals used.
        WeylRandom r(seed, static_cast<std::uint64_t>(n));
        if (damCode.empty()) g.damCode = drawDamCode(r);
        out.mating = conceiveFoal(g, r);
        const Abilities foal = abilitiesOf(g);
        for (std::size_t a = 0; a < kAbilityCount; ++a)
            values[a].push_back(foal.*kAbilityFields[a].value);
        out.outcrossBonus += out.mating.outcrossBonus;
        out.singleFactorBonus += out.mating.singleFactorBonus;
        out.fiveSinglesBonus += out.mating.fiveSinglesBonus;
        out.singleMatchBonus += out.mating.singleMatchBonus;
    }
    for (int a = 0; a < kAbilityCount; ++a) out.abilities[a] = spreadOf(values[a]);
    // Has to come after the spreads: they read the values and leave them in the ascending order
    // the caller is promised.
    if (sorted) *sorted = std::move(values);
    return out;
}

std::uint64_t surveySeed(int sireRow, const std::string& damCode) {
    Fnv1a64 h;
    h.add(static_cast<unsigned char>(sireRow));
    h.add(damCode);
    return h.value();
}

void compareSire(SireComparison& c, const std::string& damCode, int sireRow) {
    if (c.damCode != damCode) {
        c.damCode = damCode;
        c.sires.clear();
    }
    // Erasing first keeps each row unique and the order by age: 1, 2, 3 with 1 added becomes 2, 3,
    // 1, and adding 4 then gives 3, 1, 4.
    std::erase(c.sires, sireRow);
    c.sires.push_back(sireRow);
    if (c.sires.size() > kComparedSires) c.sires.erase(c.sires.begin());
}

}  // namespace pekorina
