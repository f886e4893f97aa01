// pekorina-sim race, run as a player would run it on files the game wrote.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "files/registration.h"
#include "files/tempDir.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

struct RaceRun {
    int status = -1;
    std::string out;
    std::string err;
};

class RaceTool : public ::testing::Test {
  protected:
    test::TempDir dir;

    // A registered mouse in the test's directory; returns its path, quoted for the shell.
    std::string mouse(const std::string& name, double topSpeed, double stamina, double acceleration,
                      double spurt) {
        GameState g;
        g.appDir = dir.dir();
        g.mouseName = name;
        g.races = 48;
        g.wins = 12;
        g.topSpeed = topSpeed;
        g.stamina = stamina;
        g.acceleration = acceleration;
        g.spurt = spurt;
        g.pedigreeCode = "001" + std::string(42, '0');
        EXPECT_TRUE(writeRegistrationFile(g).ok()) << name;
        return "'" + dir.file(name + ".prv") + "'";
    }

    RaceRun race(const std::string& args) {
        const std::string errFile = dir.file("stderr.txt");
        const test::SimRun run = test::runSim("race " + args, errFile);
        return {run.status, run.out, dir.get("stderr.txt")};
    }
};

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string times(int n, const std::string& word) {
    std::string s;
    for (int i = 0; i < n; ++i) s += word + " ";
    return s;
}

// One runner's line of the JSON output: {"slot": S, ...}.
struct JsonRunner {
    long wins = 0;
    double winPercent = 0, winLow = 0, winHigh = 0, topThreePercent = 0, meanPlace = 0;
    std::vector<long> places;
};

double number(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("\"" + key + "\": ");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << key << " in " << line;
        return 0;
    }
    return std::stod(line.substr(at + key.size() + 4));
}

std::vector<JsonRunner> runners(const std::string& json) {
    std::vector<JsonRunner> out;
    std::istringstream in(json);
    for (std::string line; std::getline(in, line);) {
        if (line.find("{\"slot\": ") == std::string::npos) continue;
        JsonRunner r;
        r.wins = static_cast<long>(number(line, "wins"));
        r.winPercent = number(line, "winPercent");
        r.winLow = number(line, "winLow");
        r.winHigh = number(line, "winHigh");
        r.topThreePercent = number(line, "topThreePercent");
        r.meanPlace = number(line, "meanPlace");
        std::istringstream places(line.substr(line.find("\"places\": [") + 11));
        long v;
        char sep;
        while (places >> v) {
            r.places.push_back(v);
            places >> sep;
        }
        out.push_back(r);
    }
    return out;
}

TEST_F(RaceTool, FastestMouseWinsMostAndEveryColumnAddsUp) {
    const std::string slow = mouse("ノロチュウ", 14, 30, 1.5, 2);
    const std::string fast = mouse("ハヤチュウ", 22, 60, 2.5, 4);
    // The fast mouse runs from the outside, the slot that wins least among equals.
    const std::string files = times(5, slow) + fast;
    const long runs = 1500;
    const RaceRun json = race("--json --runs 1500 --seed 5 " + files);
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<JsonRunner> rs = runners(json.out);
    ASSERT_EQ(rs.size(), 6u);

    for (int s = 0; s < 5; ++s) EXPECT_GT(rs[5].wins, rs[s].wins) << s;
    double win = 0, topThree = 0, meanPlace = 0;
    std::vector<long> byPlace(6, 0);
    for (const JsonRunner& r : rs) {
        ASSERT_EQ(r.places.size(), 6u);
        EXPECT_EQ(r.places[0], r.wins);
        EXPECT_EQ(std::accumulate(r.places.begin(), r.places.end(), 0L), runs);
        for (int p = 0; p < 6; ++p) byPlace[p] += r.places[p];
        EXPECT_LE(r.winLow, r.winPercent);
        EXPECT_GE(r.winHigh, r.winPercent);
        win += r.winPercent;
        topThree += r.topThreePercent;
        meanPlace += r.meanPlace;
    }
    // Every place went to exactly one slot in every race.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(byPlace[p], runs) << "place " << p + 1;
    EXPECT_NEAR(win, 100, 1e-9);
    EXPECT_NEAR(topThree, 300, 1e-9);
    EXPECT_NEAR(meanPlace, 21, 1e-9);

    // The table shows the same race, rounded for reading: its win column adds up to 100 % too.
    const RaceRun table = race("--runs 1500 --seed 5 " + files);
    ASSERT_EQ(table.status, 0);
    std::istringstream in(table.out);
    double tableWin = 0;
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        int slot;
        char name[256];
        double percent;
        if (std::sscanf(line.c_str(), "%d %255s %lf%%", &slot, name, &percent) != 3) continue;
        EXPECT_NEAR(percent, rs[static_cast<std::size_t>(slot)].winPercent, 0.005) << line;
        tableWin += percent;
        ++rows;
    }
    EXPECT_EQ(rows, 6);
    EXPECT_NEAR(tableWin, 100, 0.03);
    EXPECT_NE(table.out.find("打ち切りで決着したレース 0回"), std::string::npos);
}

