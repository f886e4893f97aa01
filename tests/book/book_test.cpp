// The player's book: how it opens whatever lies on the disk, and that a career kept in it goes on
// exactly as the uninterrupted one, into a stud book that carries its line to the next career.

#include "book/book.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "book/damage.h"
#include "book/keeper.h"
#include "files/homeMadeDam.h"
#include "files/tempDir.h"
#include "flow/flow.h"

namespace pekorina {
namespace {

using test::Damage;

struct DamageCase {
    Damage damage;
    BookOpening::Kind kind;  // as the book opens, when the damage is kept from being moved
    bool told;               // the player hears of it
};

class DamagedBook : public ::testing::TestWithParam<DamageCase> {};

// Whatever lies there, the book opens and takes a career; what was there is left, untouched,
// where the opening says (moved aside, or still in its place when it cannot be moved).
TEST_P(DamagedBook, OpensFreshAndLeavesTheOldFileWhereItSays) {
    const DamageCase c = GetParam();
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    if (!test::spoil(c.damage, dir.dir(), path)) {
        test::unspoil(dir.dir(), path);
        GTEST_SKIP() << "cannot make " << test::damageName(c.damage) << " here";
    }
    const bool folder = c.damage == Damage::Folder;
    const std::string before = folder ? "" : test::bytesOf(path);
    {
        Book book(path);
        const BookOpening& o = book.opening();
        EXPECT_EQ(o.kind, c.kind) << test::damageName(c.damage) << ": " << o.reason;
        if (c.kind == BookOpening::Kind::MovedAside) {
            EXPECT_EQ(std::filesystem::is_directory(o.movedTo), folder);
            if (!folder) {
                EXPECT_EQ(test::bytesOf(o.movedTo), before);
            }
        }
        if (c.kind == BookOpening::Kind::InMemory && !folder) {
            EXPECT_EQ(test::bytesOf(path), before);
        }
        EXPECT_TRUE(book.mice().empty() || !c.told);
        KeptCareer k;
        k.records.mouseName = "ペコ";
        k.records.week = 3;
        ASSERT_TRUE(book.startCareer(k));
        ASSERT_TRUE(book.hasCareerInProgress());
        EXPECT_EQ(book.keptCareer()->records.week, 3);
    }
    test::unspoil(dir.dir(), path);
}

// A zero-length file holds nothing to lose: it simply becomes the book. A read-only file is moved
// aside when its folder allows, and root's immutable one cannot be, so it stays and the run keeps
// its book in memory; a read-only folder keeps everything where it is.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedBook,
    ::testing::Values(DamageCase{Damage::Truncated, BookOpening::Kind::MovedAside, true},
                      DamageCase{Damage::RandomBytes, BookOpening::Kind::MovedAside, true},
                      DamageCase{Damage::ZeroLength, BookOpening::Kind::Opened, false},
                      DamageCase{Damage::Folder, BookOpening::Kind::MovedAside, true},
                      DamageCase{Damage::ReadOnlyFile,
                                 ::geteuid() == 0 ? BookOpening::Kind::InMemory
                                                  : BookOpening::Kind::MovedAside,
                                 true},
                      DamageCase{Damage::ReadOnlyFolder, BookOpening::Kind::InMemory, true},
                      DamageCase{Damage::Newer, BookOpening::Kind::MovedAside, true}),
    [](const auto& info) { return test::damageTestName(info.param.damage); });

TEST(Book, AFreshFileHasTheSchemaOfThisGameAndReopensAsItWas) {
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    test::writeGoodBook(path);
    Book book(path);
    EXPECT_EQ(book.opening().kind, BookOpening::Kind::Opened);
    ASSERT_EQ(book.mice().size(), 1u);
    EXPECT_EQ(book.mice()[0].name, "ハヤテ");
    sql::Connection c;
    c.open(path);
    EXPECT_EQ(c.integer("PRAGMA user_version"), kBookSchemaVersion);
    EXPECT_EQ(c.text("PRAGMA journal_mode"), "delete");
}

// A Flow without windows, its career kept by the book.
struct KeptFlow {
    GameState g;
    RaceField f;
    SeededRandom seeded;
    Random* random = &seeded;
    Flow flow{g, f, random};
    BookKeeper keeper;

    KeptFlow(Book& book, std::uint64_t seed) : seeded(seed, 0), keeper(book) {
        flow.setKeeper(&keeper);
        flow.resetGame();
    }

