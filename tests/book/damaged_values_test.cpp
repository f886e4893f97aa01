// Books whose values were spoiled after the game wrote them (a disk, a crash, a hand edit, a
// shared replay): nothing read back may crash the game, hang it, or reach the rules out of its
// range. A career is refused, a race is not replayed, a mouse's page shows what can be read.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "book/book.h"
#include "book/keeper.h"
#include "files/tempDir.h"
#include "flow/flow.h"
#include "flow/resumable.h"
#include "state/text.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

// A game without windows whose careers the book keeps.
struct Road {
    GameState g;
    RaceField f;
    SeededRandom seeded{2024, 0};
    Random* random = &seeded;
    Flow flow{g, f, random};
    BookKeeper keeper;

    explicit Road(Book& book) : keeper(book) {
        flow.setKeeper(&keeper);
        flow.resetGame();
    }
    void name() {
        flow.newGame();
        flow.acceptDam();
        flow.pickSire(4);
        flow.confirmMating();
        ASSERT_EQ(flow.nameFoal("ハヤテ")->verdict, NameVerdict::Accepted);
    }
    // A week: its race when one is held, else training.
    void playWeek() {
        if (flow.weekView().raceHeld) {
            flow.enterRace();
            flow.dismissNewspaper();
            flow.pressStart();
            flow.skipToFinish();
            flow.tick();
            flow.dismissResults();
        } else {
            flow.train(g.week % 4);
        }
    }
};

// The book every case spoils a copy of: mouse 1 retired with its races, mouse 2 read from a
// file, and a second career kept in progress at week 5.
class DamagedValues : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        Book book(dir_->file("good.db"));
        Road road(book);
        road.name();
        while (road.flow.phase() != Phase::Retirement) road.playWeek();
        road.flow.finishCareer();
        RegisteredMouse other;
        other.name = "よそのチュウ";
        other.sire = 3;
        other.abilities.topSpeed = 12;
        ASSERT_EQ(book.importMouse(other), 2);
        road.name();
        while (road.g.week < 5) road.playWeek();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // A copy of the good book, spoiled by SQL run on it outside the game.
    std::string spoiled(const std::function<void(sql::Connection&)>& spoil) {
        const std::string path = dir_->file("case.db");
        std::filesystem::copy_file(dir_->file("good.db"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        sql::Connection c;
        c.open(path);
        spoil(c);
        return path;
    }
    std::string spoiled(const std::string& sqlText) {
        return spoiled([&](sql::Connection& c) { c.exec(sqlText.c_str()); });
    }

    static test::TempDir* dir_;
};

test::TempDir* DamagedValues::dir_ = nullptr;

struct SqlCase {
    const char* what;
    std::string sql;
};

// The kept race START left for mouse 1's first race, changed and written back.
std::function<void(sql::Connection&)> spoilRace(const std::function<void(RaceStart&)>& change) {
    return [change](sql::Connection& c) {
        RaceStart start;
        std::string error;
        ASSERT_TRUE(decodeRaceStart(c.text("SELECT start FROM race WHERE mouse = 1 AND number = 1"),
                                    start, error))
            << error;
        change(start);
        sql::Statement s(c, "UPDATE race SET start = ? WHERE mouse = 1 AND number = 1");
        s.bind(1, encodeRaceStart(start)).run();
    };
}

std::string longText(const char* sqlChar, int count) {
    return "replace(hex(zeroblob(" + std::to_string(count) + ")), '00', " + sqlChar + ")";
}

TEST_F(DamagedValues, TheGoodBookCanBeTakenUpAndReplayed) {
    Book book(spoiled(""));
    const std::optional<KeptCareer> kept = book.keptCareer();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->damage, "");
    std::string error;
    EXPECT_TRUE(book.raceStart(1, 1, error)) << error;
    EXPECT_FALSE(book.mouse(1)->damaged);
    EXPECT_FALSE(book.mouse(2)->damaged);
}

