// pekorina-sim league: many registered mice race round after round in heats of six, strong
// against strong, and each ends with a rating. The output is the same for a seed whatever the
// number of threads.

#include "league/league.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "book/leagues.h"
#include "files/registration.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/options.h"
#include "sim/output.h"
#include "state/random.h"

namespace pekorina::sim {

namespace {

constexpr long kDefaultRounds = 10;
constexpr long kMaxRounds = 100'000;

// The --jobs option accepts nothing below 1, so jobs is 0 only when it was not given.
struct Options {
    long rounds = kDefaultRounds;
    std::string distance = "cycle";
    bool seedGiven = false;
    std::uint64_t seed = 0;
    long jobs = 0;  // 0: every core
    bool json = false;
    std::string db;    // the book whose mice enter and which keeps the league
    std::string mice;  // "ID,ID,..." of the book; every mouse of it when empty
    // Chooses between the list and the whole book, so --mice with an empty value is still parsed
    // as a list instead of letting every mouse in.
    bool miceGiven = false;
    std::vector<std::string> files;
};

int fail(const std::string& message) {
    return refuse("league: " + message);
}

// Parses the command line and the distance; returns kExitOk or the status of a bad argument.
int parseOptions(const std::vector<std::string>& args, Options& o, int& distance) {
    // Shared by the missing value and the wrong one. textOption takes any text, so the distance is
    // checked only after the whole command line has been walked.
    const std::string distanceRefusal =
        "--distance must be cycle, 0 (short), 1 (middle) or 2 (long)";
    const std::vector<Option> options = {
        wholeOption("--rounds", o.rounds, 1L, kMaxRounds,
                    "--rounds must be a whole number from 1 to " + std::to_string(kMaxRounds)),
        textOption("--distance", o.distance, distanceRefusal),
        seedOption(o.seed, o.seedGiven),
        jobsOption(o.jobs),
        flagOption("--json", o.json),
        textOption("--db", o.db, "--db takes a file"),
        textOption("--mice", o.mice, "--mice takes the book's mouse numbers, as ID,ID,...")
            .noting(o.miceGiven),
    };
    if (int status = parseArguments("league", args, options, o.files); status != kExitOk)
        return status;
    if (o.miceGiven && o.db.empty()) return fail("--mice needs --db");
    if (o.distance == "cycle")
        distance = kDistancesInTurn;
    else if (o.distance == "0" || o.distance == "1" || o.distance == "2")
        distance = o.distance[0] - '0';
    else
        return fail(distanceRefusal + ": " + o.distance);
    // With a book the count has to wait for bookEntrants, since its mice enter too and repeats
    // drop out.
    if (o.db.empty() && o.files.size() < static_cast<std::size_t>(kLeagueMinEntrants))
        return fail("needs at least six registration files, got " + std::to_string(o.files.size()));
    return kExitOk;
}

const char* distanceName(int d) {
    static const char* const kNames[] = {"短距離", "中距離", "長距離"};
    return d >= 0 && d <= 2 ? kNames[d] : "順番";
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Right-aligned in `width` columns.
std::string right(const std::string& text, int width) {
    // printf's own width counts bytes, which goes wrong for Japanese: 勝 is three bytes but two
    // columns, so width 4 needs two spaces, not one. Text wider than the column is kept whole and
    // pushes the rest of its line right.
    return std::string(static_cast<std::size_t>(std::max(0, width - displayWidth(text))), ' ') +
           text;
}

void printTable(const League& l) {
    std::printf("リーグ戦 %zu匹 %d回戦 %s シード %llu レース %zu回\n\n", l.entrants.size(),
                l.rounds, distanceName(l.distance), static_cast<unsigned long long>(l.seed),
                l.races.size());
    // The heading sets the least width, 4 columns. Names are measured after printable because that
    // is the text printed; measuring the raw name could misalign the columns.
    int nameWidth = displayWidth("名前");
    for (const LeagueEntrant& e : l.entrants)
        nameWidth = std::max(nameWidth, displayWidth(printable(e.mouse.name)));
    std::printf("%s  %s  %s  %s  %s  %s  %s  %s  %s\n", right("順位", 4).c_str(),
                padded("名前", nameWidth).c_str(), right("レーティング", 12).c_str(),
                right("μ", 7).c_str(), right("σ", 6).c_str(), right("戦", 4).c_str(),
                right("勝", 4).c_str(), right("3着内率", 7).c_str(), right("平均着順", 8).c_str());
    // Ranks count up along standingOrder's sequence, so equal standings still get different ranks.
    int rank = 0;
    for (int i : standingOrder(l.entrants)) {
        const LeagueEntrant& e = l.entrants[static_cast<std::size_t>(i)];
        // A double, so that the shares keep their fraction: 7 top-three places in 9 races print
        // 77.8%, and places adding up to 25 print 2.78. An entrant without races gets "-" in place
        // of a division by zero.
        const double races = e.races;
        std::printf(
            "%s  %s  %s  %s  %s  %s  %s  %s  %s\n", right(std::to_string(++rank), 4).c_str(),
            padded(printable(e.mouse.name), nameWidth).c_str(),
            right(fixed(standing(e.rating), 1), 12).c_str(),
            right(fixed(e.rating.mu, 2), 7).c_str(), right(fixed(e.rating.sigma, 2), 6).c_str(),
            right(std::to_string(e.races), 4).c_str(), right(std::to_string(e.wins), 4).c_str(),
            right(e.races ? fixed(100 * e.topThree / races, 1) + "%" : "-", 7).c_str(),
            right(e.races ? fixed(static_cast<double>(e.placeSum) / races, 2) : "-", 8).c_str());
    }
}

std::string list(const std::array<int, kRunnerCount>& v) {
    std::string s = "[";
    for (int k = 0; k < kRunnerCount; ++k)
        s += (k ? ", " : "") + std::to_string(v[static_cast<std::size_t>(k)]);
    return s + "]";
}

void printJson(const League& l) {
    std::string s = "{\n";
    s += "  \"seed\": " + std::to_string(l.seed) + ",\n";
    s += "  \"rounds\": " + std::to_string(l.rounds) + ",\n";
    s += "  \"mice\": [\n";
    for (std::size_t i = 0; i < l.entrants.size(); ++i) {
        const LeagueEntrant& e = l.entrants[i];
        s += "    {\"index\": " + std::to_string(i) + ", \"name\": " + jsonString(e.mouse.name);
        s += ", \"mu\": " + shortest(e.rating.mu);
        s += ", \"sigma\": " + shortest(e.rating.sigma);
        s += ", \"standing\": " + shortest(standing(e.rating));
        s += ", \"races\": " + std::to_string(e.races);
        s += ", \"wins\": " + std::to_string(e.wins) + "}";
        s += i + 1 < l.entrants.size() ? ",\n" : "\n";
    }
    s += "  ],\n  \"races\": [\n";
    for (std::size_t i = 0; i < l.races.size(); ++i) {
        const LeagueRace& r = l.races[i];
        s += "    {\"round\": " + std::to_string(r.round) +
             ", \"heat\": " + std::to_string(r.heat) +
             ", \"distance\": " + std::to_string(r.distance) + ", \"runners\": " + list(r.runners) +
             ", \"places\": " + list(r.places) + "}";
        s += i + 1 < l.races.size() ? ",\n" : "\n";
    }
    s += "  ]\n}\n";
    std::fputs(s.c_str(), stdout);
}

// The book's mice named by --mice, in that order, or all of them; then the files' mice, each
// taken into the stud book unless it is there already. Each mouse enters once. Returns kExitOk or a
// refusal's status.
int bookEntrants(Book& book, const Options& o, League& l) {
    std::vector<std::int64_t> ids;
    if (o.miceGiven) {
        // For "3,12" the first pass takes "3" and leaves "12"; the second finds no comma, takes
        // the rest and ends. A trailing comma leaves an empty word, which goes to parseWhole as
        // well.
        for (std::string_view rest = o.mice;;) {
            const std::size_t comma = rest.find(',');
            const std::string_view word = rest.substr(0, comma);
            std::int64_t id = 0;
            if (!parseWhole(word, id) || id <= 0)
                return fail("--mice takes the book's mouse numbers, as ID,ID,...: " + o.mice);
            ids.push_back(id);
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    } else {
        for (const BookMouse& m : book.mice()) ids.push_back(m.id);
    }
    for (const std::string& file : o.files) {
        RegisteredMouse m;
        if (!readRegistration("league", file, m).ok()) return kExitBadInput;
        const std::int64_t id = importOnce(book, m);
        if (id == 0) return fail("cannot write into " + o.db);
        ids.push_back(id);
    }
    // The test below needs bookEntrant to set bookMouse to the id it was given.
    for (std::int64_t id : ids) {
        // A mouse enters once, however often it is named.
        if (std::any_of(l.entrants.begin(), l.entrants.end(),
                        [&](const LeagueEntrant& e) { return e.bookMouse == id; }))
            continue;
        std::optional<LeagueEntrant> e = bookEntrant(book, id);
        if (!e) return fail("no mouse " + std::to_string(id) + " in " + o.db);
        l.entrants.push_back(std::move(*e));
    }
    // Counted after repeats are dropped: --mice 1,2,3,4,5,5 without files names six but enters
    // five and is refused.
    if (l.entrants.size() < static_cast<std::size_t>(kLeagueMinEntrants))
        return fail("needs at least six mice, got " + std::to_string(l.entrants.size()));
    return kExitOk;
}

}  // namespace

// Entrants and seed must be in place before the first round, and the league is kept in the book
// before the results are printed, so a failed write yields a refusal and no table or JSON.
int runLeague(const std::vector<std::string>& args) {
    Options o;
    League l;
    if (int status = parseOptions(args, o, l.distance)) return status;
    std::unique_ptr<Book> book;
    if (!o.db.empty()) {
        // Checked before the Book is constructed. A missing path is refused only when no files are
        // named; with files the run goes on to import them.
        if (::access(o.db.c_str(), F_OK) != 0 && o.files.empty()) return fail("no book at " + o.db);
        book = std::make_unique<Book>(o.db);
        if (const std::string note = bookNote(book->opening()); !note.empty())
            std::fprintf(stderr, "pekorina-sim: %s\n", printable(note).c_str());
        if (int status = bookEntrants(*book, o, l)) return status;
    } else {
        // Without a book nothing drops repeats: a file named twice enters as two mice.
        for (const std::string& file : o.files) {
            LeagueEntrant e;
            if (!readRegistration("league", file, e.mouse).ok()) return kExitBadInput;
            l.entrants.push_back(std::move(e));
        }
    }
    // Both outputs print the seed, so a run seeded from the clock can be repeated with --seed.
    l.seed = o.seedGiven ? o.seed : clockSeed();
    // hardware_concurrency may return 0 when the count is unknown; at least one thread is asked
    // for.
    const int jobs = o.jobs > 0
                         ? static_cast<int>(o.jobs)
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // l.rounds counts the rounds run so far, and the loop relies on runRound to raise it.
    while (l.rounds < o.rounds)
        if (!runRound(l, jobs)) return fail("the league could not run a round");
    // 0 stands for no book as well as for a failed write, so the next test asks for the book too.
    const std::int64_t kept = book ? keepLeague(*book, l) : 0;
    if (book && kept == 0) return fail("cannot write into " + o.db);

    if (o.json)
        printJson(l);
    else
        printTable(l);
    // Left out under --json, where it would follow the closing brace and break the document.
    if (kept && !o.json)
        std::printf("\n名鑑にリーグ %lld として記録しました\n", static_cast<long long>(kept));
    return kExitOk;
}

}  // namespace pekorina::sim