    void name(bool homeMadeDam = false) {
        flow.newGame();
        if (homeMadeDam) {
            ASSERT_TRUE(flow.takeHomeMadeDam()->ok());
        }
        flow.acceptDam();
        flow.pickSire(2);
        flow.confirmMating();
        ASSERT_EQ(flow.nameFoal("ハヤテ")->verdict, NameVerdict::Accepted);
    }

    // Week w's act: a race every other week it is held, else training.
    void playWeek() {
        if (flow.weekView().raceHeld && g.week % 2 == 0) {
            flow.enterRace();
            flow.dismissNewspaper();
            flow.pressStart();
            while (flow.phase() == Phase::Racing) flow.tick();
        } else {
            flow.train(g.week % 4);
        }
    }
    void finishWeek() {
        if (flow.phase() == Phase::Results) flow.dismissResults();
    }
};

// A career taken up from the book after any act goes on exactly as the one that was never left:
// the same records to the last bit, the same races, the same mouse in the stud book.
TEST(Book, AResumedCareerGoesOnAsTheUninterruptedOne) {
    test::TempDir dir;
    Book whole(dir.file("whole.db"));
    KeptFlow straight(whole, 99);
    straight.name();
    while (straight.flow.phase() != Phase::Retirement) {
        straight.playWeek();
        straight.finishWeek();
    }

    for (const int stopAt : {0, 7, 30, 47}) {
        Book book(dir.file("stop" + std::to_string(stopAt) + ".db"));
        {
            KeptFlow first(book, 99);
            first.name();
            // Left at the results of a race or in the middle of a week: both go on the same.
            while (first.g.week < stopAt) {
                first.playWeek();
                if (first.g.week + 1 < stopAt || first.flow.phase() != Phase::Results)
                    first.finishWeek();
                if (first.flow.phase() == Phase::Results) break;
            }
        }
        const std::optional<KeptCareer> kept = book.keptCareer();
        ASSERT_TRUE(kept);
        KeptFlow again(book, 12345);  // another seed: the kept state must win
        ASSERT_TRUE(
            again.flow.resumeCareer(kept->records, kept->field, kept->phase, kept->randomState));
        EXPECT_EQ(again.flow.mode(), Mode::Career);
        while (again.flow.phase() != Phase::Retirement) {
            again.playWeek();
            again.finishWeek();
        }
        EXPECT_EQ(again.g.topSpeed, straight.g.topSpeed) << stopAt;
        EXPECT_EQ(again.g.stamina, straight.g.stamina) << stopAt;
        EXPECT_EQ(again.g.wins, straight.g.wins) << stopAt;
        EXPECT_EQ(again.g.condition, straight.g.condition) << stopAt;
        EXPECT_EQ(again.flow.randomState(), straight.flow.randomState()) << stopAt;
        const std::vector<BookMouse> mice = book.mice();
        ASSERT_EQ(mice.size(), 1u);
        const std::vector<BookRace> races = book.races(mice[0].id, true);
        const std::vector<BookRace> expected = whole.races(whole.mice()[0].id, true);
        ASSERT_EQ(races.size(), expected.size()) << stopAt;
        for (std::size_t i = 0; i < races.size(); ++i) {
            EXPECT_EQ(races[i].start, expected[i].start) << stopAt << " race " << i;
            EXPECT_EQ(races[i].place, expected[i].place);
        }
        // Kept at the retirement window until it is done with.
        EXPECT_EQ(book.keptCareer()->status, CareerStatus::InProgress);
        EXPECT_EQ(book.keptCareer()->phase, Phase::Retirement);
    }
}

// The retired mouse with everything the stud book keeps; a stored race runs again to the places
// it had; kept as the dam, she is the next foal's dam in the book, a generation up.
TEST(Book, TheStudBookCarriesALineFromOneCareerToTheNext) {
    test::TempDir dir;
    Book book(dir.file(kBookFile));
    KeptFlow first(book, 7);
    first.g.appDir = dir.dir();
    first.name();
    while (first.flow.phase() != Phase::Retirement) {
        first.playWeek();
        first.finishWeek();
    }
    const std::vector<BookMouse> mice = book.mice();
    ASSERT_EQ(mice.size(), 1u);
    const BookMouse& dam = mice[0];
    EXPECT_EQ(dam.name, "ハヤテ");
    EXPECT_EQ(dam.pedigree, first.g.pedigreeCode);
    EXPECT_EQ(dam.abilities.topSpeed, first.g.topSpeed);
    EXPECT_EQ(dam.races, static_cast<int>(first.g.races));
    EXPECT_EQ(dam.generation, 1);
    EXPECT_EQ(dam.damMouse, 0);
    EXPECT_EQ(dam.damCode, first.g.damCode);

    const std::vector<BookRace> races = book.races(dam.id, true);
    ASSERT_EQ(races.size(), static_cast<std::size_t>(dam.races));
    EXPECT_EQ(races[0].week, 0);
    EXPECT_EQ(races[0].caption, "短距離戦");
    for (const BookRace& r : races) EXPECT_LT(r.start.size(), 4096u);
    std::string error;
    const std::optional<RaceStart> start = book.raceStart(dam.id, races.back().number, error);
    ASSERT_TRUE(start) << error;
    GameState g;
    RaceField f;
    applyRaceStart(*start, g, f);
    SeededRandom r(0, 0);
    ASSERT_TRUE(r.restoreState(start->randomState));
    while (!raceStep(g, f, r).ended) {
    }
    EXPECT_EQ(f.runners[static_cast<std::size_t>(first.g.playerSlot)].placing, races.back().place);

    // A game that ends at the retirement window takes the career up there again, the mouse in
    // the stud book once; 繁殖入り there: the file, and the book's mark on her.
    EXPECT_TRUE(book.hasCareerInProgress());
    KeptFlow back(book, 77);
    back.g.appDir = dir.dir();
    const std::optional<KeptCareer> kept = book.keptCareer();
    ASSERT_TRUE(kept);
    ASSERT_TRUE(back.flow.resumeCareer(kept->records, kept->field, kept->phase, kept->randomState));
    EXPECT_EQ(back.flow.phase(), Phase::Retirement);
    ASSERT_TRUE(back.flow.keepAsDam()->ok());
    EXPECT_EQ(book.homeMadeDam(), dam.id);
    EXPECT_EQ(book.mice().size(), 1u);
    // Done with the window, the career is over: nothing to take up.
    back.flow.finishCareer();
    EXPECT_EQ(book.keptCareer()->status, CareerStatus::Retired);
    EXPECT_FALSE(book.hasCareerInProgress());

    KeptFlow second(book, 8);
    second.g.appDir = dir.dir();
    second.name(true);
    while (second.flow.phase() != Phase::Retirement) {
        second.playWeek();
        second.finishWeek();
    }
    const std::optional<BookMouse> foal = book.mouse(book.mice().back().id);
    ASSERT_TRUE(foal);
    EXPECT_EQ(foal->damMouse, dam.id);
    EXPECT_EQ(foal->generation, 2);
    ASSERT_EQ(book.damLine(foal->id).size(), 1u);
    EXPECT_EQ(book.damLine(foal->id)[0].id, dam.id);

    // A dam file someone else wrote is no mouse of the book.
    GameState other;
    other.appDir = dir.dir();
    other.pedigreeCode = second.g.pedigreeCode;
    ASSERT_TRUE(writeHomeMadeDam(other).ok());
    KeptFlow third(book, 9);
    third.g.appDir = dir.dir();
    third.name(true);
    EXPECT_EQ(book.keptCareer()->damMouse, 0);
    EXPECT_EQ(book.keptCareer()->generation, 1);

    // Deleting the dam leaves her foal, without the link.
    ASSERT_TRUE(book.deleteMouse(dam.id));
    EXPECT_EQ(book.mouse(foal->id)->damMouse, 0);
    EXPECT_TRUE(book.races(dam.id).empty());
}

// The career's line is written once, at the naming: the saves after it and the retirement carry
// what the row holds, whatever the career they are handed says, and a dam deleted meanwhile is
// none while her generation stays.
TEST(Book, TheCareerRowKeepsItsLineThroughEverySave) {
    Book book;
    KeptCareer k;
    k.records.mouseName = "ハハ";
    k.records.pedigreeCode = std::string(45, '1');
    ASSERT_TRUE(book.startCareer(k));
    const std::int64_t dam = book.retireCareer(k);
    ASSERT_NE(dam, 0);

    struct Case {
        bool damDeleted;
        std::int64_t keptDam;  // the row's, and the retired mouse's
    };
    for (const Case c : {Case{false, dam}, Case{true, 0}}) {
        KeptCareer named = k;
        named.records.mouseName = "コ";
        named.damMouse = dam;
        named.generation = 2;
        ASSERT_TRUE(book.startCareer(named));
        if (c.damDeleted) {
            ASSERT_TRUE(book.deleteMouse(dam));
        }
        // An act's save, as the keeper hands it over: the records of the act, no line.
        KeptCareer played = named;
        played.damMouse = 0;
        played.generation = 1;
        played.records.week = 5;
        ASSERT_TRUE(book.saveCareer(played));
        const BookRace race{0, 6, "短距離戦", 0, 2, "start"};
        played.records.week = 6;
        ASSERT_TRUE(book.saveCareer(played, &race));
        const std::optional<KeptCareer> kept = book.keptCareer();
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->records.week, 6);
        EXPECT_EQ(kept->damMouse, c.keptDam) << c.damDeleted;
        EXPECT_EQ(kept->generation, 2) << c.damDeleted;

        const std::optional<BookMouse> foal = book.mouse(book.retireCareer(played));
        ASSERT_TRUE(foal);
        EXPECT_EQ(foal->damMouse, c.keptDam) << c.damDeleted;
        EXPECT_EQ(foal->generation, 2) << c.damDeleted;
        EXPECT_EQ(book.races(foal->id).size(), 1u);
    }
}

