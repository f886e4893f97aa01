#pragma once
// Leagues kept in the player's book: each league with its entrants as they raced and every race
// with the start it can be run again from, and the rating every stud-book mouse carries from one
// league into the next. A mouse of a registration file enters the stud book once, as an import.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "book/book.h"
#include "league/league.h"

namespace pekorina {

// A kept league as the list of past leagues shows it.
struct KeptLeagueSummary {
    std::int64_t id = 0;
    std::string startedAt;  // "2025-04-01 21:30", local time
    int entrants = 0;
    int rounds = 0;
    int distance = kDistancesInTurn;
};

// The stud-book mouse a registration file carries: the imported mouse with the same name,
// abilities, record and sire when the book has one, else a new import. Its id, or 0 on failure.
std::int64_t importOnce(Book& book, const RegisteredMouse& m);

// A stud-book mouse as a league entrant: its name, its abilities, and the rating it ended its
// last league with (a new mouse's when it has none). Nothing when the book has no such mouse.
std::optional<LeagueEntrant> bookEntrant(Book& book, std::int64_t mouse);

// The rating a stud-book mouse carries; nothing for a mouse that never ran in a league.
std::optional<Rating> bookRating(Book& book, std::int64_t mouse);

// The ratings of every stud-book mouse that ran in a league, by mouse: the stud book's column.
std::map<std::int64_t, Rating> bookRatings(Book& book);

// A league race of a stud-book mouse, as its page lists it.
struct MouseLeagueRace {
    std::int64_t league = 0;
    int round = 0;
    int heat = 0;
    int distance = 0;
    int place = 0;
    RaceStart start;  // only when asked for
};

// The league races the mouse ran, league by league, in the order they were run.
std::vector<MouseLeagueRace> leagueRacesOf(Book& book, std::int64_t mouse, bool withStarts = false);

// Keeps the league as it stands: a new league when `id` is 0, else in place of the kept league
// `id` (a league kept after each round it finishes). Its stud-book mice take the ratings they
// stand at. The league's id, or 0 on failure (the book as it was).
std::int64_t keepLeague(Book& book, const League& league, std::int64_t id = 0);

// Every kept league, the latest first.
std::vector<KeptLeagueSummary> keptLeagues(Book& book);

// A kept league read back whole; nothing when it is missing or any part of it cannot be read.
std::optional<League> keptLeague(Book& book, std::int64_t id);

}  // namespace pekorina
