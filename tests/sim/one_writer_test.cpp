// pekorina-sim and a book a game may be playing: a writer is refused while another holds the
// book, readers leave the file as it lies, a career in progress is never replaced, and a write
// that could only land in memory is no success.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "book/book.h"
#include "book/damage.h"
#include "files/tempDir.h"
#include "state/text.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

// A book with one mouse, its registration file, and a short career's script and numbers.
struct Bench {
    test::TempDir dir, errDir;  // errors go elsewhere: the book's folder may be read-only
    std::string db = dir.file("book.db");
    std::string prv = dir.file("mouse.prv");
    std::string err = errDir.file("err");

    Bench() {
        test::writeGoodBook(db);
        EXPECT_EQ(test::runSim("book --db '" + db + "' export 1 '" + prv + "'").status, 0);
        dir.put("script", "dam random\nsire 5\nname ハヤテ\ntrain 0\n");
        SeededRandom r(99, 0);
        std::string numbers;
        for (int i = 0; i < 20000; ++i) numbers += shortest(r.next()) + "\n";
        dir.put("randoms", numbers);
    }
    std::string career(const char* how) const {
        return std::string("career ") + how + " '" + db + "' '" + dir.file("script") + "' '" +
               dir.file("randoms") + "'";
    }
    test::SimRun run(const std::string& args) const { return test::runSim(args, err); }
    std::string told() const { return errDir.get("err"); }
};

TEST(SimOneWriter, EveryWriterIsRefusedWhileTheGameHoldsTheBook) {
    Bench b;
    {
        Book game(b.db);
        ASSERT_EQ(game.opening().kind, BookOpening::Kind::Opened);
        const std::string before = test::bytesOf(b.db);
        for (const std::string& args : {"book --db '" + b.db + "' import '" + b.prv + "'",
                                        b.career("--save"), b.career("--resume")}) {
            EXPECT_EQ(b.run(args).status, 5) << args;
            EXPECT_NE(b.told().find("the book " + b.db + " is in use by another ペコリナ"),
                      std::string::npos)
                << b.told();
        }
        EXPECT_EQ(test::bytesOf(b.db), before);
        // Reading goes on while the game plays.
        const test::SimRun list = b.run("book --db '" + b.db + "' list");
        EXPECT_EQ(list.status, 0);
        EXPECT_NE(list.out.find("ハヤテ"), std::string::npos);
    }
    // Free again: the import runs (the book already holds this mouse, so its id comes back).
    const test::SimRun again = b.run("book --db '" + b.db + "' import '" + b.prv + "'");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "1\n");
}

TEST(SimOneWriter, CareerNeverReplacesACareerInProgress) {
    Bench b;
    {
        Book book(b.db);
        KeptCareer k;
        k.records.mouseName = "ペコ";
        k.records.week = 12;
        ASSERT_TRUE(book.startCareer(k));
    }
    const std::string before = test::bytesOf(b.db);
    // --resume of a career no script played is no resume either.
    for (const char* how : {"--save", "--resume"}) {
        const test::SimRun r = b.run(b.career(how));
        EXPECT_EQ(r.status, 2) << how;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(b.told().find("keeps a career in progress (ペコ, week 12)"), std::string::npos)
            << b.told();
    }
    EXPECT_EQ(test::bytesOf(b.db), before);
    // Once the player has said farewell to it, the book is free for a career of the tool.
    {
        Book book(b.db);
        ASSERT_TRUE(book.giveUpCareer());
    }
    EXPECT_EQ(b.run(b.career("--save")).status, 0) << b.told();
}

// Read-only, whether the file or its folder: every reading command leaves the book where it lies
// as it was; a write into a folder that keeps nothing fails.
TEST(SimOneWriter, AReadOnlyBookIsReadWhereItLies) {
    for (const test::Damage d : {test::Damage::ReadOnlyFile, test::Damage::ReadOnlyFolder}) {
        Bench b;
        const std::string target = d == test::Damage::ReadOnlyFile ? b.db : b.dir.dir();
        if (!test::makeReadOnly(target)) {
            test::unspoil(b.dir.dir(), b.db);
            GTEST_SKIP() << "cannot make " << test::damageName(d) << " here";
        }
        const std::string before = test::bytesOf(b.db);
        const auto listing = b.dir.listing();
        const std::string db = "book --db '" + b.db + "' ";
        EXPECT_EQ(b.run(db + "list").status, 0) << test::damageName(d) << b.told();
        EXPECT_EQ(b.run(db + "show 1").status, 0);
        EXPECT_EQ(b.run(db + "trace 1 1").status, 2);  // the mouse ran no race
        const test::TempDir elsewhere;
        EXPECT_EQ(b.run(db + "export 1 '" + elsewhere.file("x.prv") + "'").status, 0);
        if (d == test::Damage::ReadOnlyFolder) {
            EXPECT_EQ(b.run(db + "import '" + b.prv + "'").status, 2);
            EXPECT_NE(b.told().find("cannot keep a book at"), std::string::npos) << b.told();
            EXPECT_EQ(b.run(b.career("--save")).status, 2);
            EXPECT_NE(b.told().find("career: cannot keep a book at"), std::string::npos)
                << b.told();
        }
        EXPECT_EQ(b.dir.listing(), listing) << test::damageName(d);
        EXPECT_EQ(test::bytesOf(b.db), before);
        test::unspoil(b.dir.dir(), b.db);
    }
}

// An import names a book that is not there yet: the book is made, the mouse is its first.
TEST(SimBookImport, AnImportMakesANewBook) {
    Bench b;
    const std::string fresh = b.dir.file("new.db");
    const test::SimRun made = b.run("book --db '" + fresh + "' import '" + b.prv + "'");
    EXPECT_EQ(made.status, 0) << b.told();
    EXPECT_EQ(made.out, "1\n");
    Book book(fresh, BookAccess::ReadOnly);
    ASSERT_EQ(book.mice().size(), 1u);
    EXPECT_EQ(book.mice()[0].name, "ハヤテ");
}

// An import the book cannot take (here the file may not grow: the tool runs under a file-size
// limit below the book's size) is refused; no mouse number is printed and the book is whole.
TEST(SimBookImport, AnImportThatCannotBeWrittenIsRefused) {
    Bench b;
    const std::string before = test::bytesOf(b.db);
    const std::string command = "(trap '' XFSZ; ulimit -f 8; exec " + std::string(PEKORINA_SIM) +
                                " book --db '" + b.db + "' import '" + b.prv + "') 2>'" + b.err +
                                "'";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int raw = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2) << b.told();
    EXPECT_EQ(out, "");
    EXPECT_NE(b.told().find("book: cannot write into"), std::string::npos) << b.told();
    EXPECT_EQ(test::bytesOf(b.db), before);
}

}  // namespace
}  // namespace pekorina
