#include "race/odds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "race/race.h"
#include "state/random.h"

namespace pekorina {

namespace {

// One race from the set-up into `field`, a working copy of it: the abilities are restored first,
// because the final stretch scales them and the spurts use up stamina.
void runOne(const GameState& g, const RaceField& setup, RaceField& field, std::uint64_t seed,
            long k, OddsTally& t) {
    for (int s = 0; s < kRunnerCount; ++s) copyStartingValues(setup.runners[s], field.runners[s]);
    SeededRandom r(seed, static_cast<std::uint64_t>(k));
    startRace(g, field);
    while (!raceStep(g, field, r).ended) {
    }
    for (int s = 0; s < kRunnerCount; ++s) {
        const int place = field.runners[s].placing;
        if (place >= 1 && place <= kRunnerCount) ++t.places[s][place - 1];
    }
    if (field.endedByLimit) ++t.endedByLimit;
    ++t.races;
}

}  // namespace

OddsTally& OddsTally::operator+=(const OddsTally& other) {
    races += other.races;
    endedByLimit += other.endedByLimit;
    for (int s = 0; s < kRunnerCount; ++s)
        for (int p = 0; p < kRunnerCount; ++p) places[s][p] += other.places[s][p];
    return *this;
}

OddsTally runRaces(const GameState& g, const RaceField& f, std::uint64_t seed, long first,
                   long count) {
    OddsTally t;
    RaceField field = f;
    for (long k = first; k < first + count; ++k) runOne(g, f, field, seed, k, t);
    return t;
}

OddsTally runRacesInParallel(const GameState& g, const RaceField& f, std::uint64_t seed, long runs,
                             int jobs, const std::function<void(long)>& progress) {
    // Races are handed out in small chunks rather than split up front, so a thread slowed by
    // other work on the machine does not hold the batch up.
    constexpr long kChunk = 32;
    std::atomic<long> next{0};
    std::atomic<long> done{0};
    std::mutex m;
    std::condition_variable finished;
    int running = 0;

    const int want = std::clamp<long>(jobs, 1, std::max(1L, (runs + kChunk - 1) / kChunk));
    std::vector<OddsTally> tallies(static_cast<std::size_t>(want));
    auto work = [&](OddsTally& t) {
        RaceField field = f;
        for (;;) {
            const long start = next.fetch_add(kChunk, std::memory_order_relaxed);
            if (start >= runs) break;
            const long end = std::min(start + kChunk, runs);
            for (long k = start; k < end; ++k) runOne(g, f, field, seed, k, t);
            done.fetch_add(end - start, std::memory_order_relaxed);
        }
        std::lock_guard lock(m);
        --running;
        finished.notify_one();
    };

    std::vector<std::thread> threads;
    for (int j = 0; j < want; ++j) {
        {
            std::lock_guard lock(m);
            ++running;
        }
        try {
            threads.emplace_back(work, std::ref(tallies[static_cast<std::size_t>(j)]));
        } catch (const std::system_error&) {
            // The system grants no more threads: the ones running share the races.
            std::lock_guard lock(m);
            --running;
            break;
        }
    }
    if (threads.empty()) {
        // Not even one: the calling thread runs them all.
        {
            std::lock_guard lock(m);
            ++running;
        }
        work(tallies[0]);
    }

    if (progress) {
        std::unique_lock lock(m);
        while (
            !finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; }))
            progress(done.load(std::memory_order_relaxed));
    }
    for (std::thread& t : threads) t.join();
    if (progress) progress(done.load());

    OddsTally total;
    for (const OddsTally& t : tallies) total += t;
    return total;
}

Interval wilsonInterval(long hits, long trials) {
    if (trials <= 0) return {0, 1};
    constexpr double z = 1.959963984540054;  // the normal quantile of 97.5 %
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(hits) / n;
    const double z2n = z * z / n;
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = z / (1 + z2n) * std::sqrt(p * (1 - p) / n + z2n / (4 * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace pekorina
