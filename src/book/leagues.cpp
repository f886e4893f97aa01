/*
 * Turns a league in memory into rows of the book's SQLite tables and back, and carries each
 * stud-book mouse's rating between leagues. keepLeague writes the league, its entrants, the
 * ratings and the new races inside one writeAll call; keptLeague reads them back and refuses the
 * whole league when a check fails. Races name their runners by the entrant's index in the league,
 * so the stored entrant numbers must keep that order. Runners, places and rating histories are
 * stored as words parted by spaces, and each writer here has a matching reader. SQL errors become
 * an empty result or 0 for the caller.
 */
#include "book/leagues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

#include "state/text.h"

namespace pekorina {

// The book's connection, for the leagues' own tables.
struct LeagueShelf {
    static sql::Connection& db(Book& book) { return book.db_; }
};

namespace {

// Local time to the minute takes sixteen characters, well inside the buffer. localtime_r fills the
// tm given here, not the static one localtime shares between threads.
std::string nowText() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

// A space goes before every number but the first, so values starting 4, 0, 2 give "4 0 2" and so
// on, which readSix splits again.
std::string sixNumbers(const std::array<int, kRunnerCount>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// The text must hold exactly kRunnerCount whole numbers. When a word fails to parse, out may
// already hold the ones before it, so callers drop it on false.
bool readSix(const std::string& text, std::array<int, kRunnerCount>& out) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.size() != kRunnerCount) return false;
    for (int k = 0; k < kRunnerCount; ++k)
        if (!parseWhole(words[static_cast<std::size_t>(k)], out[static_cast<std::size_t>(k)]))
            return false;
    return true;
}

// The ratings after each round, μ and σ in turn, each read back exactly.
std::string historyText(const std::vector<Rating>& history) {
    // Ratings (25, 8) and (27, 7.5) become "25 8 27 7.5": two words for each round, which is why
    // readHistory refuses an odd count.
    std::string s;
    for (const Rating& r : history) {
        if (!s.empty()) s += ' ';
        appendShortest(s, r.mu);
        s += ' ';
        appendShortest(s, r.sigma);
    }
    return s;
}

// The whole word must be used up: "25x" stops at the x and fails. from_chars also accepts "inf"
// and "nan", so the finite check is needed as well.
bool readNumber(std::string_view word, double& out) {
    const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc() && r.ptr == word.data() + word.size() && std::isfinite(out);
}

// On false, out keeps the pairs read before the bad one and is not to be used.
bool readHistory(const std::string& text, std::vector<Rating>& out) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < words.size(); i += 2) {
        Rating r;
        if (!readNumber(words[i], r.mu) || !readNumber(words[i + 1], r.sigma) || r.sigma < 0)
            return false;
        out.push_back(r);
    }
    return true;
}

// Takes a copy, so the sort leaves the caller's order alone. Sorted places must run 1, 2, 3 and
// on: places sorting to 1, 2, 2 fail at the third, so ties and gaps are both refused.
bool isPlaces(std::array<int, kRunnerCount> places) {
    std::sort(places.begin(), places.end());
    for (int k = 0; k < kRunnerCount; ++k)
        if (places[static_cast<std::size_t>(k)] != k + 1) return false;
    return true;
}

}  // namespace

// Every compared value must be equal, so a file whose mouse has since won another race counts as a
// different mouse. Should several rows match, the lowest id is taken.
std::int64_t importOnce(Book& book, const RegisteredMouse& m) {
    try {
        sql::Statement s(LeagueShelf::db(book),
                         "SELECT id FROM mouse WHERE imported = 1 AND name = ? AND top_speed = ? "
                         "AND stamina = ? AND acceleration = ? AND spurt = ? AND races = ? AND "
                         "wins = ? AND sire = ? ORDER BY id LIMIT 1");
        s.bind(1, std::string_view(m.name))
            .bind(2, m.abilities.topSpeed)
            .bind(3, m.abilities.stamina)
            .bind(4, m.abilities.acceleration)
            .bind(5, m.abilities.spurt)
            .bind(6, static_cast<int>(m.races))
            .bind(7, static_cast<int>(m.wins))
            .bind(8, m.sire);
        if (s.step()) return s.integer(0);
    } catch (const sql::Error&) {
        // A lookup that failed does not show the mouse is absent; importing now could enter it
        // twice.
        return 0;
    }
    return book.importMouse(m);
}