// A career from the book's own dam, taken up by the next start of the game, still has her for its
// dam when it retires: nobody has to tell the keeper what the naming settled.
TEST(Book, ACareerTakenUpRetiresWithTheLineOfItsNaming) {
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    std::int64_t dam = 0;
    {
        Book book(path);
        KeptFlow first(book, 21);
        first.g.appDir = dir.dir();
        first.name();
        while (first.flow.phase() != Phase::Retirement) {
            first.playWeek();
            first.finishWeek();
        }
        ASSERT_TRUE(first.flow.keepAsDam()->ok());
        first.flow.finishCareer();
        dam = book.mice()[0].id;
        KeptFlow second(book, 22);
        second.g.appDir = dir.dir();
        second.name(true);
        while (second.g.week < 10) {
            second.playWeek();
            second.finishWeek();
        }
    }
    Book book(path);
    const std::optional<KeptCareer> kept = book.takeUpCareer();
    ASSERT_TRUE(kept);
    KeptFlow again(book, 23);
    ASSERT_TRUE(
        again.flow.resumeCareer(kept->records, kept->field, kept->phase, kept->randomState));
    while (again.flow.phase() != Phase::Retirement) {
        again.playWeek();
        again.finishWeek();
    }
    const std::vector<BookMouse> mice = book.mice();
    ASSERT_EQ(mice.size(), 2u);
    EXPECT_EQ(mice[1].damMouse, dam);
    EXPECT_EQ(mice[1].generation, 2);
}

