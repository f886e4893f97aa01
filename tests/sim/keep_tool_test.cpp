// pekorina-sim keeps a scripted career in a book as the game does: a run killed at any moment
// and taken up with --resume ends with the uninterrupted run's output, and the book's races run
// again to the places they had.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

#include "book/book.h"
#include "files/tempDir.h"
#include "state/text.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

// A script of a whole career, and enough random numbers for it.
struct Script {
    test::TempDir dir;
    std::string script, randoms;

    Script() {
        std::string s = "dam random\nsire 5\nname ハヤテ\n";
        for (int w = 0; w < 48; ++w) s += w % 3 == 0 ? "race\n" : "train " + std::to_string(w % 4) + "\n";
        dir.put("script", s);
        // A seeded stream; a career of sixteen races uses well under this.
        SeededRandom r(424242, 0);
        std::string numbers;
        for (int i = 0; i < 250000; ++i) numbers += shortest(r.next()) + "\n";
        dir.put("randoms", numbers);
        script = dir.file("script");
        randoms = dir.file("randoms");
    }
    std::string args() const { return "'" + script + "' '" + randoms + "'"; }
};

TEST(SimKeep, SavedResumedAndBookedAsTheGameKeepsIt) {
    Script s;
    const test::SimRun plain = test::runSim("career " + s.args());
    ASSERT_EQ(plain.status, 0);
    const std::string db = s.dir.file("book.db");
    const test::SimRun saved = test::runSim("career --save '" + db + "' " + s.args());
    ASSERT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, plain.out);
    // A finished career taken up prints what it printed, and nothing more happens.
    EXPECT_EQ(test::runSim("career --resume '" + db + "' " + s.args()).out, plain.out);
    // Another script is not the career the book keeps.
    s.dir.put("other", "dam random\nsire 6\n");
    EXPECT_EQ(test::runSim("career --resume '" + db + "' '" + s.dir.file("other") + "' '" +
                           s.randoms + "'")
                  .status,
              2);
    // Nor are other random numbers: the first one changed.
    const std::string randoms = s.dir.get("randoms");
    s.dir.put("otherRandoms", "0.5\n" + randoms.substr(randoms.find('\n') + 1));
    EXPECT_EQ(test::runSim("career --resume '" + db + "' '" + s.script + "' '" +
                           s.dir.file("otherRandoms") + "'")
                  .status,
              2);

    const test::SimRun list = test::runSim("book --db '" + db + "' list");
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(list.out.substr(0, 4), "1 1 ");
    EXPECT_NE(list.out.find("ハヤテ"), std::string::npos);

    // Every race of the career, replayed from the book, ends as the career's line said.
    std::istringstream lines(plain.out);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("race ", 0) != 0) continue;
        ++number;
        const std::string result = line.substr(line.find(" result"));
        const std::string trace = "book --db '" + db + "' trace 1 " + std::to_string(number);
        EXPECT_EQ(test::runSim(trace).status, 2) << "a race of a RANDOMS file needs the file";
        const test::SimRun run = test::runSim(trace + " '" + s.randoms + "'");
        ASSERT_EQ(run.status, 0);
        const std::string last = run.out.substr(run.out.rfind("result"));
        EXPECT_EQ(" " + last, result + "\n") << "race " << number;
    }
    EXPECT_EQ(number, 16);

    // A RANDOMS file that ends in the middle of the race: what was run is printed, then status 3.
    std::string where;
    {
        Book book(db, BookAccess::ReadOnly);
        std::string error;
        const std::optional<RaceStart> first = book.raceStart(1, 1, error);
        ASSERT_TRUE(first) << error;
        where = first->randomState;
    }
    ASSERT_EQ(where.rfind("replay ", 0), 0u) << where;
    const std::size_t begun = std::stoul(where.substr(7));
    std::istringstream numbers(s.dir.get("randoms"));
    std::string cut, value;
    for (std::size_t i = 0; i < begun + 40 && std::getline(numbers, value); ++i)
        cut += value + "\n";
    s.dir.put("cut", cut);
    const test::SimRun ranOut =
        test::runSim("book --db '" + db + "' trace 1 1 '" + s.dir.file("cut") + "'");
    EXPECT_EQ(ranOut.status, 3);
    EXPECT_FALSE(ranOut.out.empty());
    EXPECT_EQ(ranOut.out.find("result"), std::string::npos) << "the race cannot have ended";

    const std::string prv = s.dir.file("exported.prv");
    ASSERT_EQ(test::runSim("book --db '" + db + "' export 1 '" + prv + "'").status, 0);
    const test::SimRun shown = test::runSim("prv '" + prv + "'");
    EXPECT_NE(shown.out.find("ハヤテ"), std::string::npos);
    // Its own file brings the mouse back as the one it is, not as another player's.
    EXPECT_EQ(test::runSim("book --db '" + db + "' import '" + prv + "'").out, "1\n");
    EXPECT_EQ(test::runSim("book --db '" + db + "' show 9").status, 2);
}

// Starts the tool with its output into `out`; returns its process.
pid_t start(const std::string& args, const std::string& out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execl("/bin/sh", "sh", "-c", (std::string("exec ") + PEKORINA_SIM + " " + args).c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Killed at random moments, each time taken up again until it ends: the last run prints the
// uninterrupted run's output, and the book is whole after every kill. PEKORINA_KILLS sets how many
// kills (20 by default).
TEST(SimKeep, KilledAtRandomMomentsAndResumedEndsAsTheUninterruptedRun) {
    Script s;
    const test::SimRun plain = test::runSim("career " + s.args());
    ASSERT_EQ(plain.status, 0);
    const std::string db = s.dir.file("kill.db");
    const std::string out = s.dir.file("out");
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_EQ(test::runSim("career --save '" + db + "' " + s.args()).status, 0);
    const auto whole = std::chrono::steady_clock::now() - begun;
    const long wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();

    const char* wanted = std::getenv("PEKORINA_KILLS");
    const int kills = wanted ? std::atoi(wanted) : 20;
    std::mt19937 gen(2024);
    int killed = 0, cycles = 0, resumes = 0;
    while (killed < kills) {
        ++cycles;
        bool first = true;
        for (;;) {
            const std::string how = first ? "--save" : "--resume";
            const pid_t pid = start("career " + how + " '" + db + "' " + s.args(), out);
            first = false;
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<long>(0, wholeUs)(gen)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0);
                EXPECT_EQ(s.dir.get("out"), plain.out) << "cycle " << cycles;
                break;
            }
            ++killed;
            ++resumes;
            sql::Connection c;
            c.open(db);
            ASSERT_EQ(c.text("PRAGMA integrity_check"), "ok") << "after kill " << killed;
        }
    }
    RecordProperty("kills", killed);
    RecordProperty("cycles", cycles);
    std::printf("%d kills in %d careers\n", killed, cycles);
}

}  // namespace
}  // namespace pekorina