// No row, an unusable rating (not finite, or a negative sigma) and an SQL error all give nothing,
// and bookEntrant then leaves the entrant its default rating.
std::optional<Rating> bookRating(Book& book, std::int64_t mouse) {
    try {
        sql::Statement s(LeagueShelf::db(book),
                         "SELECT mu, sigma FROM mouse_rating WHERE mouse = ?");
        s.bind(1, mouse);
        if (s.step()) {
            const Rating r{s.real(0), s.real(1)};
            if (std::isfinite(r.mu) && std::isfinite(r.sigma) && r.sigma >= 0) return r;
        }
    } catch (const sql::Error&) {
    }
    return std::nullopt;
}

// The races and wins copied here are the mouse's own record. The entrant's own races and wins,
// which keepLeague stores, count separately and keep their defaults.
std::optional<LeagueEntrant> bookEntrant(Book& book, std::int64_t mouse) {
    const std::optional<BookMouse> m = book.mouse(mouse);
    if (!m) return std::nullopt;
    LeagueEntrant e;
    e.mouse.name = m->name;
    e.mouse.races = m->races;
    e.mouse.wins = m->wins;
    e.mouse.sire = m->sire;
    e.mouse.abilities = m->abilities;
    e.bookMouse = mouse;
    if (const std::optional<Rating> r = bookRating(book, mouse)) e.rating = *r;
    return e;
}

// An unusable rating is skipped alone, but an SQL error empties the map, so a half-read list is
// not taken for the full one.
std::map<std::int64_t, Rating> bookRatings(Book& book) {
    std::map<std::int64_t, Rating> out;
    try {
        sql::Statement s(LeagueShelf::db(book), "SELECT mouse, mu, sigma FROM mouse_rating");
        while (s.step()) {
            const Rating r{s.real(1), s.real(2)};
            if (std::isfinite(r.mu) && std::isfinite(r.sigma) && r.sigma >= 0)
                out[s.integer(0)] = r;
        }
    } catch (const sql::Error&) {
        out.clear();
    }
    return out;
}

// The join yields every race of each league the mouse entered, with its entrant number there; the
// races it did not run are dropped by looking for that number among the runners.
std::vector<MouseLeagueRace> leagueRacesOf(Book& book, std::int64_t mouse, bool withStarts) {
    std::vector<MouseLeagueRace> out;
    sql::Connection& db = LeagueShelf::db(book);
    try {
        // The starts are the bulk of a league's rows: only those of the mouse's races are read.
        sql::Statement s(db,
                         "SELECT r.league, r.round, r.heat, r.distance, r.runners, r.places, "
                         "e.number FROM league_entrant e JOIN league_race r ON r.league = e.league "
                         "WHERE e.mouse = ? ORDER BY r.league, r.round, r.heat");
        s.bind(1, mouse);
        while (s.step()) {
            std::array<int, kRunnerCount> runners{}, places{};
            // An unreadable row costs only that race here, whereas keptLeague gives up the whole
            // league for one.
            if (!readSix(s.text(4), runners) || !readSix(s.text(5), places)) continue;
            const int number = static_cast<int>(s.integer(6));
            // The two arrays run side by side: for entrant 7, runners "3 7 0 ..." with places "2 1
            // 4 ..." match at index 1, so its place is 1.
            for (int k = 0; k < kRunnerCount; ++k) {
                if (runners[static_cast<std::size_t>(k)] != number) continue;
                MouseLeagueRace m;
                m.league = s.integer(0);
                m.round = static_cast<int>(s.integer(1));
                m.heat = static_cast<int>(s.integer(2));
                m.distance = static_cast<int>(s.integer(3));
                m.place = places[static_cast<std::size_t>(k)];
                out.push_back(std::move(m));
            }
        }
        if (withStarts) {
            sql::Statement start(
                db, "SELECT start FROM league_race WHERE league = ? AND round = ? AND heat = ?");
            for (MouseLeagueRace& m : out) {
                // SQLite takes no new bindings on a statement that has been stepped until it is
                // reset.
                start.reset();
                start.bind(1, m.league).bind(2, m.round).bind(3, m.heat);
                std::string error;
                // The result is not checked: a race whose start is missing or cannot be decoded
                // stays in the list with its place.
                if (start.step()) decodeRaceStart(start.text(0), m.start, error);
            }
        }
    } catch (const sql::Error&) {
        out.clear();
    }
    return out;
}

