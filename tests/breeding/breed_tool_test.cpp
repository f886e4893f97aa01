// pekorina-sim breed run as the player would run it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "breeding/fixtures.h"
#include "sim/commands.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

namespace fs = std::filesystem;
using test::SimRun;

// The breed subcommand.
SimRun breed(const std::string& args) {
    return test::runSim("breed " + args);
}

// Gives each test its own set of input files: SetUp makes the directory, file() fills it and
// TearDown deletes it with its contents, so no file is left over for the next test.
class BreedTool : public ::testing::Test {
  protected:
    // The process number in the name keeps two test programs running at once from writing into, or
    // deleting, each other's directory.
    fs::path dir = fs::temp_directory_path() / ("pekorina_breed_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The unnamed stream is destroyed at the end of its statement, which closes the file, so the
    // text is written out before a breed run opens the returned path. A second call with the same
    // name overwrites the first.
    std::string file(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
};

TEST_F(BreedTool, ReplaysOneConception) {
    // With no coincidence a single number is drawn, and 0.5 wins the outcross bonus: top speed 8 +
    // 5 = 13, acceleration 1 + 2 = 3.
    const std::string randoms = file("r.txt", "0.5\n");
    const SimRun r = breed("--sire 8 --dam " + test::damWith({}) + " " + randoms);
    EXPECT_EQ(r.status, sim::kExitOk);
    // 2.5 less nine ancestors without a factor, plus the outcross bonus: 3.6, whose last
    // printed digits depend on the order of the sums, so it is compared as a number.
    const std::size_t spurt = r.out.find("\nspurt ") + 1;
    // A failed find gives npos, and npos + 1 wraps round to 0, so 0 stands for "no spurt line" and
    // stops the test before substr and stod use the position.
    ASSERT_NE(spurt, 0u);
    const std::size_t end = r.out.find('\n', spurt);
    EXPECT_NEAR(std::stod(r.out.substr(spurt + 6, end - spurt - 6)), 3.6, 1e-9);
    std::string out = r.out;
    // Only the copy is normalised; r.out keeps its own digits for the comparison with the second
    // run below.
    out.replace(spurt, end - spurt, "spurt 3.6");
    EXPECT_EQ(out,
              "pedigree 125114009010057115044116100100100100100100100\n"
              "topSpeed 13\n"
              "stamina 27.6\n"
              "acceleration 3\n"
              "spurt 3.6\n"
              "factorMatchCount 0\n"
              "singleMatchCount 0\n"
              "matchCount 0\n"
              "comment 両親の良いところを引き継いでほしいですね\n");

    // The same dam kept as a home-made dam file gives the same foal.
    const std::string kept = file("MData.dat", test::damWith({}) + "\r\n");
    EXPECT_EQ(breed("--sire 8 --dam " + kept + " " + randoms).out, r.out);
}

TEST_F(BreedTool, ExitStatuses) {
    const std::string dam = test::damWith({});
    const std::string ok = file("ok.txt", "0.5\n");
    struct Case {
        std::string args;
        int status;
    };
    // The file() calls run while this table is built, so those inputs exist before the first breed
    // run, whereas missing.dat and none.txt are only paths. The code ending in 999 still has 45
    // digits, so its length cannot be what is refused. In bad.txt the 0.5 alone would do for this
    // mating; the 1.5 behind it still makes the input bad.
    const Case cases[] = {
        {"--sire 8 --dam " + dam + " " + file("empty.txt", ""), sim::kExitStreamUsedUp},
        {"--sire 8 --dam random " + ok, sim::kExitStreamUsedUp},  // the dam's four draws come first
        {"--sire 36 --dam " + dam + " " + ok, sim::kExitBadInput},
        {"--sire x --dam " + dam + " " + ok, sim::kExitBadInput},
        {"--dam " + dam + " " + ok, sim::kExitBadInput},
        {"--sire 8 --dam 123 " + ok, sim::kExitBadInput},
        {"--sire 8 --dam " + dam.substr(0, 42) + "999 " + ok, sim::kExitBadInput},
        {"--sire 8 --dam " + (dir / "missing.dat").string() + " " + ok, sim::kExitBadInput},
        {"--sire 8 --dam " + dam + " " + file("bad.txt", "0.5\n1.5\n"), sim::kExitBadInput},
        {"--sire 8 --dam " + dam + " " + (dir / "none.txt").string(), sim::kExitBadInput},
        {"--sire 8 --dam " + dam + " --runs 0", sim::kExitBadInput},
        {"--sire 8 --dam " + dam + " --runs 50", sim::kExitOk},
        {"--sire 8 --dam " + dam + " --runs 50 --seed 3 --json", sim::kExitOk},
        {"--sire 8 --dam " + dam + " --runs 50 --seed x", sim::kExitBadInput},
        {"--sire 8 --dam " + dam + " --seed 3 " + ok, sim::kExitBadInput},
        {"--sire 8 --dam " + dam + " --json " + ok, sim::kExitBadInput},
    };
    for (const Case& c : cases) EXPECT_EQ(breed(c.args).status, c.status) << c.args;
}

}  // namespace
}  // namespace pekorina