// What the page writes is byte for byte what the retirement window writes.
TEST(Book, ItsFilesAreTheRetirementWindowsFiles) {
    test::TempDir dir, mine;
    Book book(dir.file(kBookFile));
    KeptFlow played(book, 3);
    played.g.appDir = mine.dir();
    played.name();
    while (played.flow.phase() != Phase::Retirement) {
        played.playWeek();
        played.finishWeek();
    }
    ASSERT_TRUE(played.flow.writeRegistration()->ok());
    ASSERT_TRUE(played.flow.keepAsDam()->ok());
    const std::int64_t id = book.mice()[0].id;
    ASSERT_TRUE(book.writeRegistration(id, dir.dir()).ok());
    ASSERT_TRUE(book.writeHomeMadeDam(id, dir.dir()).ok());
    EXPECT_EQ(dir.get("ハヤテ.prv"), mine.get("ハヤテ.prv"));
    EXPECT_EQ(dir.get(kHomeMadeDamFile), mine.get(kHomeMadeDamFile));

    // Read back, the file is an imported mouse carrying what the file carries.
    RegisteredMouse m;
    ASSERT_TRUE(readRegistrationFile(dir.file("ハヤテ.prv"), m).ok());
    const std::int64_t imported = book.importMouse(m);
    const BookMouse other = *book.mouse(imported);
    EXPECT_TRUE(other.imported);
    EXPECT_EQ(other.sire, codeGroup(played.g.pedigreeCode, 0));
    EXPECT_EQ(other.generation, 0);
    EXPECT_EQ(other.races, static_cast<int>(played.g.races));
    // Its file writes again the same; it has no line to become a dam with.
    test::TempDir again;
    ASSERT_TRUE(book.writeRegistration(imported, again.dir()).ok());
    EXPECT_EQ(again.get("ハヤテ.prv"), mine.get("ハヤテ.prv"));
    EXPECT_FALSE(book.writeHomeMadeDam(imported, again.dir()).ok());
}

