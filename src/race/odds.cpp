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

// How many steps a race runs between two looks at the stop rule: a step takes about a
// microsecond, so a cancel takes effect within a tenth of a millisecond, and the clock is read
// rarely enough to cost nothing.
constexpr long kStepsBetweenStopChecks = 64;

// One race from the set-up into `field`, a working copy of it: the abilities are restored first,
// because the final stretch scales them and the spurts use up stamina. Returns false, counting
// nothing, when `stop` ends the race before its finish.
bool runOne(const GameState& g, const RaceField& setup, RaceField& field, std::uint64_t seed,
            long k, OddsTally& t, const OddsStop& stop = {}) {
    for (int s = 0; s < kRunnerCount; ++s) copyStartingValues(setup.runners[s], field.runners[s]);
    SeededRandom r(seed, static_cast<std::uint64_t>(k));
    startRace(g, field);
    const bool mayStop = !stop.never();
    for (long step = 1; !raceStep(g, field, r).ended && !raceOverran(field); ++step)
        if (mayStop && step % kStepsBetweenStopChecks == 0 && stop.reached()) return false;
    for (int s = 0; s < kRunnerCount; ++s) {
        const int place = field.runners[s].placing;
        if (place >= 1 && place <= kRunnerCount) ++t.places[s][place - 1];
    }
    if (field.endedByLimit) ++t.endedByLimit;
    ++t.races;
    return true;
}

}  // namespace

bool OddsStop::reached() const {
    if (cancel && cancel->load(std::memory_order_relaxed)) return true;
    return deadline != std::chrono::steady_clock::time_point::max() &&
           std::chrono::steady_clock::now() >= deadline;
}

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
                             int jobs, const std::function<void(long)>& progress,
                             const OddsStop& stop) {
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
        for (bool stopped = false; !stopped;) {
            const long start = next.fetch_add(kChunk, std::memory_order_relaxed);
            if (start >= runs) break;
            const long end = std::min(start + kChunk, runs);
            long k = start;
            while (k < end && !stopped) {
                stopped =
                    (!stop.never() && stop.reached()) || !runOne(g, f, field, seed, k, t, stop);
                if (!stopped) ++k;
            }
            done.fetch_add(k - start, std::memory_order_relaxed);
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

std::array<int, kRunnerCount> winPercents(const OddsTally& t) {
    std::array<int, kRunnerCount> out{};
    if (t.races <= 0) return out;
    std::array<long, kRunnerCount> remainder{};
    long given = 0;
    for (int s = 0; s < kRunnerCount; ++s) {
        // In whole numbers, so equal counts give equal remainders.
        const long scaled = 100 * t.places[s][0];
        out[s] = static_cast<int>(scaled / t.races);
        remainder[s] = scaled % t.races;
        given += out[s];
    }
    // Every race has one winner, so fewer than six points are left to give.
    for (long spare = 100 - given; spare > 0; --spare) {
        int best = 0;
        for (int s = 1; s < kRunnerCount; ++s)
            if (remainder[s] > remainder[best]) best = s;
        ++out[best];
        remainder[best] = -1;
    }
    return out;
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
