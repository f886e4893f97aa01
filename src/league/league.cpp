/*
 * A round flows through runRound: drawRound cuts the standing into heats, runOnThreads spreads
 * them over threads as runHeat calls, and once all have joined the calling thread alone rates the
 * races and updates the league. While heats run, the league is read but not written, and each heat
 * fills its own LeagueRace. Every heat seeds its own generator from the league's seed, the round
 * and the heat number, so its draws do not depend on which thread takes it. replayPlaces starts
 * instead from a kept RaceStart and needs no league.
 */
#include "league/league.h"

#include <algorithm>
#include <numeric>
#include <system_error>
#include <thread>

#include "privaterace/privateRace.h"
#include "race/race.h"
#include "state/random.h"

namespace pekorina {

namespace {

// A cancel takes effect within a tenth of a millisecond of race steps, as in the odds.
constexpr int kStepsBetweenCancelChecks = 64;

// A null pointer means the work cannot be cancelled. Relaxed order is enough because the flag
// guards no other data.
bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Heat h of round r draws from its own stream of the league's seed.
std::uint64_t heatStream(int round, int heat) {
    // The round fills the upper 32 bits and the heat the lower, so no two pairs share a stream:
    // round 2, heat 3 gives 8589934595.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(round)) << 32) |
           static_cast<std::uint32_t>(heat);
}

// Runs work(0) .. work(count - 1) on up to `jobs` threads, each index once.
template <typename Work>
void runOnThreads(int count, int jobs, Work work) {
    // fetch_add hands each index to exactly one thread; a thread stops when the index it draws is
    // count or more.
    std::atomic<int> next{0};
    auto loop = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
    };
    std::vector<std::thread> threads;
    // Zero or negative jobs still give one thread, and there are never more threads than indices.
    // The inner max keeps the upper bound at 1 when count is 0, as clamp needs low <= high.
    const int want = std::clamp(jobs, 1, std::max(1, count));
    // The calling thread takes a share too; a system that grants no more threads leaves it all.
    for (int j = 1; j < want; ++j) {
        try {
            threads.emplace_back(loop);
        } catch (const std::system_error&) {
            break;
        }
    }
    loop();
    // The threads use next and work by reference, so they must end before this frame does.
    for (std::thread& t : threads) t.join();
}

}  // namespace

std::vector<int> standingOrder(const std::vector<LeagueEntrant>& entrants) {
    std::vector<int> order(entrants.size());
    std::iota(order.begin(), order.end(), 0);
    // The index as last tie-break leaves no two entrants equal, so the unstable std::sort still
    // gives one fixed order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Rating& ra = entrants[static_cast<std::size_t>(a)].rating;
        const Rating& rb = entrants[static_cast<std::size_t>(b)].rating;
        const double sa = standing(ra);
        const double sb = standing(rb);
        if (sa != sb) return sa > sb;
        if (ra.mu != rb.mu) return ra.mu > rb.mu;
        return a < b;
    });
    return order;
}

int roundDistance(const League& league, int round) {
    // Any setting outside 0..2 means distances in turn, not just kDistancesInTurn: rounds 1, 2, 3,
    // 4 then give 0, 1, 2, 0.
    if (league.distance >= 0 && league.distance <= 2) return league.distance;
    return (round - 1) % 3;
}

RoundDraw drawRound(const League& league) {
    RoundDraw d;
    const std::vector<int> order = standingOrder(league.entrants);
    // With 20 entrants, k is 2 and the other 18 make three heats.
    const std::size_t k = order.size() % kRunnerCount;
    // Lowest in the standing first, then those who sat out least: the first k sit out.
    std::vector<int> candidates(order.rbegin(), order.rend());
    // The sort must be stable: it keeps the reversed standing among those with equal satOut.
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return league.entrants[static_cast<std::size_t>(a)].satOut <
               league.entrants[static_cast<std::size_t>(b)].satOut;
    });
    std::vector<bool> out(order.size(), false);
    for (std::size_t i = 0; i < k; ++i) {
        d.sittingOut.push_back(candidates[i]);
        out[static_cast<std::size_t>(candidates[i])] = true;
    }
    std::array<int, kRunnerCount> heat{};
    int filled = 0;
    // Consecutive entrants in the standing share a heat. Those left after the sit-outs are a
    // multiple of six, so no heat stays part filled.
    for (int e : order) {
        if (out[static_cast<std::size_t>(e)]) continue;
        heat[static_cast<std::size_t>(filled++)] = e;
        if (filled == kRunnerCount) {
            d.heats.push_back(heat);
            filled = 0;
        }
    }
    return d;
}

