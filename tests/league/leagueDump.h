#pragma once
// A league written out whole, to compare two leagues in one line.

#include <string>

#include "league/league.h"
#include "state/text.h"

namespace pekorina::test {

// Everything a league holds, every number to the last bit, each race with its kept start.
inline std::string dump(const League& l) {
    std::string s = std::to_string(l.seed) + " " + std::to_string(l.distance) + " " +
                    std::to_string(l.rounds) + "\n";
    for (const LeagueEntrant& e : l.entrants) {
        s += e.mouse.name + " " + std::to_string(e.bookMouse);
        for (double v :
             {e.mouse.abilities.topSpeed, e.mouse.abilities.stamina, e.mouse.abilities.acceleration,
              e.mouse.abilities.spurt, e.rating.mu, e.rating.sigma})
            s += " " + shortest(v);
        for (long v : {long(e.races), long(e.wins), long(e.topThree), e.placeSum, long(e.satOut)})
            s += " " + std::to_string(v);
        for (const Rating& r : e.afterRound) s += " " + shortest(r.mu) + "/" + shortest(r.sigma);
        s += "\n";
    }
    for (const LeagueRace& r : l.races) {
        s += std::to_string(r.round) + " " + std::to_string(r.heat) + " " +
             std::to_string(r.distance);
        for (int k = 0; k < kRunnerCount; ++k)
            s += " " + std::to_string(r.runners[k]) + ":" + std::to_string(r.places[k]);
        s += "\n" + encodeRaceStart(r.start);
    }
    return s;
}

}  // namespace pekorina::test
