#include "league/rating.h"

#include <algorithm>
#include <cmath>

namespace pekorina {

void rateRace(std::array<Rating, kRunnerCount>& runners,
              const std::array<int, kRunnerCount>& places) {
    constexpr int n = kRunnerCount;
    std::array<double, n> variance{};
    double c2 = 0;
    double topMu = runners[0].mu;
    for (int s = 0; s < n; ++s) {
        const Rating& r = runners[s];
        variance[s] = r.sigma * r.sigma + rating::kTau * rating::kTau;
        c2 += variance[s] + rating::kBeta * rating::kBeta;
        topMu = std::max(topMu, r.mu);
    }
    const double c = std::sqrt(c2);

    // exp(μ/c) only ever appears in ratios, so every term is taken relative to the highest μ:
    // nothing overflows however far the ratings drift apart.
    std::array<double, n> strength{};
    std::array<int, n> slotOfPlace{};
    for (int s = 0; s < n; ++s) {
        strength[s] = std::exp((runners[s].mu - topMu) / c);
        slotOfPlace[places[s] - 1] = s;
    }
    // behind[p]: the strengths of the runners placed p + 1 or later, the field the (p + 1)-th
    // place was chosen from.
    std::array<double, n> behind{};
    double sum = 0;
    for (int p = n - 1; p >= 0; --p) {
        sum += strength[slotOfPlace[p]];
        behind[p] = sum;
    }

    for (int s = 0; s < n; ++s) {
        const int last = places[s] - 1;
        double omega = 1;  // the place it took
        double delta = 0;
        for (int p = 0; p <= last; ++p) {
            const double share = strength[s] / behind[p];
            omega -= share;
            delta += share * (1 - share);
        }
        const double v = variance[s];
        const double gamma = std::sqrt(v) / c;
        runners[s].mu += v / c * omega;
        runners[s].sigma = std::sqrt(v * std::max(1 - gamma * v / c2 * delta, rating::kKappa));
    }
}

}  // namespace pekorina
