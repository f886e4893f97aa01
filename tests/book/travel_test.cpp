// Mice coming into the stud book from files and codes: each once, whatever comes twice.

#include "book/travel.h"

#include <gtest/gtest.h>

#include "files/code.h"
#include "files/tempDir.h"
#include "sim/commands.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

RegisteredMouse readMouse(const std::string& name, double topSpeed) {
    RegisteredMouse m;
    m.name = name;
    m.sire = 3;
    m.abilities = {topSpeed, 40.25, 1.8, 2};
    return m;
}

std::string fileOf(Book& book, std::int64_t id) {
    std::string bytes;
    EXPECT_TRUE(registrationBytes(*book.mouse(id), bytes).ok());
    return bytes;
}

// A mouse of the book in its own file (abilities cut to tenths) is the book's mouse; a file read
// twice, or twice in one batch, adds one mouse; another name or a tenth more is another mouse.
TEST(Travel, AMouseComesIntoTheBookOnceHoweverOftenItArrives) {
    test::TempDir dir;
    Book book;
    // Kept at full precision, as a retired mouse is.
    const std::int64_t own = book.importMouse(readMouse("ハヤテ", 16.87));
    dir.put("own.prv", fileOf(book, own));
    const std::int64_t other = book.importMouse(readMouse("ソヨカゼ", 3));
    const std::string otherFile = fileOf(book, other);
    ASSERT_TRUE(book.deleteMouse(other));
    dir.put("a.prv", otherFile);
    dir.put("b.prv", otherFile);
    dir.put("broken.prv", "no slashes\r\n");
    dir.put("faster.prv", fileOf(book, book.importMouse(readMouse("ハヤテ", 16.9))));
    ASSERT_TRUE(book.deleteMouse(book.mice().back().id));

    std::vector<Arrival> arrivals;
    for (const char* name : {"own.prv", "a.prv", "broken.prv", "b.prv", "faster.prv"})
        arrivals.push_back(arrivalFromFile(dir.file(name)));
    arrivals.push_back(arrivalFromCode(encodeCode(otherFile)));
    arrivals.push_back(arrivalFromCode(encodeCode(otherFile) + "x"));
    checkAgainstBook(book, arrivals);
    EXPECT_EQ(arrivals[0].inBook, own);
    EXPECT_TRUE(arrivals[1].isNew());
    EXPECT_EQ(arrivals[2].read.message, "1行目に「/」が二つありません");
    EXPECT_TRUE(arrivals[3].repeated);
    EXPECT_TRUE(arrivals[4].isNew());
    EXPECT_TRUE(arrivals[5].repeated);
    EXPECT_EQ(arrivals[6].read.message, kCodeBrokenMessage);

    const std::vector<std::int64_t> added = admitArrivals(book, arrivals);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(book.mouse(added[0])->name, "ソヨカゼ");
    EXPECT_TRUE(book.mouse(added[0])->imported);
    EXPECT_DOUBLE_EQ(book.mouse(added[1])->abilities.topSpeed, 16.9);
    EXPECT_TRUE(admitArrivals(book, arrivals).empty());
    EXPECT_EQ(book.mice().size(), 3u);
}

// The tool's import says when the mouse is there already and prints its number again.
TEST(Travel, TheToolImportsAFileOnce) {
    test::TempDir dir;
    {
        Book book(dir.file("book.db"));
        dir.put("a.prv", fileOf(book, book.importMouse(readMouse("ハヤテ", 16.87))));
    }
    const std::string args =
        "book --db '" + dir.file("book.db") + "' import '" + dir.file("a.prv") + "'";
    const test::SimRun again = test::runSim(args, dir.file("err.txt"));
    EXPECT_EQ(again.status, sim::kExitOk);
    EXPECT_EQ(again.out, "1\n");
    EXPECT_EQ(dir.get("err.txt"), "pekorina-sim: book: ハヤテ is already in the book\n");
    Book book(dir.file("book.db"));
    EXPECT_EQ(book.mice().size(), 1u);
}

}  // namespace
}  // namespace pekorina
