#pragma once
// The ranks a career climbs, D to S, as GameState::rank holds them.

namespace pekorina {

constexpr int kRankD = 0;
constexpr int kRankC = 1;
constexpr int kRankB = 2;
constexpr int kRankA = 3;
constexpr int kRankS = 4;

}  // namespace pekorina
