/*
 * Takes a dam's code through a file and back: writeHomeMadeDam stores the game's pedigreeCode
 * under appDir, and loadHomeMadeDam reads it into damCode and sets sirePage to 0. parseHomeMadeDam
 * is tested on bytes alone, so the format cases need no file. The failure tests check that neither
 * the game's fields nor an earlier file change when a step is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/homeMadeDam.h"
#include "files/tempDir.h"

namespace pekorina {
namespace {

using test::TempDir;

// Fifteen groups of three digits, each a table row from 000 to 160. Appending one more group makes
// the code too long only if that group names no row.
const std::string kCode = "052039040013019022009041000001002003050022092";

TEST(HomeMadeDam, RoundTripMakesThePedigreeTheDamAndTurnsToTheFirstPage) {
    TempDir app;
    GameState g;
    g.appDir = app.dir();
    g.pedigreeCode = kCode;
    const FileResult r = writeHomeMadeDam(g);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.message, kHomeMadeDamWrittenMessage);
    EXPECT_EQ(app.get(kHomeMadeDamFile), kCode + "\r\n");

    // Both fields start away from the expected values, so the checks pass only if each load sets
    // them.
    g.damCode = "000";
    g.sirePage = 4;
    for (int load = 0; load < 2; ++load) {  // the file is not used up
        ASSERT_TRUE(loadHomeMadeDam(g).ok());
        EXPECT_EQ(g.damCode, kCode);
        EXPECT_EQ(g.sirePage, 0);
    }
}

TEST(HomeMadeDam, TheCodeIsTheFirstFieldOfTheFirstLine) {
    struct Case {
        std::string bytes;
        std::string code;  // empty: not a usable dam
    };
    const std::vector<Case> cases = {
        {kCode + "\r\n", kCode},
        {"  \t" + kCode + ",999\r\n", kCode},
        {"\"001002\",x\r\n", "001002"},
        {" \"001002", "001002"},  // an unclosed quote runs to the end of the line
        {"001 002", ""},
        {"0a1", ""},
        {"001", "001"},             // short: the missing groups read as row 0
        {"160\r\n161\r\n", "160"},  // only the first line counts
        {"161", ""},
        {"-01", ""},
        {kCode + "161", ""},  // a sixteenth group must name a row too
        {"", ""},
        {"\r\n" + kCode, ""},
        {"  ,001", ""},
        {"\"\"", ""},
        {"001\x82\xA0", ""},  // a pedigree code holds no Japanese characters
        {"001\x01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The marker shows that a refused parse leaves the caller's string untouched.
        std::string code = "unchanged";
        EXPECT_EQ(parseHomeMadeDam(c.bytes, code).ok(), !c.code.empty());
        EXPECT_EQ(code, c.code.empty() ? "unchanged" : c.code);
    }
}

TEST(HomeMadeDam, AFileThatCannotServeLeavesTheGameAsItWas) {
    struct Case {
        const char* what;
        void (*prepare)(const TempDir&);
    };
    // The last case begins with a usable code, so its 70045 bytes are the only ground for refusing
    // it.
    const Case cases[] = {
        {"missing", [](const TempDir&) {}},
        {"empty", [](const TempDir& d) { d.put(kHomeMadeDamFile, ""); }},
        {"a group beyond the table", [](const TempDir& d) { d.put(kHomeMadeDamFile, "200"); }},
        {"a directory",
         [](const TempDir& d) { std::filesystem::create_directory(d.file(kHomeMadeDamFile)); }},
        {"too long",
         [](const TempDir& d) { d.put(kHomeMadeDamFile, kCode + std::string(70000, '\n')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir app;
        c.prepare(app);
        GameState g;
        g.appDir = app.dir();
        // Valid values that differ from a fresh game's page 0, so a partial load would show.
        g.damCode = kCode;
        g.sirePage = 3;
        const FileResult r = loadHomeMadeDam(g);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message, kHomeMadeDamBrokenMessage);
        EXPECT_EQ(g.damCode, kCode);
        EXPECT_EQ(g.sirePage, 3);
    }
}

TEST(HomeMadeDam, AFailedWriteIsReportedAndKeepsTheEarlierDam) {
    TempDir app;
    app.put(kHomeMadeDamFile, kCode + "\r\n");
    std::filesystem::create_directory(app.file("sub"));
    app.put("sub/" + std::string(kHomeMadeDamFile), "x");
    GameState g;
    g.pedigreeCode = "001";

    // The path runs through a regular file as if it were a directory, so nothing can be created
    // there, even by root.
    g.appDir = app.dir() + "sub/" + kHomeMadeDamFile + "/";  // a file, not a directory
    FileResult r = writeHomeMadeDam(g);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.message.empty());
    EXPECT_NE(r.message, kHomeMadeDamWrittenMessage);

    g.appDir = app.dir();
    // Row 999 lies past 160, so the write is refused before the earlier dam is replaced.
    g.pedigreeCode = "999";  // the next game could not load it
    r = writeHomeMadeDam(g);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message, kHomeMadeDamWrittenMessage);
    EXPECT_EQ(app.get(kHomeMadeDamFile), kCode + "\r\n");
    // The exact listing also proves that no temporary file stays behind.
    EXPECT_EQ(app.listing(), (std::set<std::string>{kHomeMadeDamFile, "sub"}));
}

}  // namespace
}  // namespace pekorina
