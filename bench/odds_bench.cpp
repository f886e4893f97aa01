// The odds of a private race: races per second on one thread and on every core.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <thread>

#include "fields.h"
#include "race/odds.h"

namespace {

using namespace pekorina;
using bench::longPrivateRace;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// items_per_second is races per second of wall time. races/cpu-s divides by the CPU time every
// thread of the process used instead: on a machine shared with other work it is what one core of
// our own would run.
void BM_PrivateRaceOdds(benchmark::State& state) {
    GameState g;
    RaceField f;
    longPrivateRace(g, f);
    const int jobs = static_cast<int>(state.range(0));
    constexpr long kBatch = 2000;
    std::uint64_t seed = 1;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const OddsTally t = runRacesInParallel(g, f, seed++, kBatch, jobs);
        benchmark::DoNotOptimize(t.places[0][0]);
    }
    const double cpu = processCpuSeconds() - cpuStart;
    const double races = static_cast<double>(state.iterations() * kBatch);
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["races/cpu-s"] = benchmark::Counter(races / cpu);
}
// One thread, then every core, in the same run so the two figures share the machine's state.
BENCHMARK(BM_PrivateRaceOdds)
    ->Arg(1)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
