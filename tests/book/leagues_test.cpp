// Leagues kept in the book: read back whole, the ratings carried into the next league, a file's
// mouse entered once, and an older book walked up to keep them.

#include "book/leagues.h"

#include <gtest/gtest.h>

#include <thread>

#include "files/tempDir.h"
#include "league/leagueDump.h"

namespace pekorina {
namespace {

RegisteredMouse fileMouse(int i) {
    RegisteredMouse m;
    m.name = "ファイル" + std::to_string(i);
    m.races = 48;
    m.wins = i;
    m.sire = i;
    m.abilities.topSpeed = 16 + (i % 7) * 0.8;
    m.abilities.stamina = 35 + (i * 7 % 11) * 2;
    m.abilities.acceleration = 1.6 + (i % 5) * 0.15;
    m.abilities.spurt = 2 + (i % 4) * 0.6;
    return m;
}

TEST(BookLeagues, KeptLeagueReadsBackWholeAndRatingsCarryOver) {
    Book book;
    League l;
    l.seed = 0xFEDCBA9876543210u;  // above the largest signed number SQLite keeps
    for (int i = 0; i < 7; ++i) {
        const std::int64_t id = importOnce(book, fileMouse(i));
        ASSERT_GT(id, 0);
        EXPECT_EQ(importOnce(book, fileMouse(i)), id) << "a file's mouse enters once";
        std::optional<LeagueEntrant> e = bookEntrant(book, id);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->rating, Rating{});
        l.entrants.push_back(*e);
    }
    l.entrants.push_back({.mouse = fileMouse(7)});  // raced without a page in the book
    EXPECT_EQ(book.mice().size(), 7u);

    ASSERT_TRUE(runRound(l, 1));
    ASSERT_TRUE(runRound(l, 1));
    const std::int64_t id = keepLeague(book, l);
    ASSERT_GT(id, 0);
    std::optional<League> back = keptLeague(book, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(test::dump(*back), test::dump(l));

    // Kept again after another round: the same league, one round longer.
    ASSERT_TRUE(runRound(l, 1));
    ASSERT_EQ(keepLeague(book, l, id), id);
    back = keptLeague(book, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(test::dump(*back), test::dump(l));
    const std::vector<KeptLeagueSummary> list = keptLeagues(book);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rounds, 3);
    EXPECT_EQ(list[0].entrants, 8);

    // The next league starts each book mouse where this one left it.
    const LeagueEntrant& first = l.entrants[0];
    EXPECT_EQ(bookEntrant(book, first.bookMouse)->rating, first.rating);
    EXPECT_NE(first.rating, Rating{});
    EXPECT_EQ(bookRatings(book).size(), 7u);

    // Its page lists the races it ran, each with a start that replays to its place.
    const std::vector<MouseLeagueRace> page = leagueRacesOf(book, first.bookMouse, true);
    ASSERT_EQ(page.size(), static_cast<std::size_t>(first.races));
    for (const MouseLeagueRace& r : page) {
        const std::array<int, kRunnerCount> places = replayPlaces(r.start);
        int slot = 0;
        while (slot < kRunnerCount && r.start.field.runners[slot].name != first.mouse.name) ++slot;
        ASSERT_LT(slot, kRunnerCount) << "round " << r.round;
        EXPECT_EQ(places[slot], r.place) << "round " << r.round;
    }

    // A mouse gone from the stud book leaves the league whole, without its page.
    ASSERT_TRUE(book.deleteMouse(first.bookMouse));
    back = keptLeague(book, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entrants[0].bookMouse, 0);
    EXPECT_FALSE(bookRating(book, first.bookMouse));
}

// A league kept on a thread of its own through the book's second connection while the game's
// thread writes through the first: both land, and the writer's lock is held until both are closed.
TEST(BookLeagues, ACompanionKeepsOnAThreadOfItsOwnUnderTheWritersLock) {
    EXPECT_EQ(Book().companion(), nullptr) << "a book in memory has no second connection";
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    auto writer = std::make_unique<Book>(path);
    League l;
    for (int i = 0; i < 12; ++i) {
        const std::int64_t id = importOnce(*writer, fileMouse(i));
        ASSERT_GT(id, 0);
        l.entrants.push_back(*bookEntrant(*writer, id));
    }
    EXPECT_EQ(Book(path, BookAccess::ReadOnly).companion(), nullptr);
    std::unique_ptr<Book> companion = writer->companion();
    ASSERT_NE(companion, nullptr);

    std::int64_t kept = 0;
    std::thread worker([&] {
        for (int round = 0; round < 3; ++round) {
            if (!runRound(l, 1)) return;
            kept = keepLeague(*companion, l, kept);
            if (kept == 0) return;
        }
    });
    std::vector<std::int64_t> imported;
    for (int i = 12; i < 20; ++i) imported.push_back(importOnce(*writer, fileMouse(i)));
    worker.join();
    for (std::int64_t id : imported) EXPECT_GT(id, 0);
    ASSERT_GT(kept, 0);
    const std::optional<League> back = keptLeague(*writer, kept);
    ASSERT_TRUE(back);
    EXPECT_EQ(test::dump(*back), test::dump(l));
    EXPECT_EQ(keptLeagues(*writer).size(), 1u);
    EXPECT_EQ(writer->mice().size(), 20u);

    writer.reset();
    EXPECT_EQ(Book(path).opening().kind, BookOpening::Kind::InUse)
        << "the companion still holds the writer's lock";
    EXPECT_EQ(keptLeague(*companion, kept)->rounds, 3);
    companion.reset();
    EXPECT_EQ(Book(path).opening().kind, BookOpening::Kind::Opened);
}

TEST(BookLeagues, OlderBookIsWalkedUpAndKeepsItsMice) {
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    {
        Book book(path);
        ASSERT_GT(book.importMouse(fileMouse(1)), 0);
    }
    {
        // The book as the game wrote it before leagues.
        sql::Connection c;
        c.open(path);
        c.exec(
            "DROP TABLE league_race; DROP TABLE league_entrant; DROP TABLE league; "
            "DROP TABLE mouse_rating; PRAGMA user_version = 1;");
    }
    Book book(path);
    EXPECT_EQ(book.opening().kind, BookOpening::Kind::Opened);
    ASSERT_EQ(book.mice().size(), 1u);
    League l;
    for (int i = 0; i < 6; ++i) l.entrants.push_back({.mouse = fileMouse(i)});
    ASSERT_TRUE(runRound(l, 1));
    EXPECT_GT(keepLeague(book, l), 0);
}

}  // namespace
}  // namespace pekorina
