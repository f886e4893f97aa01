// The rating update held against figures worked out apart from the game's code.

#include "league/rating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace pekorina {
namespace {

void expectClose(double want, double got, const char* what, int step) {
    EXPECT_LE(std::abs(got - want), 1e-9 * std::abs(want))
        << what << " at " << step << ": want " << want << ", got " << got;
}

// One race of six, worked out by hand at 40 digits: places 3 1 6 2 5 4 by slot, every runner
// with its own μ and σ, one of them with the σ a mouse starts with.
TEST(Rating, OneRaceMatchesFiguresWorkedOutByHand) {
    std::array<Rating, kRunnerCount> runners = {
        {{25, 25.0 / 3}, {30, 6}, {20, 8}, {27.5, 4}, {22, 7.5}, {25, 2}}};
    const std::array<int, kRunnerCount> places = {3, 1, 6, 2, 5, 4};
    const Rating want[kRunnerCount] = {
        {26.294450511881983, 8.1460592390113869}, {31.510397914670890, 5.9838199216987030},
        {15.673711697164769, 7.7239224577029776}, {27.989033791263976, 3.9942983182244789},
        {20.775932696896365, 7.2755142742656239}, {24.992837384937900, 2.0008278606399438},
    };
    rateRace(runners, places);
    for (int s = 0; s < kRunnerCount; ++s) {
        expectClose(want[s].mu, runners[s].mu, "mu", s);
        expectClose(want[s].sigma, runners[s].sigma, "sigma", s);
    }
}

// The update written out plainly from its definition: the runners taken in order of place, each
// sum over the places at or ahead of the runner's, every exponential on the raw μ.
void plainUpdate(std::vector<double>& mu, std::vector<double>& sigma, const std::vector<int>& who,
                 const std::vector<int>& place) {
    const double beta = 25.0 / 6, tau = 25.0 / 300, kappa = 0.0001;
    const std::size_t n = who.size();
    std::vector<double> var(n);
    double c = 0;
    for (std::size_t i = 0; i < n; ++i) {
        var[i] = std::pow(sigma[who[i]], 2) + tau * tau;
        c += var[i] + beta * beta;
    }
    c = std::sqrt(c);
    std::vector<double> newMu(n), newSigma(n);
    for (std::size_t i = 0; i < n; ++i) {
        double omega = 0, delta = 0;
        for (std::size_t q = 0; q < n; ++q) {
            if (place[q] > place[i]) continue;
            double cq = 0;
            for (std::size_t s = 0; s < n; ++s)
                if (place[s] >= place[q]) cq += std::exp(mu[who[s]] / c);
            const double p = std::exp(mu[who[i]] / c) / cq;
            omega += (q == i ? 1.0 : 0.0) - p;
            delta += p * (1 - p);
        }
        omega *= var[i] / c;
        delta *= std::sqrt(var[i]) / c * var[i] / (c * c);
        newMu[i] = mu[who[i]] + omega;
        newSigma[i] = std::sqrt(var[i] * std::max(1 - delta, kappa));
    }
    for (std::size_t i = 0; i < n; ++i) {
        mu[who[i]] = newMu[i];
        sigma[who[i]] = newSigma[i];
    }
}

// Thousands of races among a pool of mice, the ratings drifting far apart: ours and the plain
// one agree on every μ and σ after every race.
TEST(Rating, LongSequenceAgreesWithAPlainImplementation) {
    constexpr int kMice = 30;
    std::vector<Rating> ours(kMice);
    std::vector<double> mu(kMice, 25.0), sigma(kMice, 25.0 / 3);
    std::mt19937_64 gen(20111);
    std::vector<int> pool(kMice);
    std::iota(pool.begin(), pool.end(), 0);
    for (int race = 0; race < 5000; ++race) {
        std::shuffle(pool.begin(), pool.end(), gen);
        std::vector<int> who(pool.begin(), pool.begin() + kRunnerCount);
        // The lower half of the pool tends to lose, so the ratings spread as in a real league.
        std::vector<std::pair<int, int>> form;  // (luck plus number, mouse)
        for (int m : who) form.push_back({m + static_cast<int>(gen() % 12), m});
        std::sort(form.begin(), form.end());
        std::vector<int> order;
        for (const auto& f : form) order.push_back(f.second);
        std::vector<int> place(kRunnerCount);
        std::array<Rating, kRunnerCount> field;
        std::array<int, kRunnerCount> places;
        for (int s = 0; s < kRunnerCount; ++s) {
            place[s] =
                static_cast<int>(std::find(order.begin(), order.end(), who[s]) - order.begin()) + 1;
            field[s] = ours[who[s]];
            places[s] = place[s];
        }
        rateRace(field, places);
        plainUpdate(mu, sigma, who, place);
        for (int s = 0; s < kRunnerCount; ++s) {
            ours[who[s]] = field[s];
            expectClose(mu[who[s]], field[s].mu, "mu", race);
            expectClose(sigma[who[s]], field[s].sigma, "sigma", race);
        }
        if (HasFailure()) break;
    }
    // The sequence did spread them: the test ran where the update matters.
    const auto [lo, hi] = std::minmax_element(mu.begin(), mu.end());
    EXPECT_GT(*hi - *lo, 10);
}

}  // namespace
}  // namespace pekorina