// The lambda changes id itself, so the rows that follow and the return value use the new league's
// id. After a failure that id is worthless, and 0 is returned.
std::int64_t keepLeague(Book& book, const League& l, std::int64_t id) {
    sql::Connection& db = LeagueShelf::db(book);
    const bool ok = writeAll(book, [&] {
        if (id == 0) {
            sql::Statement s(db,
                             "INSERT INTO league (seed, distance, rounds, started_at) "
                             "VALUES (?, ?, ?, ?)");
            // SQLite integers are signed, so a seed in the upper half is stored as a negative
            // number: the highest goes in as -1, and keptLeague's cast back restores it.
            s.bind(1, static_cast<std::int64_t>(l.seed))
                .bind(2, l.distance)
                .bind(3, l.rounds)
                .bind(4, std::string_view(nowText()))
                .run();
            // Must be read before the inserts below, which would move the connection's last row id
            // on.
            id = db.lastInsertId();
        } else {
            // started_at is left out, so a league saved after each round keeps the time of its
            // first save.
            sql::Statement s(db,
                             "UPDATE league SET seed = ?, distance = ?, rounds = ? WHERE id = ?");
            s.bind(1, static_cast<std::int64_t>(l.seed))
                .bind(2, l.distance)
                .bind(3, l.rounds)
                .bind(4, id)
                .run();
            // SQLite counts a matched row as changed even when its values stay the same, so
            // anything but 1 means no league has this id. Throwing stops the write before entrants
            // are added for it.
            if (sqlite3_changes(db.handle()) != 1)
                throw sql::Error(SQLITE_NOTFOUND, "no such league");
            sql::Statement(db, "DELETE FROM league_entrant WHERE league = ?").bind(1, id).run();
        }

        sql::Statement entrant(
            db,
            "INSERT INTO league_entrant (league, number, mouse, name, top_speed, "
            "stamina, acceleration, spurt, mu, sigma, races, wins, top_three, "
            "place_sum, sat_out, history) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Selecting from mouse means a mouse no longer in the stud book yields no row: its rating
        // is passed over, and the league is still kept.
        sql::Statement rating(db,
                              "INSERT OR REPLACE INTO mouse_rating (mouse, mu, sigma) "
                              "SELECT id, ?, ? FROM mouse WHERE id = ?");
        for (std::size_t n = 0; n < l.entrants.size(); ++n) {
            const LeagueEntrant& e = l.entrants[n];
            entrant.reset();
            // The number is the entrant's index, the same one LeagueRace::runners holds;
            // keptLeague expects 0, 1, 2 and on without a gap.
            entrant.bind(1, id).bind(2, static_cast<std::int64_t>(n));
            if (e.bookMouse > 0)
                entrant.bind(3, e.bookMouse);
            else
                entrant.bindNull(3);
            entrant.bind(4, std::string_view(e.mouse.name))
                .bind(5, e.mouse.abilities.topSpeed)
                .bind(6, e.mouse.abilities.stamina)
                .bind(7, e.mouse.abilities.acceleration)
                .bind(8, e.mouse.abilities.spurt)
                .bind(9, e.rating.mu)
                .bind(10, e.rating.sigma)
                .bind(11, e.races)
                .bind(12, e.wins)
                .bind(13, e.topThree)
                .bind(14, static_cast<std::int64_t>(e.placeSum))
                .bind(15, e.satOut)
                .bind(16, std::string_view(historyText(e.afterRound)))
                .run();
            if (e.bookMouse > 0) {
                rating.reset();
                rating.bind(1, e.rating.mu).bind(2, e.rating.sigma).bind(3, e.bookMouse).run();
            }
        }

        // The races already kept stay; only those of rounds run since are added.
        std::int64_t keptRaces = 0;
        {
            // The count serves as the index of the first race to add: with 12 kept and 18 in the
            // league, races 12 to 17 are written. This holds only while the kept races are the
            // first ones of l.races, in the same order.
            sql::Statement count(db, "SELECT count(*) FROM league_race WHERE league = ?");
            count.bind(1, id);
            if (count.step()) keptRaces = count.integer(0);
        }
        // More races kept than the league now has means they are not its beginning, so all go and
        // the loop starts again from 0.
        if (keptRaces > static_cast<std::int64_t>(l.races.size())) {
            sql::Statement(db, "DELETE FROM league_race WHERE league = ?").bind(1, id).run();
            keptRaces = 0;
        }
        sql::Statement race(db,
                            "INSERT OR REPLACE INTO league_race (league, round, heat, distance, "
                            "runners, places, start) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (std::size_t i = static_cast<std::size_t>(keptRaces); i < l.races.size(); ++i) {
            const LeagueRace& r = l.races[i];
            race.reset();
            race.bind(1, id)
                .bind(2, r.round)
                .bind(3, r.heat)
                .bind(4, r.distance)
                .bind(5, std::string_view(sixNumbers(r.runners)))
                .bind(6, std::string_view(sixNumbers(r.places)))
                .bind(7, std::string_view(encodeRaceStart(r.start)))
                .run();
        }
    });
    return ok ? id : 0;
}

std::vector<KeptLeagueSummary> keptLeagues(Book& book) {
    std::vector<KeptLeagueSummary> out;
    try {
        sql::Statement s(LeagueShelf::db(book),
                         "SELECT id, started_at, rounds, distance, "
                         "(SELECT count(*) FROM league_entrant WHERE league = league.id) "
                         "FROM league ORDER BY id DESC");
        while (s.step()) {
            KeptLeagueSummary k;
            k.id = s.integer(0);
            k.startedAt = s.text(1);
            k.rounds = static_cast<int>(s.integer(2));
            k.distance = static_cast<int>(s.integer(3));
            k.entrants = static_cast<int>(s.integer(4));
            out.push_back(std::move(k));
        }
    } catch (const sql::Error&) {
        out.clear();
    }
    return out;
}

// All or nothing: a caller can index entrants by a race's runners without checking again, because
// each number is tested below.
std::optional<League> keptLeague(Book& book, std::int64_t id) {
    sql::Connection& db = LeagueShelf::db(book);
    League l;
    try {
        sql::Statement head(db, "SELECT seed, distance, rounds FROM league WHERE id = ?");
        head.bind(1, id);
        if (!head.step()) return std::nullopt;
        l.seed = static_cast<std::uint64_t>(head.integer(0));
        l.distance = static_cast<int>(head.integer(1));
        l.rounds = static_cast<int>(head.integer(2));
        // The league's setting may go down to kDistancesInTurn, but each race below must carry a
        // distance from 0 to 2.
        if (l.rounds < 0 || l.distance < kDistancesInTurn || l.distance > 2) return std::nullopt;

        sql::Statement e(db,
                         "SELECT number, mouse, name, top_speed, stamina, acceleration, spurt, mu, "
                         "sigma, races, wins, top_three, place_sum, sat_out, history "
                         "FROM league_entrant WHERE league = ? ORDER BY number");
        e.bind(1, id);
        while (e.step()) {
            LeagueEntrant x;
            // Numbers 0, 1, 3 fail at the third, where 2 is due: closing the gap would make the
            // races point at the wrong entrants.
            if (e.integer(0) != static_cast<std::int64_t>(l.entrants.size())) return std::nullopt;
            x.bookMouse = e.isNull(1) ? 0 : e.integer(1);
            x.mouse.name = e.text(2);
            x.mouse.abilities = {e.real(3), e.real(4), e.real(5), e.real(6)};
            x.rating = {e.real(7), e.real(8)};
            x.races = static_cast<int>(e.integer(9));
            x.wins = static_cast<int>(e.integer(10));
            x.topThree = static_cast<int>(e.integer(11));
            x.placeSum = static_cast<long>(e.integer(12));
            x.satOut = static_cast<int>(e.integer(13));
            // One rating for each round, also for an entrant that sat some out: a league of 10
            // rounds needs 20 numbers in the text.
            if (!readHistory(e.text(14), x.afterRound) ||
                x.afterRound.size() != static_cast<std::size_t>(l.rounds))
                return std::nullopt;
            l.entrants.push_back(std::move(x));
        }
        const int entrants = static_cast<int>(l.entrants.size());
        if (entrants < kLeagueMinEntrants) return std::nullopt;

        // Round and heat order puts the races back in sequence, which keepLeague's counting relies
        // on when a league read here is continued and saved again.
        sql::Statement r(db,
                         "SELECT round, heat, distance, runners, places, start FROM league_race "
                         "WHERE league = ? ORDER BY round, heat");
        r.bind(1, id);
        while (r.step()) {
            LeagueRace x;
            x.round = static_cast<int>(r.integer(0));
            x.heat = static_cast<int>(r.integer(1));
            x.distance = static_cast<int>(r.integer(2));
            std::string error;
            if (!readSix(r.text(3), x.runners) || !readSix(r.text(4), x.places) ||
                !isPlaces(x.places) || !decodeRaceStart(r.text(5), x.start, error) || x.round < 1 ||
                x.round > l.rounds || x.distance < 0 || x.distance > 2)
                return std::nullopt;
            for (int e : x.runners)
                if (e < 0 || e >= entrants) return std::nullopt;
            l.races.push_back(std::move(x));
        }
    } catch (const sql::Error&) {
        return std::nullopt;
    }
    return l;
}

}  // namespace pekorina
