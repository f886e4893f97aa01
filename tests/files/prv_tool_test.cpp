// pekorina-sim prv, run as a player would run it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "files/registration.h"
#include "files/tempDir.h"
#include "sim/commands.h"
#include "support/mice.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

using test::runSim;
using test::SimRun;

TEST(PrvTool, ShowsGoodFilesAndExitsTwoWhenAnyIsBroken) {
    test::TempDir app;
    // Abilities are cut to one decimal, not rounded: 9.87 is shown as 9.8, and 1.05 becomes 10
    // tenths, shown as a plain 1. Pedigree row 000 gives the sire's name.
    GameState g = test::withMouse({.name = "表チュウ",
                                   .races = 48,
                                   .wins = 20,
                                   .topSpeed = 9.87,
                                   .stamina = 12.3,
                                   .acceleration = 1.05,
                                   .spurt = 2,
                                   .pedigreeCode = "000"});
    g.appDir = app.dir();
    // The game's own writer makes the good file, so the tool is tested on real output.
    ASSERT_TRUE(writeRegistrationFile(g).ok());
    app.put("broken.prv", "no slashes\r\n");
    // The single quotes keep the path one argument on the command line.
    const std::string good = "'" + app.file("表チュウ.prv") + "'";

    const SimRun ok = runSim("prv " + good);
    EXPECT_EQ(ok.status, sim::kExitOk);
    // The whole output is compared, so an extra line or a changed space fails here.
    EXPECT_EQ(ok.out, app.file("表チュウ.prv") +
                          "\n"
                          "  名前 表チュウ\n"
                          "  成績  48戦  20勝\n"
                          "  父 サンデーサイレンチュウ\n"
                          "  topSpeed 9.8\n"
                          "  stamina 12.3\n"
                          "  acceleration 1\n"
                          "  spurt 2\n");

    // Each file that cannot be used is reported on standard output in its place and refused in
    // one line on standard error.
    ASSERT_EQ(::mkfifo(app.file("fifo.prv").c_str(), 0600), 0);
    // The good file comes first and three unusable ones follow: one without slashes, one that does
    // not exist and a pipe with no writer, where a plain blocking open would hang. The second
    // argument names the file that receives standard error.
    const SimRun mixed = runSim("prv " + good + " '" + app.file("broken.prv") + "' '" +
                                    app.file("none.prv") + "' '" + app.file("fifo.prv") + "'",
                                app.file("err.txt"));
    // One good file does not save the exit status, yet its data is still printed.
    EXPECT_EQ(mixed.status, sim::kExitBadInput);
    EXPECT_NE(mixed.out.find("  名前 表チュウ\n"), std::string::npos);
    // Searching from the end of the path through the line break ties each message to its own file.
    for (const char* name : {"broken.prv", "none.prv", "fifo.prv"})
        EXPECT_NE(mixed.out.find(std::string(name) + "\n  " + kBrokenFileMessage),
                  std::string::npos)
            << name;
    // The refusals follow the order of the arguments, and the exact match rules out further lines.
    // Only the file that could be read gets a reason about its contents.
    EXPECT_EQ(app.get("err.txt"), "pekorina-sim: prv: " + app.file("broken.prv") + ": " +
                                      kBrokenFileMessage +
                                      "（1行目に「/」が二つありません）\n"
                                      "pekorina-sim: cannot read registration file " +
                                      app.file("none.prv") +
                                      ": No such file or directory\n"
                                      "pekorina-sim: cannot read registration file " +
                                      app.file("fifo.prv") + ": not a regular file\n");
}

}  // namespace
}  // namespace pekorina
