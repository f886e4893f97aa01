// pekorina-sim breed run as the player would run it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "breeding/fixtures.h"

namespace pekorina {
namespace {

namespace fs = std::filesystem;

struct SimRun {
    int status = -1;
    std::string out;
};

SimRun runSim(const std::string& args) {
    SimRun r;
    const std::string cmd = std::string(PEKORINA_SIM) + " breed " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class BreedTool : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("pekorina_breed_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
};

TEST_F(BreedTool, ReplaysOneConception) {
    const std::string randoms = file("r.txt", "0.5\n");
    const SimRun r = runSim("--sire 8 --dam " + test::damWith({}) + " " + randoms);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "pedigree 125114009010057115044116100100100100100100100\n"
              "topSpeed 13\n"
              "stamina 27.6\n"
              "acceleration 3\n"
              "spurt 3.599999999999999\n"
              "factorMatchCount 0\n"
              "singleMatchCount 0\n"
              "matchCount 0\n"
              "comment 両親の良いところを引き継いでほしいですね\n");

    // The same dam kept as a home-made dam file gives the same foal.
    const std::string kept = file("MData.dat", test::damWith({}) + "\r\n");
    EXPECT_EQ(runSim("--sire 8 --dam " + kept + " " + randoms).out, r.out);
}

TEST_F(BreedTool, ExitStatuses) {
    const std::string dam = test::damWith({});
    const std::string ok = file("ok.txt", "0.5\n");
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"--sire 8 --dam " + dam + " " + file("empty.txt", ""), 3},
        {"--sire 8 --dam random " + ok, 3},  // the dam's four draws come first
        {"--sire 36 --dam " + dam + " " + ok, 2},
        {"--sire x --dam " + dam + " " + ok, 2},
        {"--dam " + dam + " " + ok, 2},
        {"--sire 8 --dam 123 " + ok, 2},
        {"--sire 8 --dam " + dam.substr(0, 42) + "999 " + ok, 2},
        {"--sire 8 --dam " + (dir / "missing.dat").string() + " " + ok, 2},
        {"--sire 8 --dam " + dam + " " + file("bad.txt", "0.5\n1.5\n"), 2},
        {"--sire 8 --dam " + dam + " " + (dir / "none.txt").string(), 2},
        {"--sire 8 --dam " + dam + " --runs 0", 2},
        {"--sire 8 --dam " + dam + " --runs 50", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(runSim(c.args).status, c.status) << c.args;
}

}  // namespace
}  // namespace pekorina
