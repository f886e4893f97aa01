// pekorina-sim league, run as a player would run it on files the game wrote.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/leagues.h"
#include "files/registration.h"
#include "files/tempDir.h"
#include "league/league.h"
#include "league/leagueDump.h"
#include "state/text.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

// Gives each test thirteen registered mice, both as files for the command line and as the records
// read back from them, so that a test can run the tool, work out the same league in process and
// compare the two. The mice and the paths keep one order, and the tests match entrants by index on
// the strength of it.
class LeagueTool : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::vector<RegisteredMouse> mice;
    // Each path brings its own leading space, so the string goes straight after the last option.
    std::string files;  // the files' paths, quoted for the shell
    std::string firstFive;

    void SetUp() override {
        for (int i = 0; i < 13; ++i) {
            GameState g;
            g.appDir = dir.dir();
            g.mouseName = "リーグ" + std::to_string(i);
            g.races = 48;
            // The remainders run in different periods, so no two mice share all four figures: i =
            // 9 gets 17.6, 51, 2.2 and 2.6.
            g.topSpeed = 16 + (i % 7) * 0.8;
            g.stamina = 35 + (i * 7 % 11) * 2;
            g.acceleration = 1.6 + (i % 5) * 0.15;
            g.spurt = 2 + (i % 4) * 0.6;
            g.pedigreeCode = "001" + std::string(42, '0');
            ASSERT_TRUE(writeRegistrationFile(g).ok());
            const std::string path = dir.file(g.mouseName + ".prv");
            RegisteredMouse m;
            // Taken from the file and not from g, so the in-process league starts from what the
            // tool itself reads.
            ASSERT_TRUE(readRegistrationFile(path, m).ok());
            mice.push_back(m);
            files += " '" + path + "'";
            // This mouse's path is already appended, so at i = 4 the copy holds five.
            if (i == 4) firstFive = files;
        }
    }
};

TEST_F(LeagueTool, SameOutputForOneJobOrTwoAndTheCoreFigures) {
    const test::SimRun one = test::runSim("league --rounds 4 --seed 11 --json --jobs 1" + files);
    const test::SimRun two = test::runSim("league --rounds 4 --seed 11 --json --jobs 2" + files);
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.out, two.out);

    // The mice in the order of the files, each as the core rates it, to the last digit.
    League l;
    l.seed = 11;
    for (const RegisteredMouse& m : mice) l.entrants.push_back({.mouse = m});
    // The rounds must run one after another on the same league, since each adds to the ratings and
    // counts the earlier ones left.
    for (int r = 0; r < 4; ++r) ASSERT_TRUE(runRound(l, 1));
    std::size_t at = one.out.find("\"mice\": [");
    for (std::size_t i = 0; i < l.entrants.size(); ++i) {
        const LeagueEntrant& e = l.entrants[i];
        const std::string line = "{\"index\": " + std::to_string(i) + ", \"name\": \"" +
                                 e.mouse.name + "\", \"mu\": " + shortest(e.rating.mu) +
                                 ", \"sigma\": " + shortest(e.rating.sigma) +
                                 ", \"standing\": " + shortest(standing(e.rating)) +
                                 ", \"races\": " + std::to_string(e.races) +
                                 ", \"wins\": " + std::to_string(e.wins) + "}";
        // The search goes on from the previous match, so a mouse listed out of order fails as
        // surely as a wrong figure.
        at = one.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << one.out;
    }
    const LeagueRace& last = l.races.back();
    EXPECT_NE(one.out.find("{\"round\": 4, \"heat\": 2, \"distance\": 0, \"runners\": [" +
                           std::to_string(last.runners[0])),
              std::string::npos);

    const test::SimRun table = test::runSim("league --rounds 4 --seed 11 --jobs 2" + files);
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.out.find(l.entrants[standingOrder(l.entrants)[0]].mouse.name),
              std::string::npos);
}

// The files' mice enter the book once; a later league of the book's mice starts each from the
// rating it ended the first with, and the book keeps both.
TEST_F(LeagueTool, BookMiceCarryTheirRatingsIntoTheNextLeague) {
    const std::string db = "'" + dir.file("book.db") + "'";
    ASSERT_EQ(test::runSim("league --db " + db + " --rounds 2 --seed 1" + files).status, 0);
    ASSERT_EQ(test::runSim("league --db " + db + " --rounds 1 --seed 2 --mice 3,1,2,4,5,6" + files)
                  .status,
              0);
    Book book(dir.file("book.db"));
    EXPECT_EQ(book.mice().size(), mice.size());
    // The newest league comes first: kept[1] is the four-option run with seed 1, kept[0] the one
    // with seed 2.
    const std::vector<KeptLeagueSummary> kept = keptLeagues(book);
    ASSERT_EQ(kept.size(), 2u);
    const std::optional<League> first = keptLeague(book, kept[1].id);
    const std::optional<League> second = keptLeague(book, kept[0].id);
    ASSERT_TRUE(first && second);

    League want;
    want.seed = 2;
    // Book ids count from 1 in file order, so id 3 is entrants[2]. The mice picked by --mice lead,
    // in the order given.
    for (std::int64_t id : {3, 1, 2, 4, 5, 6}) want.entrants.push_back(first->entrants[id - 1]);
    // The files name all thirteen mice again, but the six already picked do not enter twice; only
    // the other seven follow.
    for (std::size_t i = 6; i < mice.size(); ++i) want.entrants.push_back(first->entrants[i]);
    // Members left out fall back to their defaults, so races and wins start afresh while the
    // rating stays.
    for (LeagueEntrant& e : want.entrants)
        e = {.mouse = e.mouse, .bookMouse = e.bookMouse, .rating = e.rating};
    ASSERT_TRUE(runRound(want, 1));
    EXPECT_EQ(test::dump(*second), test::dump(want));
}

TEST_F(LeagueTool, RefusesTooFewMiceAndUnknownDistances) {
    // Apart from the five-mouse case, each command has mice enough, so the one bad option is what
    // gets it refused.
    for (const std::string& args :
         {"league" + firstFive, "league --distance 3" + files, "league --distance long" + files,
          "league --rounds 0" + files, "league --mice 1,2" + files,
          "league --db '" + dir.file("b.db") + "' --mice 1,x" + files}) {
        EXPECT_EQ(test::runSim(args).status, 2) << args;
    }
}

}  // namespace
}  // namespace pekorina
