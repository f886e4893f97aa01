#pragma once
// How strong a mouse is believed to be after the league races it ran: a mean μ and an uncertainty
// σ, moved after every race by the Plackett–Luce update of the Bayesian approximation method for
// online ranking (Journal of Machine Learning Research 12, 2011, algorithm 4), each runner a team
// of one and its place its rank. A mouse is ranked by μ − 3σ: what it is almost surely worth, so
// a mouse that won its one race does not stand above one that has proved itself over thirty.

#include <array>

#include "race/RaceField.h"

namespace pekorina {

namespace rating {
inline constexpr double kMu = 25.0;           // where every new mouse starts
inline constexpr double kSigma = 25.0 / 3.0;  // and how unsure of it we are
inline constexpr double kBeta = 25.0 / 6.0;   // the spread of one race's performance
inline constexpr double kKappa = 0.0001;      // σ² never shrinks by more than this factor
inline constexpr double kTau = 25.0 / 300.0;  // added to σ before each race
}  // namespace rating

struct Rating {
    double mu = rating::kMu;
    double sigma = rating::kSigma;

    bool operator==(const Rating&) const = default;
};

// What the standings order by: μ − 3σ.
inline double standing(const Rating& r) {
    return r.mu - 3.0 * r.sigma;
}

// One race of six: `runners` in slot order, `places` the place of each slot (1 is the winner;
// every place once). Every σ first grows to √(σ² + τ²), so a rating can still move after many
// races; then the update.
void rateRace(std::array<Rating, kRunnerCount>& runners,
              const std::array<int, kRunnerCount>& places);

}  // namespace pekorina