// Each value the game could never have kept: the career is refused, and the road stays idle.
TEST_F(DamagedValues, ACareerTheGameCouldNotHaveKeptIsRefused) {
    const std::vector<SqlCase> cases = {
        {"week -1", "UPDATE career SET week = -1"},
        {"week INT_MAX", "UPDATE career SET week = 2147483647"},
        {"week past int", "UPDATE career SET week = 4294967299"},
        {"week 48 before the retirement", "UPDATE career SET week = 48"},
        {"phase Racing", "UPDATE career SET phase = 8"},
        {"rank 5", "UPDATE career SET rank = 5"},
        {"condition 1e9", "UPDATE career SET condition = 1000000000"},
        {"trend 0", "UPDATE career SET trend = 0"},
        {"player slot 6", "UPDATE career SET player_slot = 6"},
        {"race distance -1", "UPDATE career SET race_distance = -1"},
        {"music track 9", "UPDATE career SET music_track = 9"},
        {"top speed 1e9", "UPDATE career SET top_speed = 1e9"},
        {"acceleration inf", "UPDATE career SET acceleration = 9e999"},
        {"spurt -inf", "UPDATE career SET spurt = -9e999"},
        {"stamina as text", "UPDATE career SET stamina = 'lots'"},
        {"wins as text", "UPDATE career SET wins = 'many'"},
        {"more wins than races", "UPDATE career SET wins = races + 1"},
        {"races 1.5", "UPDATE career SET races = 1.5"},
        {"a 20,000-byte name", "UPDATE career SET name = " + longText("'ab'", 10000)},
        {"an empty name", "UPDATE career SET name = ''"},
        {"pedigree not digits", "UPDATE career SET pedigree = 'abc'"},
        {"dam code naming no ancestor", "UPDATE career SET dam_code = '999' || dam_code"},
        {"sire page 6", "UPDATE career SET sire_page = 6"},
        {"generation 0", "UPDATE career SET generation = 0"},
        {"a generator state of 100 KB", "UPDATE career SET random = " + longText("'x'", 50000)},
        {"field of 10 MB of newlines",
         "UPDATE career SET field = 'race-start 1' || " + longText("char(10)", 5000000)},
        {"field not a race", "UPDATE career SET field = 'race-start 1'"},
        {"field with a word too many",
         "UPDATE career SET field = replace(field, 'runner ', 'runner 1 ')"},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.what);
        Book book(spoiled(c.sql));
        ASSERT_EQ(book.opening().kind, BookOpening::Kind::Opened);
        const std::optional<KeptCareer> kept = book.keptCareer();
        ASSERT_TRUE(kept);
        EXPECT_NE(kept->damage, "");
    }
}

// The road takes no records out of range, whoever hands them over, and changes nothing.
TEST_F(DamagedValues, TheRoadRefusesRecordsOutOfRangeAndStaysAsItWas) {
    Book book(spoiled(""));
    KeptCareer kept = *book.keptCareer();
    for (const int week : {-1, kCareerWeeks, 1 << 30}) {
        kept.records.week = week;
        Road road(book);
        const std::string before = road.flow.randomState();
        EXPECT_FALSE(
            road.flow.resumeCareer(kept.records, kept.field, kept.phase, kept.randomState));
        EXPECT_EQ(road.flow.phase(), Phase::Idle);
        EXPECT_EQ(road.flow.randomState(), before);
    }
    kept.records.week = kCareerWeeks;
    EXPECT_EQ(careerRecordsDamage(kept.records, kept.field, Phase::Retirement), "");
}