bool runHeat(const League& league, int round, int heat,
             const std::array<int, kRunnerCount>& entrants, LeagueRace& out,
             const std::atomic<bool>* cancel) {
    SeededRandom r(league.seed, heatStream(round, heat));
    out.round = round;
    out.heat = heat;
    out.distance = roundDistance(league, round);

    // The slots by lot, as the order in which six players would bring their files.
    out.runners = entrants;
    // A Fisher–Yates shuffle from the last slot down; min keeps j within 0..i even if the product
    // reaches i + 1.
    for (int i = kRunnerCount - 1; i > 0; --i) {
        const int j = std::min(i, static_cast<int>(r.next() * (i + 1)));
        std::swap(out.runners[static_cast<std::size_t>(i)],
                  out.runners[static_cast<std::size_t>(j)]);
    }
    std::array<RegisteredMouse, kPrivateEntries> mice;
    for (int s = 0; s < kRunnerCount; ++s)
        mice[static_cast<std::size_t>(s)] =
            league.entrants[static_cast<std::size_t>(out.runners[static_cast<std::size_t>(s)])]
                .mouse;

    GameState g;
    RaceField f;
    setUpPrivateRace(g, f, mice, out.distance);
    startRace(g, f);
    // Taken after the slots are drawn and before the first step, so the kept generator state is
    // the one that step draws from. Taken anywhere else, a replay would run differently.
    out.start = raceStartOf(g, f, r);
    for (long step = 1; !raceStep(g, f, r).ended; ++step)
        if (step % kStepsBetweenCancelChecks == 0 && cancelled(cancel)) return false;
    for (int s = 0; s < kRunnerCount; ++s)
        out.places[static_cast<std::size_t>(s)] = f.runners[static_cast<std::size_t>(s)].placing;
    return true;
}

bool runRound(League& league, int jobs, const std::atomic<bool>* cancel) {
    if (league.entrants.size() < static_cast<std::size_t>(kLeagueMinEntrants)) return false;
    const int round = league.rounds + 1;
    const RoundDraw draw = drawRound(league);
    const int heats = static_cast<int>(draw.heats.size());

    // Sized before the threads start, so each heat writes its own element and the vector never
    // reallocates under them.
    std::vector<LeagueRace> races(draw.heats.size());
    std::atomic<bool> stopped{false};
    runOnThreads(heats, jobs, [&](int h) {
        const std::size_t i = static_cast<std::size_t>(h);
        // Once one heat has stopped, the remaining indices are used up without racing.
        if (stopped.load(std::memory_order_relaxed)) return;
        // runHeat looks at cancel only every 64 steps, so a race can finish after the flag was
        // raised; the second check stops the round then too.
        if (!runHeat(league, round, h + 1, draw.heats[i], races[i], cancel) || cancelled(cancel))
            stopped = true;
    });
    if (stopped) return false;

    // Rated in heat order. No mouse runs twice in a round, so the order changes nothing today;
    // it is fixed all the same, so that the figures never depend on the threads.
    for (LeagueRace& race : races) {
        // The six ratings are copied out and updated together, because each change depends on all
        // six as they stood before the race.
        std::array<Rating, kRunnerCount> ratings;
        for (int s = 0; s < kRunnerCount; ++s)
            ratings[static_cast<std::size_t>(s)] =
                league.entrants[static_cast<std::size_t>(race.runners[static_cast<std::size_t>(s)])]
                    .rating;
        rateRace(ratings, race.places);
        for (int s = 0; s < kRunnerCount; ++s) {
            LeagueEntrant& e =
                league
                    .entrants[static_cast<std::size_t>(race.runners[static_cast<std::size_t>(s)])];
            const int place = race.places[static_cast<std::size_t>(s)];
            e.rating = ratings[static_cast<std::size_t>(s)];
            ++e.races;
            if (place == 1) ++e.wins;
            if (place <= 3) ++e.topThree;
            e.placeSum += place;
        }
        league.races.push_back(std::move(race));
    }
    for (int e : draw.sittingOut) ++league.entrants[static_cast<std::size_t>(e)].satOut;
    // Those who sat out get an entry too, so each entrant's history grows by one per round.
    for (LeagueEntrant& e : league.entrants) e.afterRound.push_back(e.rating);
    league.rounds = round;
    return true;
}

std::array<int, kRunnerCount> replayPlaces(const RaceStart& start) {
    std::array<int, kRunnerCount> places{};
    SeededRandom r(0, 0);
    // A state that cannot be restored gives all zeros, which no finisher's place can be, since
    // places count from 1.
    if (!r.restoreState(start.randomState)) return places;
    GameState g;
    RaceField f;
    applyRaceStart(start, g, f);
    while (!raceStep(g, f, r).ended) {
    }
    for (int s = 0; s < kRunnerCount; ++s)
        places[static_cast<std::size_t>(s)] = f.runners[static_cast<std::size_t>(s)].placing;
    return places;
}

}  // namespace pekorina
