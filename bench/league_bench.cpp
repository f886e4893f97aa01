// The league: a big league's wall time, the rating update, the standings of a huge league, and
// how well the rating finds the strongest mice.

#include <benchmark/benchmark.h>
#include <time.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "book/leagues.h"
#include "league/league.h"
#include "state/random.h"

namespace pekorina {
namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

int cores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Mice whose four abilities spread over what bred mice reach. Mixed: each ability on its own
// cycle, so that no one of them decides the order and many mice end up close in strength. Graded:
// a line from weak to strong, each ability seven tenths the mouse's class and three tenths its own.
std::vector<LeagueEntrant> spreadMice(int n, bool graded = false) {
    std::vector<LeagueEntrant> out;
    for (int i = 0; i < n; ++i) {
        const double cls = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        auto share = [&](int step) {
            const double own = static_cast<double>((i * step) % n) / n;
            return graded ? 0.7 * cls + 0.3 * own : own;
        };
        LeagueEntrant e;
        e.mouse.name = "チュウ" + std::to_string(i);
        e.mouse.abilities.topSpeed = 15 + 6 * share(1);
        e.mouse.abilities.stamina = 30 + 30 * share(37);
        e.mouse.abilities.acceleration = 1.5 + 1.0 * share(17);
        e.mouse.abilities.spurt = 1.5 + 3.0 * share(23);
        out.push_back(std::move(e));
    }
    return out;
}

// 600 mice, 20 rounds of the long distance: 2,000 races, every core. cpu-s is the CPU time of
// every thread per league: on a machine shared with other work, the wall time two idle cores
// would take is about half of it.
void BM_League600MiceTwentyRounds(benchmark::State& state) {
    std::uint64_t seed = 1;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        League l;
        l.seed = seed++;
        l.distance = 2;
        l.entrants = spreadMice(600);
        for (int r = 0; r < 20; ++r) runRound(l, cores());
        benchmark::DoNotOptimize(l.entrants[0].rating.mu);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    state.counters["jobs"] = cores();
    state.counters["cpu-s"] =
        (processCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_League600MiceTwentyRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

// The league of 600 mice after 20 rounds kept in a book on disk, all at once, then read back: what
// the league window waits for when a league ends and when a past league is opened.
void BM_KeepAndOpenBigLeague(benchmark::State& state) {
    League l;
    l.seed = 3;
    l.distance = 2;
    l.entrants = spreadMice(600);
    for (int r = 0; r < 20; ++r) runRound(l, cores());
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pekorina-bench-XXXXXX"));
    Book book(dir.filePath(QStringLiteral("league.db")).toStdString());
    const bool open = state.range(0) == 1;
    const std::int64_t kept = keepLeague(book, l);
    for (auto _ : state) {
        if (open)
            benchmark::DoNotOptimize(keptLeague(book, kept));
        else
            benchmark::DoNotOptimize(keepLeague(book, l));
    }
    state.SetLabel(open ? "open" : "keep");
}
BENCHMARK(BM_KeepAndOpenBigLeague)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Runner updates per second: one race rates six runners.
void BM_RatingUpdate(benchmark::State& state) {
    std::vector<Rating> pool(60);
    std::mt19937 gen(5);
    std::vector<std::array<int, kRunnerCount>> places(256);
    for (auto& p : places) {
        std::iota(p.begin(), p.end(), 1);
        std::shuffle(p.begin(), p.end(), gen);
    }
    std::size_t k = 0;
    for (auto _ : state) {
        const std::size_t base = (k * 6) % 54;
        std::array<Rating, kRunnerCount> field;
        for (int s = 0; s < kRunnerCount; ++s) field[s] = pool[base + s];
        rateRace(field, places[k % places.size()]);
        for (int s = 0; s < kRunnerCount; ++s) pool[base + s] = field[s];
        ++k;
    }
    benchmark::DoNotOptimize(pool[0].mu);
    state.SetItemsProcessed(state.iterations() * kRunnerCount);
}
BENCHMARK(BM_RatingUpdate);

// The standings of 10,000 entrants: their order and the text of every row.
void BM_Standings10000(benchmark::State& state) {
    std::vector<LeagueEntrant> entrants = spreadMice(10000);
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> mu(10, 40), sigma(1, 8.5);
    for (LeagueEntrant& e : entrants) {
        e.rating = {mu(gen), sigma(gen)};
        e.races = 20;
        e.wins = static_cast<int>(gen() % 20);
        e.topThree = e.wins;
        e.placeSum = 70;
    }
    for (auto _ : state) {
        std::vector<std::string> rows;
        rows.reserve(entrants.size());
        int rank = 0;
        for (int i : standingOrder(entrants)) {
            const LeagueEntrant& e = entrants[static_cast<std::size_t>(i)];
            char line[256];
            std::snprintf(line, sizeof line, "%d %s %.1f %.2f %.2f %d %d %.1f%% %.2f", ++rank,
                          e.mouse.name.c_str(), standing(e.rating), e.rating.mu, e.rating.sigma,
                          e.races, e.wins, 100.0 * e.topThree / e.races,
                          static_cast<double>(e.placeSum) / e.races);
            rows.emplace_back(line);
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Standings10000)->Unit(benchmark::kMillisecond);

// Kendall's tau between two scores of the same mice, ties counted as neither way.
double kendallTau(const std::vector<double>& a, const std::vector<double>& b) {
    long agree = 0, disagree = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = i + 1; j < a.size(); ++j) {
            const double x = (a[i] - a[j]) * (b[i] - b[j]);
            if (x > 0) ++agree;
            if (x < 0) ++disagree;
        }
    const double pairs = static_cast<double>(a.size() * (a.size() - 1) / 2);
    return static_cast<double>(agree - disagree) / pairs;
}

// How well the standing finds the strong: 60 mice, the truth being each one's mean place over
// 20,000 heats of six drawn at random from the 60 (the distances in turn, as in the league).
// Argument 0: the mixed mice, 1: the graded ones. The figures are the mean over five leagues.
void BM_RatingQuality(benchmark::State& state) {
    constexpr int kMice = 60;
    constexpr int kTruthHeats = 20000;
    const bool graded = state.range(0) == 1;
    for (auto _ : state) {
        League truth;
        truth.seed = 777;
        truth.entrants = spreadMice(kMice, graded);
        std::vector<std::vector<long>> placeSums(2, std::vector<long>(kMice));
        std::vector<std::vector<long>> raceCounts(2, std::vector<long>(kMice));
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&, t] {
                for (int k = t; k < kTruthHeats; k += 2) {
                    SeededRandom pick(999, static_cast<std::uint64_t>(k));
                    std::vector<int> all(kMice);
                    std::iota(all.begin(), all.end(), 0);
                    std::array<int, kRunnerCount> six{};
                    for (int s = 0; s < kRunnerCount; ++s) {
                        const int j = s + static_cast<int>(pick.next() * (kMice - s));
                        std::swap(all[s], all[j]);
                        six[s] = all[s];
                    }
                    LeagueRace race;
                    runHeat(truth, k + 1, 1, six, race);
                    for (int s = 0; s < kRunnerCount; ++s) {
                        placeSums[t][race.runners[s]] += race.places[s];
                        ++raceCounts[t][race.runners[s]];
                    }
                }
            });
        for (std::thread& t : threads) t.join();
        std::vector<double> strength(kMice);
        for (int m = 0; m < kMice; ++m)
            strength[m] = -static_cast<double>(placeSums[0][m] + placeSums[1][m]) /
                          static_cast<double>(raceCounts[0][m] + raceCounts[1][m]);

        // The mean over a few leagues of the same mice, so that one lucky draw does not decide.
        constexpr int kLeagues = 5;
        std::map<int, double> tauSum;
        for (int k = 0; k < kLeagues; ++k) {
            League l;
            l.seed = 2026 + static_cast<std::uint64_t>(k);
            l.entrants = spreadMice(kMice, graded);
            for (int round = 1; round <= 30; ++round) {
                runRound(l, cores());
                if (round != 5 && round != 10 && round != 20 && round != 30) continue;
                std::vector<double> standings;
                for (const LeagueEntrant& e : l.entrants) standings.push_back(standing(e.rating));
                tauSum[round] += kendallTau(standings, strength);
            }
        }
        for (const auto& [round, sum] : tauSum)
            state.counters["tau" + std::to_string(round)] = sum / kLeagues;
    }
}
BENCHMARK(BM_RatingQuality)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace pekorina
