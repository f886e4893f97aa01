// The league's rounds: who races whom, who sits out, and that every race it keeps runs again the
// same whatever the threads.

#include "league/league.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "league/leagueDump.h"

namespace pekorina {
namespace {

// Mice of mixed strengths, none alike.
League leagueOf(int entrants, std::uint64_t seed = 7) {
    League l;
    l.seed = seed;
    for (int i = 0; i < entrants; ++i) {
        LeagueEntrant e;
        e.mouse.name = "リーグ" + std::to_string(i);
        // The cycles of 7, 11, 5 and 4 share no factor, so a full set of abilities first repeats
        // after 1540 entrants. Entrant 3 gets top speed 16 + 3 * 0.8 = 18.4 and stamina 35 + (21 %
        // 11) * 2 = 55.
        e.mouse.abilities.topSpeed = 16 + (i % 7) * 0.8;
        e.mouse.abilities.stamina = 35 + (i * 7 % 11) * 2;
        e.mouse.abilities.acceleration = 1.6 + (i % 5) * 0.15;
        e.mouse.abilities.spurt = 2 + (i % 4) * 0.6;
        l.entrants.push_back(e);
    }
    return l;
}

// Takes its vector by value, so a caller's own order survives and a braced list can be passed
// straight in.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(LeagueRounds, HeatsOfSixAndSitOutsThatRotate) {
    // 6 leaves nobody out, 7 and 13 leave one, 11 and 17 leave five, the most there can be; 13 and
    // 17 also fill two heats.
    for (int n : {6, 7, 11, 13, 17}) {
        SCOPED_TRACE("entrants " + std::to_string(n));
        League l = leagueOf(n);
        for (int round = 1; round <= 7; ++round) {
            // Drawn before the round is run and compared with it below, so the draw has to depend
            // on the league's state alone and leave it unchanged.
            const RoundDraw d = drawRound(l);
            EXPECT_EQ(d.heats.size(), static_cast<std::size_t>(n / 6));
            EXPECT_EQ(d.sittingOut.size(), static_cast<std::size_t>(n % 6));
            std::vector<int> everyone = d.sittingOut;
            for (const auto& h : d.heats) everyone.insert(everyone.end(), h.begin(), h.end());
            std::vector<int> all(static_cast<std::size_t>(n));
            std::iota(all.begin(), all.end(), 0);
            // Equality with 0 to n-1 rules out a mouse left out, drawn twice, or both racing and
            // sitting out.
            EXPECT_EQ(sorted(everyone), all) << "round " << round;

            const std::size_t before = l.races.size();
            ASSERT_TRUE(runRound(l, 1));
            ASSERT_EQ(l.races.size() - before, d.heats.size());
            for (std::size_t h = 0; h < d.heats.size(); ++h) {
                const LeagueRace& r = l.races[before + h];
                EXPECT_EQ(r.round, round);
                EXPECT_EQ(r.heat, static_cast<int>(h) + 1);
                // Compared as sets, since the slots of a race need not follow the order of the
                // draw.
                EXPECT_EQ(sorted({r.runners.begin(), r.runners.end()}),
                          sorted({d.heats[h].begin(), d.heats[h].end()}));
                EXPECT_EQ(sorted({r.places.begin(), r.places.end()}),
                          (std::vector<int>{1, 2, 3, 4, 5, 6}));
            }
            // Nobody sits out twice before everybody has sat out once.
            const auto [lo, hi] = std::minmax_element(
                l.entrants.begin(), l.entrants.end(),
                [](const LeagueEntrant& a, const LeagueEntrant& b) { return a.satOut < b.satOut; });
            EXPECT_LE(hi->satOut - lo->satOut, 1) << "round " << round;
        }
    }
}

TEST(LeagueRounds, SwissOrderByStandingThenMuThenEntry) {
    League l = leagueOf(8);
    // Standings: 0, 15, 15, 15, 14, 10, 7, -1. Entrants 1 and 3 are alike in everything but the
    // order of entry; 2 stands as high with a lower μ.
    const Rating ratings[] = {{25, 25.0 / 3}, {30, 5},  {24, 3}, {30, 5},
                              {20, 2},        {40, 10}, {10, 1}, {26, 9}};
    for (int i = 0; i < 8; ++i) l.entrants[i].rating = ratings[i];
    // Standing is μ - 3σ: entrant 5 has the highest μ, 40, but its σ of 10 brings it down to 10,
    // behind entrant 4 with 20 - 6 = 14.
    EXPECT_EQ(standingOrder(l.entrants), (std::vector<int>{1, 3, 2, 4, 5, 6, 0, 7}));

    RoundDraw d = drawRound(l);
    EXPECT_EQ(d.sittingOut, (std::vector<int>{7, 0}));  // the lowest first among equals
    ASSERT_EQ(d.heats.size(), 1u);
    EXPECT_EQ(d.heats[0], (std::array<int, 6>{1, 3, 2, 4, 5, 6}));

    // Those two have sat out: the next lowest who have not take their turn.
    l.entrants[7].satOut = l.entrants[0].satOut = 1;
    d = drawRound(l);
    EXPECT_EQ(d.sittingOut, (std::vector<int>{6, 5}));
    // 0 and 7 fill the two free places at the end, still in order of standing.
    EXPECT_EQ(d.heats[0], (std::array<int, 6>{1, 3, 2, 4, 0, 7}));

    // Twelve in reverse order of strength: heat 1 holds the top six.
    League twelve = leagueOf(12);
    // σ is left equal for all, so μ alone sets the order, from 31 for entrant 11 down to 20 for
    // entrant 0.
    for (int i = 0; i < 12; ++i) twelve.entrants[i].rating.mu = 20 + i;
    d = drawRound(twelve);
    EXPECT_TRUE(d.sittingOut.empty());
    ASSERT_EQ(d.heats.size(), 2u);
    EXPECT_EQ(d.heats[0], (std::array<int, 6>{11, 10, 9, 8, 7, 6}));
    EXPECT_EQ(d.heats[1], (std::array<int, 6>{5, 4, 3, 2, 1, 0}));
}

const League& playedLeague(int jobs) {
    // One league for each value of jobs, which must stay below 3. It is played on first use, with
    // rounds == 0 marking one not yet played, and then shared by the tests; the references stay
    // valid side by side.
    static League leagues[3];
    League& l = leagues[jobs];
    if (l.rounds == 0) {
        l = leagueOf(14, 2026);
        for (int round = 0; round < 4; ++round) runRound(l, jobs);
    }
    return l;
}

TEST(LeagueRounds, SameLeagueOnOneThreadOrTwo) {
    const League& one = playedLeague(1);
    const League& two = playedLeague(2);
    // Results of runRound are not checked while playing, so this stops two leagues that both
    // failed to run from passing as equal.
    ASSERT_EQ(one.rounds, 4);
    EXPECT_EQ(test::dump(one), test::dump(two));

    // Short, middle, long, then short again; the standings add up to the races run.
    int races = 0, wins = 0;
    for (const LeagueEntrant& e : one.entrants) {
        races += e.races;
        wins += e.wins;
        // Each round an entrant either races or sits out, and its rating is noted in both cases.
        EXPECT_EQ(e.races + e.satOut, 4);
        EXPECT_EQ(e.afterRound.size(), 4u);
    }
    // Fourteen mice make two heats a round, so four rounds give 8 races, 48 starts and 8 wins.
    EXPECT_EQ(races, 6 * static_cast<int>(one.races.size()));
    EXPECT_EQ(wins, static_cast<int>(one.races.size()));
    for (const LeagueRace& r : one.races) EXPECT_EQ(r.distance, (r.round - 1) % 3);
}

TEST(LeagueRounds, KeptRaceReplaysExactly) {
    const League& l = playedLeague(2);
    ASSERT_FALSE(l.races.empty());
    for (const LeagueRace& r : l.races) {
        const std::string text = encodeRaceStart(r.start);
        EXPECT_LE(text.size(), 4096u);
        // The replay gets nothing but what the text carries, so a field lost in encoding could
        // show up as different places.
        RaceStart back;
        std::string error;
        ASSERT_TRUE(decodeRaceStart(text, back, error)) << error;
        EXPECT_EQ(replayPlaces(back), r.places) << "round " << r.round << " heat " << r.heat;
    }
}

TEST(LeagueRounds, CancelledRoundChangesNothing) {
    League l = leagueOf(12);
    const std::string before = test::dump(l);
    // Set before the round starts, so the call must give up and leave ratings, sit-outs and races
    // as they were.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(runRound(l, 2, &cancel));
    EXPECT_EQ(test::dump(l), before);
    EXPECT_TRUE(runRound(l, 2));
    // One, not two: the cancelled attempt was not counted.
    EXPECT_EQ(l.rounds, 1);

    // Five cannot fill a heat of six, so the round is refused even without a cancel flag.
    League five = leagueOf(5);
    EXPECT_FALSE(runRound(five, 1));
}

}  // namespace
}  // namespace pekorina