// A kept race runs again only as START left it: anything else could run for ever or step for
// seconds. The road refuses it too, however it came by it.
TEST_F(DamagedValues, ARaceNotAsStartLeftItIsNotReplayed) {
    struct Case {
        const char* what;
        std::function<void(sql::Connection&)> spoil;
    };
    auto runner = [](void (*change)(Runner&)) {
        return spoilRace([change](RaceStart& s) { change(s.field.runners[2]); });
    };
    const std::vector<Case> cases = {
        {"a runner already placed", runner([](Runner& r) { r.placing = 1; })},
        {"finished count -1", spoilRace([](RaceStart& s) { s.field.finishedCount = -1; })},
        {"steps already run", spoilRace([](RaceStart& s) { s.field.stepCount = 100; })},
        {"first crossing counted", spoilRace([](RaceStart& s) { s.field.firstCrossStep = 9; })},
        {"a runner moved", runner([](Runner& r) { r.x += 5; })},
        {"a runner under way", runner([](Runner& r) { r.vx = 3; })},
        {"top speed 1e8", runner([](Runner& r) { r.topSpeed = 1e8; })},
        {"acceleration 1e9", runner([](Runner& r) { r.acceleration = 1e9; })},
        {"stamina -1", runner([](Runner& r) { r.stamina = -1; })},
        {"spurt nan", runner([](Runner& r) { r.spurt = std::nan(""); })},
        {"top speed inf", runner([](Runner& r) { r.topSpeed = HUGE_VAL; })},
        {"crowd 1e308 squared", runner([](Runner& r) { r.crowd = 1e308 * 10; })},
        {"a name of 20,000 bytes", runner([](Runner& r) { r.name = std::string(20000, 'a'); })},
        {"10 MB of newlines",
         [](sql::Connection& c) {
             c.exec(("UPDATE race SET start = 'race-start 1' || " + longText("char(10)", 5000000))
                        .c_str());
         }},
        {"no race at all", [](sql::Connection& c) { c.exec("UPDATE race SET start = 'x'"); }},
        {"start as a number", [](sql::Connection& c) { c.exec("UPDATE race SET start = 7"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Book book(spoiled(c.spoil));
        std::string error;
        EXPECT_FALSE(book.raceStart(1, 1, error));
        EXPECT_NE(error, "");
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // What the text holds, handed straight to the road.
        RaceStart start;
        sql::Connection c;
        c.open(dir_->file("case.db"));
        if (!decodeRaceStart(c.text("SELECT start FROM race WHERE mouse = 1 AND number = 1"), start,
                             error))
            continue;
        Road road(book);
        EXPECT_FALSE(road.flow.replayBookRace(start));
        EXPECT_EQ(road.flow.phase(), Phase::Idle);
    }
}

// A mouse shows what can be read of it; the part that cannot shows as unknown, and a mouse the
// book cannot vouch for is not written to a file.
TEST_F(DamagedValues, AMouseShowsWhatCanBeReadAndIsNotWrittenOut) {
    struct Case {
        const char* what;
        std::string sql;
        std::function<bool(const BookMouse&)> unknown;
    };
    const std::vector<Case> cases = {
        {"wins -1", "UPDATE mouse SET wins = '-1' WHERE id = 1",
         [](const BookMouse& m) { return m.wins == 0; }},
        {"wins as text", "UPDATE mouse SET wins = 'many' WHERE id = 1",
         [](const BookMouse& m) { return m.wins == 0; }},
        {"races past int", "UPDATE mouse SET races = 1e12 WHERE id = 1",
         [](const BookMouse& m) { return m.races == 0; }},
        {"a 20,000-byte name",
         "UPDATE mouse SET name = " + longText("'ab'", 10000) + " WHERE id = 1",
         [](const BookMouse& m) { return m.name.empty(); }},
        {"a name that is no UTF-8", "UPDATE mouse SET name = CAST(x'ff41' AS TEXT) WHERE id = 1",
         [](const BookMouse& m) { return m.name.empty(); }},
        {"abilities 1e300", "UPDATE mouse SET top_speed = 1e300 WHERE id = 1",
         [](const BookMouse& m) { return m.abilities.topSpeed == 0 && m.abilities.stamina == 0; }},
        {"generation INT_MAX", "UPDATE mouse SET generation = 2147483647 WHERE id = 1",
         [](const BookMouse& m) { return m.generation == 0; }},
        {"rank 9", "UPDATE mouse SET rank = 9 WHERE id = 1",
         [](const BookMouse& m) { return m.rank == -1; }},
        {"sire 500", "UPDATE mouse SET sire = 500 WHERE id = 1",
         [](const BookMouse& m) { return m.sire == -1; }},
        {"pedigree cut short", "UPDATE mouse SET pedigree = substr(pedigree, 4) WHERE id = 1",
         [](const BookMouse& m) { return m.pedigree.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir app;
        Book book(spoiled(c.sql));
        const std::optional<BookMouse> m = book.mouse(1);
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->damaged);
        EXPECT_TRUE(c.unknown(*m));
        EXPECT_EQ(m->id, 1);
        EXPECT_EQ(book.mice().size(), 2u);
        EXPECT_FALSE(book.writeRegistration(1, app.dir()).ok());
        EXPECT_FALSE(book.writeHomeMadeDam(1, app.dir()).ok());
        EXPECT_TRUE(app.listing().empty());
    }
}

// The rows of a race the game could not have written are left out of the page; the rest stay.
TEST_F(DamagedValues, ARaceRowOutOfRangeIsLeftOutOfThePage) {
    const std::size_t all = Book(spoiled("")).races(1).size();
    ASSERT_GT(all, 2u);
    for (const char* sqlText : {"UPDATE race SET week = -1 WHERE number = 2",
                                "UPDATE race SET place = 7 WHERE number = 2",
                                "UPDATE race SET distance = 'far' WHERE number = 2",
                                "UPDATE race SET caption = CAST(x'ff' AS TEXT) WHERE number = 2"}) {
        SCOPED_TRACE(sqlText);
        const std::vector<BookRace> races = Book(spoiled(sqlText)).races(1);
        EXPECT_EQ(races.size(), all - 1);
        for (const BookRace& r : races) EXPECT_NE(r.number, 2);
    }
    // No more than a career runs, however many rows there are.
    const std::vector<BookRace> races =
        Book(
            spoiled("INSERT INTO race (mouse, number, week, caption, distance, place, start) "
                    "SELECT mouse, number + 1000, week, caption, distance, place, start FROM race"))
            .races(1);
    EXPECT_EQ(races.size(), std::min<std::size_t>(2 * all, kCareerWeeks));
}

// A mouse that is its own dam, or any loop of dams, ends the line at the first mouse seen twice.
TEST_F(DamagedValues, ADamLineStopsAtTheFirstMouseSeenTwice) {
    {
        Book book(spoiled("UPDATE mouse SET dam_mouse = 1 WHERE id = 1"));
        EXPECT_TRUE(book.damLine(1).empty());
    }
    Book book(
        spoiled("UPDATE mouse SET dam_mouse = 2 WHERE id = 1; "
                "UPDATE mouse SET dam_mouse = 1 WHERE id = 2"));
    ASSERT_EQ(book.damLine(1).size(), 1u);
    EXPECT_EQ(book.damLine(1)[0].id, 2);
}

// A book that lost a table or a column the game uses is damaged: it is moved aside, and the
// fresh book takes the next career into its stud book.
TEST_F(DamagedValues, ABookMissingATableTheGameUsesIsMovedAside) {
    for (const char* sqlText : {"DROP TABLE race; DROP TABLE mouse", "DROP TABLE kept",
                                "ALTER TABLE mouse DROP COLUMN recorded_at"}) {
        SCOPED_TRACE(sqlText);
        Book book(spoiled(sqlText));
        EXPECT_EQ(book.opening().kind, BookOpening::Kind::MovedAside);
        EXPECT_TRUE(book.mice().empty());
        KeptCareer k;
        k.records.mouseName = "ペコ";
        ASSERT_TRUE(book.startCareer(k));
        EXPECT_NE(book.retireCareer(k), 0);
        EXPECT_EQ(book.mice().size(), 1u);
        std::filesystem::remove(book.opening().movedTo);
    }
}

// However a race's field came to be, a loop that runs it ends by the step bound.
TEST(RaceLoops, EndByTheStepBoundWhateverTheFieldHolds) {
    GameState g;
    RaceField f;
    SeededRandom seeded(7, 0);
    Random* random = &seeded;
    Flow flow(g, f, random);
    flow.resetGame();
    flow.startDemo();
    f.finishedCount = -100;  // six places never make it six
    flow.skipToFinish();
    EXPECT_EQ(f.stepCount, kMostRaceSteps);
    flow.tick();
    EXPECT_EQ(flow.phase(), Phase::Idle);
}

// The tool on the same damage: a page that stays small, a damaged mouse not exported, a race not
// traced, a career not taken up.
TEST_F(DamagedValues, TheToolRefusesOrShowsSafely) {
    const std::string db = spoiled([](sql::Connection& c) {
        c.exec(("UPDATE mouse SET dam_mouse = 2 WHERE id = 1; "
                "UPDATE mouse SET dam_mouse = 1 WHERE id = 2; "
                "UPDATE mouse SET wins = -1, name = " +
                longText("'ab'", 10000) + " WHERE id = 2")
                   .c_str());
        spoilRace([](RaceStart& s) { s.field.finishedCount = -1; })(c);
    });
    const std::string book = "book --db '" + db + "' ";
    const test::SimRun show = test::runSim(book + "show 1");
    EXPECT_EQ(show.status, 0);
    EXPECT_LT(show.out.size(), 4096u);
    EXPECT_NE(show.out.find("damline 2 generation 0 \n"), std::string::npos) << show.out;
    EXPECT_EQ(test::runSim(book + "export 2 '" + dir_->file("x.prv") + "'").status, 2);
    const test::SimRun trace = test::runSim(book + "trace 1 1");
    EXPECT_EQ(trace.status, 2);
    EXPECT_EQ(trace.out, "");

    // A scripted career kept at its fifth week, then spoiled.
    const std::string script = dir_->file("script"), randoms = dir_->file("randoms");
    dir_->put("script", "dam random\nsire 5\nname ハヤテ\ntrain 0\ntrain 1\ntrain 2\n");
    std::string numbers;
    SeededRandom r(5, 0);
    for (int i = 0; i < 2000; ++i) numbers += shortest(r.next()) + "\n";
    dir_->put("randoms", numbers);
    const std::string args = "'" + script + "' '" + randoms + "'";
    const std::string saved = dir_->file("saved.db");
    ASSERT_EQ(test::runSim("career --save '" + saved + "' " + args).status, 0);
    {
        sql::Connection c;
        c.open(saved);
        c.exec("UPDATE career SET week = -1");
    }
    const std::string errors = dir_->file("errors");
    EXPECT_EQ(test::runSim("career --resume '" + saved + "' " + args, errors).status, 2);
    EXPECT_NE(dir_->get("errors").find("cannot be taken up"), std::string::npos);

    // A book that lost its stud book is refused, not listed as empty.
    const std::string dropped = spoiled("DROP TABLE race; DROP TABLE mouse");
    EXPECT_EQ(test::runSim("book --db '" + dropped + "' list").status, 2);
}

}  // namespace
}  // namespace pekorina