TEST_F(RaceTool, SixCopiesOfOneMouseShareByTheirStartingSlots) {
    const std::string files = times(6, mouse("フタゴチュウ", 18, 45, 2, 3));
    for (const char* distance : {"0", "1", "2"}) {
        SCOPED_TRACE(distance);
        const RaceRun r =
            race("--json --runs 800 --seed 21 --distance " + std::string(distance) + " " + files);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<JsonRunner> rs = runners(r.out);
        ASSERT_EQ(rs.size(), 6u);
        long wins = 0;
        for (const JsonRunner& x : rs) wins += x.wins;
        EXPECT_EQ(wins, 800);
        // The start line is staggered by slot: the inside slot's interval lies clear of the
        // outside slot's, so the difference is no chance of the draw.
        EXPECT_GT(rs[0].winLow, rs[5].winHigh);
    }
}

TEST_F(RaceTool, SameSeedGivesTheSameBytesWhateverTheThreads) {
    const std::string files =
        mouse("アカチュウ", 19, 50, 2, 3.5) + " " + mouse("アオチュウ", 20, 45, 2.2, 3) + " " +
        mouse("キチュウ", 18.5, 55, 1.9, 4.2) + " " + mouse("ミドチュウ", 21, 40, 2.5, 2.5) + " " +
        mouse("シロチュウ", 19.5, 48, 2.1, 3.8) + " " + mouse("クロチュウ", 18, 52, 1.8, 4.5);
    for (const char* format : {"", "--json "}) {
        SCOPED_TRACE(format);
        const std::string args = std::string(format) + "--runs 700 --seed 77 " + files;
        const RaceRun one = race("--jobs 1 " + args);
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(race("--jobs 2 " + args).out, one.out);
        EXPECT_EQ(race("--jobs 3 " + args).out, one.out);
        EXPECT_NE(race(std::string(format) + "--runs 700 --seed 78 " + files).out, one.out);
    }

    // Without a seed the clock gives one, and the output names it so the run can be repeated.
    const RaceRun clocked = race("--runs 300 " + files);
    ASSERT_EQ(clocked.status, 0);
    const std::size_t at = clocked.out.find("シード ");
    ASSERT_NE(at, std::string::npos);
    const std::string seed = clocked.out.substr(at + 10, clocked.out.find('\n') - at - 10);
    EXPECT_EQ(race("--runs 300 --seed " + seed + " " + files).out, clocked.out);
}