// One writer at a time: a second one finds the book in use and changes nothing, a reader reads
// it meanwhile, and once the first has closed the book the next writer has it.
TEST(Book, ASecondWriterIsRefusedAndChangesNothing) {
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    test::writeGoodBook(path);
    const std::string before = test::bytesOf(path);
    {
        Book first(path);
        ASSERT_EQ(first.opening().kind, BookOpening::Kind::Opened);
        Book second(path);
        EXPECT_EQ(second.opening().kind, BookOpening::Kind::InUse);
        RegisteredMouse m;
        m.sire = 1;
        EXPECT_EQ(second.importMouse(m), 0);
        KeptCareer k;
        EXPECT_FALSE(second.startCareer(k));
        EXPECT_TRUE(second.mice().empty());
        EXPECT_EQ(test::bytesOf(path), before);

        Book reader(path, BookAccess::ReadOnly);
        EXPECT_EQ(reader.opening().kind, BookOpening::Kind::Opened);
        ASSERT_EQ(reader.mice().size(), 1u);
        EXPECT_EQ(reader.importMouse(m), 0);
    }
    Book next(path);
    EXPECT_EQ(next.opening().kind, BookOpening::Kind::Opened);
    EXPECT_EQ(next.mice().size(), 1u);
}

struct PlantCase {
    const char* name;
    const char* sql;
};

class PlantedSchema : public ::testing::TestWithParam<PlantCase> {};

// Anything in a book's schema that this game did not make is damage: to write, the book is moved
// aside untouched (nothing planted ran) and a fresh one made; to read, it is refused where it lies.
TEST_P(PlantedSchema, MovesTheBookAsideUntouched) {
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    test::writeGoodBook(path);
    {
        sql::Connection c;
        c.open(path);
        c.exec(GetParam().sql);
    }
    const std::string before = test::bytesOf(path);
    {
        Book reader(path, BookAccess::ReadOnly);
        EXPECT_EQ(reader.opening().kind, BookOpening::Kind::Unreadable);
        EXPECT_TRUE(reader.mice().empty());
        EXPECT_EQ(test::bytesOf(path), before);
    }
    Book book(path);
    ASSERT_EQ(book.opening().kind, BookOpening::Kind::MovedAside) << book.opening().reason;
    EXPECT_EQ(test::bytesOf(book.opening().movedTo), before);
    KeptCareer k;
    k.records.mouseName = "ペコ";
    ASSERT_TRUE(book.startCareer(k));
    sql::Connection fresh;
    fresh.open(path);
    EXPECT_EQ(fresh.integer("SELECT count(*) FROM sqlite_master WHERE name LIKE 'planted%'"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedSchema,
    ::testing::Values(
        PlantCase{"TriggerEmptyingTheStudBook",
                  "CREATE TRIGGER planted AFTER INSERT ON career BEGIN DELETE FROM mouse; END"},
        PlantCase{"View", "CREATE VIEW planted AS SELECT name FROM mouse"},
        PlantCase{"Table", "CREATE TABLE planted (x)"},
        PlantCase{"Index", "CREATE INDEX planted ON mouse(name)"},
        PlantCase{"ChangedTable",
                  "DROP TABLE kept; CREATE TABLE kept (key TEXT PRIMARY KEY, value, planted)"},
        PlantCase{"MissingTables", "DROP TABLE race; DROP TABLE mouse"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save lands only over the career as this book started or took it up: a row changed by
// another writer meanwhile is kept as it is, and the save fails, once told.
TEST(Book, ASaveOverACareerChangedElsewhereFailsAndTells) {
    for (const bool takenUp : {false, true}) {
        test::TempDir dir;
        const std::string path = dir.file(kBookFile);
        std::optional<Book> book(std::in_place, path);
        std::optional<KeptFlow> played(std::in_place, *book, 5);
        played->name();
        if (takenUp) {
            played.reset();
            book.emplace(path);
            played.emplace(*book, 6);
            const std::optional<KeptCareer> kept = book->takeUpCareer();
            ASSERT_TRUE(kept);
            ASSERT_TRUE(played->flow.resumeCareer(kept->records, kept->field, kept->phase,
                                                kept->randomState));
        }
        int told = 0;
        played->keeper.onFailure = [&] { ++told; };
        played->flow.train(0);
        ASSERT_EQ(told, 0);
        {
            sql::Connection other;
            other.open(path);
            other.exec("UPDATE career SET week = 30, saved_at = 'elsewhere'");
        }
        played->flow.train(0);
        played->flow.train(0);
        EXPECT_EQ(told, 1) << takenUp;
        EXPECT_TRUE(book->careerChangedElsewhere());
        EXPECT_EQ(book->keptCareer()->records.week, 30);
        EXPECT_FALSE(book->giveUpCareer());
        EXPECT_TRUE(book->hasCareerInProgress());
    }
}

}  // namespace
}  // namespace pekorina
