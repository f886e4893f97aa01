// What the book's opening makes of a file that is damaged only in part, of a journal left beside
// it, and of another program in the middle of writing it; and that a book that cannot keep the
// career is told to the player once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "book/book.h"
#include "book/damage.h"
#include "book/keeper.h"
#include "files/tempDir.h"

namespace pekorina {
namespace {

// A book with a career in progress and a mouse in the stud book.
void writeBookWithCareer(const std::string& path) {
    test::writeGoodBook(path);
    Book book(path);
    KeptCareer k;
    k.records.mouseName = "ペコ";
    k.records.week = 3;
    ASSERT_TRUE(book.startCareer(k));
}

// Overwrites the first page of `table` with bytes no page can hold.
void spoilTable(const std::string& path, const std::string& table) {
    std::int64_t page = 0, pageSize = 0;
    {
        sql::Connection c;
        c.open(path);
        pageSize = c.integer("PRAGMA page_size");
        page =
            c.integer(("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'").c_str());
    }
    ASSERT_GT(page, 1);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * pageSize);
    f << std::string(static_cast<std::size_t>(pageSize), '\xff');
}

// The start-up check reads the career's tables through, and only them: a career that cannot be
// read moves the book aside, a damaged stud-book table leaves the career to be taken up.
TEST(BookOpening, DamageInTheCareersTablesMovesTheBookAsideAndInTheStudBookDoesNot) {
    struct Case {
        const char* table;
        BookOpening::Kind kind;
    } cases[] = {
        {"career", BookOpening::Kind::MovedAside},
        {"career_race", BookOpening::Kind::MovedAside},
        {"race", BookOpening::Kind::Opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        test::TempDir dir;
        const std::string path = dir.file(kBookFile);
        writeBookWithCareer(path);
        spoilTable(path, c.table);
        Book book(path);
        EXPECT_EQ(book.opening().kind, c.kind) << book.opening().reason;
        if (c.kind == BookOpening::Kind::MovedAside) {
            EXPECT_EQ(book.opening().reason.rfind("damaged: ", 0), 0u) << book.opening().reason;
            EXPECT_FALSE(book.hasCareerInProgress());
        } else {
            ASSERT_TRUE(book.keptCareer());
            EXPECT_EQ(book.keptCareer()->records.week, 3);
        }
    }
}

// A journal left beside a book that is moved aside goes with it: it belongs to the old file, and
// rolled back into the fresh book it would spoil that one too.
TEST(BookOpening, ALeftoverJournalGoesAsideWithTheBook) {
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    ASSERT_TRUE(test::spoil(test::Damage::Folder, dir.dir(), path));
    const std::string journal(1536, '\x5a');
    dir.put(std::string(kBookFile) + "-journal", journal);
    {
        Book book(path);
        ASSERT_EQ(book.opening().kind, BookOpening::Kind::MovedAside);
        EXPECT_EQ(test::bytesOf(book.opening().movedTo + "-journal"), journal);
        KeptCareer k;
        k.records.week = 5;
        ASSERT_TRUE(book.startCareer(k));
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    Book again(path);
    EXPECT_EQ(again.opening().kind, BookOpening::Kind::Opened);
    EXPECT_EQ(again.keptCareer()->records.week, 5);
}

// Another program half-way through writing the book (it holds SQLite's exclusive lock) is no
// damage: a save that ends within the wait is simply waited for, and one that does not leaves the
// book where it lies, untouched, for this run to keep in memory.
TEST(BookOpening, ABookHeldMidSaveIsNeverTakenForDamaged) {
    for (const int heldMs : {200, kBookBusyTimeoutMs + 1000}) {
        SCOPED_TRACE(heldMs);
        test::TempDir dir;
        const std::string path = dir.file(kBookFile);
        writeBookWithCareer(path);
        const auto listing = dir.listing();
        sql::Connection other;
        other.open(path);
        other.exec("BEGIN EXCLUSIVE");
        const std::string before = test::bytesOf(path);
        std::thread save([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
            other.exec("COMMIT");
        });
        {
            Book book(path);
            if (heldMs < kBookBusyTimeoutMs) {
                EXPECT_EQ(book.opening().kind, BookOpening::Kind::Opened) << book.opening().reason;
                EXPECT_EQ(book.keptCareer()->records.week, 3);
            } else {
                EXPECT_EQ(book.opening().kind, BookOpening::Kind::InMemory)
                    << book.opening().reason;
                EXPECT_EQ(test::bytesOf(path), before);
            }
        }
        save.join();
        std::set<std::string> after = dir.listing();
        after.erase(std::string(kBookFile) + ".lock");
        std::set<std::string> expected = listing;
        expected.erase(std::string(kBookFile) + ".lock");
        EXPECT_EQ(after, expected) << "nothing moved aside";
    }
}

// A book that takes nothing (another writer holds it) fails every save of the career; the player
// hears of it once, not after every week.
TEST(BookKeeper, ABookThatFailsIsToldOnce) {
    test::TempDir dir;
    const std::string path = dir.file(kBookFile);
    Book holder(path);
    Book book(path);
    ASSERT_EQ(book.opening().kind, BookOpening::Kind::InUse);
    GameState g;
    RaceField f;
    SeededRandom seeded(7, 0);
    Random* random = &seeded;
    Flow flow(g, f, random);
    BookKeeper keeper(book);
    int told = 0;
    keeper.onFailure = [&] { ++told; };
    flow.setKeeper(&keeper);
    flow.resetGame();
    flow.newGame();
    flow.acceptDam();
    flow.pickSire(2);
    flow.confirmMating();
    ASSERT_EQ(flow.nameFoal("ハヤテ").verdict, NameVerdict::Accepted);
    EXPECT_EQ(told, 1);
    for (int w = 0; w < 3; ++w) flow.train(w);
    EXPECT_EQ(g.week, 3);
    EXPECT_EQ(told, 1);
}

// A line of three generations, each mouse's dam the one before: the line reads back from the
// youngest to the oldest, as far as the book knows it.
TEST(BookStud, ADamLineOfThreeGenerations) {
    Book book;
    std::vector<std::int64_t> ids;
    for (int generation = 1; generation <= 3; ++generation) {
        KeptCareer k;
        k.records.mouseName = "世代" + std::to_string(generation);
        k.records.pedigreeCode = std::string(45, static_cast<char>('0' + generation));
        k.damMouse = ids.empty() ? 0 : ids.back();
        k.generation = generation;
        ASSERT_TRUE(book.startCareer(k));
        ids.push_back(book.retireCareer(k));
        ASSERT_NE(ids.back(), 0);
        ASSERT_TRUE(book.finishCareer());
    }
    const auto line = [&](std::int64_t id) {
        std::vector<std::string> names;
        for (const BookMouse& m : book.damLine(id))
            names.push_back(m.name + " " + std::to_string(m.generation));
        return names;
    };
    EXPECT_EQ(line(ids[2]), (std::vector<std::string>{"世代2 2", "世代1 1"}));
    EXPECT_EQ(line(ids[1]), (std::vector<std::string>{"世代1 1"}));
    EXPECT_TRUE(line(ids[0]).empty());
    // A dam that left the book ends the line there.
    ASSERT_TRUE(book.deleteMouse(ids[1]));
    EXPECT_TRUE(line(ids[2]).empty());
}

}  // namespace
}  // namespace pekorina