TEST_F(RaceTool, ProgressBarOnlyOnATerminalAndGoneBeforeTheTable) {
    const std::string files = times(6, mouse("ハシルチュウ", 16, 35, 1.8, 2.5));
    // script(1) gives the tool a terminal; standard output goes to a file, so what script prints
    // is standard error alone.
    const std::string outFile = dir.file("table.txt");
    const std::string inner =
        std::string(PEKORINA_SIM) + " race --runs 400 --seed 3 " + files + " > '" + outFile + "'";
    std::string shellQuoted;
    for (char c : inner) shellQuoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* p = ::popen(("script -qec '" + shellQuoted + "' /dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string terminal;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) terminal.append(buf, n);
    ASSERT_EQ(::pclose(p), 0) << terminal;

    EXPECT_NE(terminal.find("] 100%"), std::string::npos) << terminal;
    EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\x1b[K") << "the bar is cleared";
    EXPECT_EQ(dir.get("table.txt"), race("--runs 400 --seed 3 " + files).out);
}

TEST_F(RaceTool, TheWinIntervalEndsExactlyAtNoWinsAndAtAllWins) {
    const std::string files =
        times(5, mouse("ノソチュウ", 2, 30, 0.5, 1)) + mouse("ハヤチュウ", 22, 60, 2.5, 4);
    // Computed in floating point, the ends miss 0 at 100 races and 100 % at 300.
    for (const std::string runs : {"100", "300"}) {
        SCOPED_TRACE(runs);
        const RaceRun r = race("--json --seed 9 --runs " + runs + " " + files);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(runners(r.out).at(5).wins, std::stol(runs)) << r.out;
        EXPECT_EQ(count(r.out, "\"wins\": 0, \"winPercent\": 0, \"winLow\": 0, "), 5) << r.out;
        EXPECT_EQ(count(r.out, "\"winHigh\": 100, "), 1) << r.out;
    }
}

// Where standard error is a log, a long run says how far it is every few seconds.
TEST_F(RaceTool, ALongRunWritesAProgressLineEveryFewSeconds) {
    const std::string files = times(6, mouse("ナガチュウ", 16, 35, 1.8, 2.5));
    // Far more races than run in the while the tool is given before it is stopped.
    const std::string command = "timeout 8 " + std::string(PEKORINA_SIM) +
                                " race --jobs 1 --runs 10000000 " + files + " >/dev/null 2>'" +
                                dir.file("log.txt") + "'";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 124);
    const std::string log = dir.get("log.txt");
    long done = 0;
    int percent = -1;
    ASSERT_EQ(std::sscanf(log.c_str(), "pekorina-sim: race: %ld of 10000000 races run (%d%%)\n",
                          &done, &percent),
              2)
        << log;
    EXPECT_GT(done, 0);
    EXPECT_EQ(percent, done / 100000);
    EXPECT_EQ(count(log, "\n"), 1) << "one line after five seconds, the next after ten: " << log;
}

TEST_F(RaceTool, ErrorsAreOneLineAndStatusTwo) {
    const std::string good = mouse("ヨイチュウ", 15, 30, 1.5, 2);
    dir.put("broken.prv", "boro/ 1/ 0\r\nv2\r\nAAAA\r\n");
    const std::string broken = "'" + dir.file("broken.prv") + "'";
    const std::string missing = "'" + dir.file("ない.prv") + "'";
    ASSERT_EQ(::mkfifo(dir.file("fifo.prv").c_str(), 0600), 0);
    const std::string fifo = "'" + dir.file("fifo.prv") + "'";
    const std::string five = times(5, good);
    struct Case {
        std::string args;
        int status;
        std::string inError;  // a part of the one line on standard error
    };
    const Case cases[] = {
        {"--runs 1 " + five + good, 0, ""},
        {"--runs 1 " + five + good + " --distance 2 --jobs 1 --json", 0, ""},
        {"--runs 1 " + five, 2, "got 5"},
        {"--runs 1 " + five + good + " " + good, 2, "got 7"},
        {"--runs 1 " + five + broken, 2, "このファイルは形式が壊れています（3行目の文字が28個"},
        // A file that cannot be read is told as every subcommand tells it, with the reason.
        {"--runs 1 " + five + missing, 2,
         "pekorina-sim: cannot read registration file " + dir.file("ない.prv") +
             ": No such file or directory\n"},
        {"--runs 1 " + five + fifo, 2,
         "cannot read registration file " + dir.file("fifo.prv") + ": not a regular file"},
        {"--runs 0 " + five + good, 2, "--runs"},
        {"--runs 10000001 " + five + good, 2, "--runs"},
        {"--runs many " + five + good, 2, "--runs"},
        {five + good + " --runs", 2, "--runs"},
        {"--distance 3 " + five + good, 2, "--distance"},
        {"--jobs 0 " + five + good, 2, "--jobs"},
        {"--seed -1 " + five + good, 2, "--seed"},
        {"--fast " + five + good, 2, "race: unknown option: --fast"},
        {five + "-x " + good, 2, "race: unknown option: -x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RaceRun r = race(c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.status == 0) {
            // Standard error is no terminal here, so not even the progress bar is drawn.
            EXPECT_EQ(r.err, "");
            continue;
        }
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

}  // namespace
}  // namespace pekorina
