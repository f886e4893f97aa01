#include "files/registration.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "files/tempDir.h"
#include "state/tables.h"
#include "state/text.h"
#include "support/mice.h"

namespace pekorina {
namespace {

using test::TempDir;

std::string cp932(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(toCp932(utf8, out)) << utf8;
    return out;
}

GameState retiredMouse(const std::string& name) {
    return test::withMouse({.name = name,
                            .races = 48,
                            .wins = 20,
                            .topSpeed = 1.5,
                            .stamina = 9.87,
                            .acceleration = 0.04,
                            .spurt = 2.6,
                            .pedigreeCode = "141" + std::string(42, '0')});
}

// 15, 98, 0, 26, their sum 139, sire 141, one "P" among the first 24 letters.
const std::string kGoodLetters = "AAAPAADUAAAAAABAAAFJAAFLAAAB";

std::string goodFile(const std::string& letters = kGoodLetters) {
    return cp932("ソ表チュウ") + "/ 48/ 20\r\nv2\r\n" + letters + "\r\n";
}

TEST(RegistrationFile, WritesTheExactBytesAndReadsThemBackCutToOneDecimal) {
    TempDir app;
    GameState g = retiredMouse("ソ表チュウ");
    g.appDir = app.dir();

    const FileResult r = writeRegistrationFile(g);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.message, kRegisteredMessage);
    // Other copies of the game read this file: its bytes, test letter included, never change.
    EXPECT_EQ(app.listing(), std::set<std::string>{"ソ表チュウ.prv"});
    EXPECT_EQ(app.get("ソ表チュウ.prv"), goodFile());

    RegisteredMouse m;
    ASSERT_TRUE(readRegistrationFile(app.file("ソ表チュウ.prv"), m).ok());
    EXPECT_EQ(m.name, "ソ表チュウ");
    EXPECT_EQ(recordText(m), " 48戦  20勝");
    EXPECT_EQ(m.sireName, "ウイニンチュウチケット");
    EXPECT_DOUBLE_EQ(m.abilities.topSpeed, 1.5);
    EXPECT_DOUBLE_EQ(m.abilities.stamina, 9.8);
    EXPECT_DOUBLE_EQ(m.abilities.acceleration, 0.0);
    EXPECT_DOUBLE_EQ(m.abilities.spurt, 2.6);
}

TEST(RegistrationFile, TheLargestAbilityAndTheLastRowsReadBack) {
    TempDir app;
    GameState g = retiredMouse("チュウ");
    g.appDir = app.dir();
    g.topSpeed = 3276.79;  // 32767 in its group
    g.pedigreeCode = "160";
    ASSERT_TRUE(writeRegistrationFile(g).ok());
    RegisteredMouse m;
    ASSERT_TRUE(readRegistrationFile(app.file("チュウ.prv"), m).ok());
    EXPECT_DOUBLE_EQ(m.abilities.topSpeed, 3276.7);
    EXPECT_EQ(m.sireName, "");  // rows 147..160 are nameless
}

// A letter line whose two tests pass for the four ability groups given as letters: a hand-edited
// file, as an editor that knows the tests would make it.
std::string lettersPassingTheTests(const std::string& abilityLetters) {
    long long sum = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        long long n = 0;
        for (std::size_t i = 0; i < 4; ++i) n = n * 26 + (abilityLetters[4 * k + i] - 'A');
        sum += n;
    }
    std::string letters = abilityLetters;
    for (long long place : {17576, 676, 26, 1}) {
        letters += static_cast<char>('A' + sum / place);
        sum %= place;
    }
    letters += "AAAA";  // sire row 0
    const auto tests = std::count(letters.begin(), letters.end(), kTestLetter);
    return letters + "AAA" + static_cast<char>('A' + tests);
}

TEST(RegistrationFile, AbilitiesReadOnlyAsWholeNumbersFrom0To32767) {
    const std::string line1 = cp932("チュウ/ 1/ 0") + "\r\n";
    // The older layout with the first number given and the three others 0.
    const auto old = [&](const std::string& hex, std::size_t length) {
        return line1 + hex + "\r\n" + std::string(length, '-') + "\r\n0\r\n\r\n0\r\n\r\n0\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        double topSpeed;
    };
    const std::vector<Case> cases = {
        {"32767", line1 + "v2\r\n" + lettersPassingTheTests("BWMHAAAAAAAAAAAB"), true, 3276.7},
        {"32768", line1 + "v2\r\n" + lettersPassingTheTests("BWMIAAAAAAAAAAAB"), false, 0},
        {"ZZZZ", line1 + "v2\r\n" + lettersPassingTheTests("AAAAZZZZAAAAAAAA"), false, 0},
        {"-1", line1 + "v2\r\n" + lettersPassingTheTests("AAAAAAABAAAAAAA@"), false, 0},
        {"letters past Z", line1 + "v2\r\n" + lettersPassingTheTests("AAA[AAAAAAAAAAAA"), true,
         2.6},
        {"older 7FFF", old("7FFF", 32767), true, 3276.7},
        {"older 8000", old("8000", 32768), false, 0},
        {"older, a huge number", old("FFFFFFFFFFFFFFFFFFFF", 0), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisteredMouse m;
        const FileResult r = parseRegistrationFile(c.bytes, m);
        ASSERT_EQ(r.ok(), c.ok) << r.message;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(m.abilities.topSpeed, c.topSpeed);
        } else {
            EXPECT_FALSE(r.message.empty());
        }
    }
}

TEST(RegistrationFile, WritingAgainReplacesTheFile) {
    TempDir app;
    GameState g = retiredMouse("チュウ");
    g.appDir = app.dir();
    ASSERT_TRUE(writeRegistrationFile(g).ok());
    g.wins = 21;
    ASSERT_TRUE(writeRegistrationFile(g).ok());
    RegisteredMouse m;
    ASSERT_TRUE(readRegistrationFile(app.file("チュウ.prv"), m).ok());
    EXPECT_EQ(m.wins, 21);
    EXPECT_EQ(app.listing().size(), 1u);
}

TEST(RegistrationFile, AnyOneLetterChangedInACheckedGroupBreaksTheFile) {
    RegisteredMouse m;
    ASSERT_TRUE(parseRegistrationFile(goodFile(), m).ok());
    for (std::size_t i = 0; i < kGoodLetters.size(); ++i) {
        if (i >= 20 && i < 24) continue;  // group 6, the sire, is not checked
        for (char to : {static_cast<char>('A' + (kGoodLetters[i] - 'A' + 1) % 26), kTestLetter}) {
            if (to == kGoodLetters[i]) continue;
            std::string letters = kGoodLetters;
            letters[i] = to;
            SCOPED_TRACE(letters);
            EXPECT_FALSE(parseRegistrationFile(goodFile(letters), m).ok());
        }
    }
}

// The test letter is counted over letters 1-24, the sire's group included and group 7 left out.
// Abilities of at most 32767 hold at most three "P" each and their sum none, and a sire row at
// most one, so no true count reaches 14 and a "P" after letter 24 (a count of 15) is never
// right. Only the reason for the rejection shows whether it was counted: a sire group beyond
// the table fails later than the count.
TEST(RegistrationFile, TheTestLetterIsCountedOverTheFirst24Letters) {
    struct Case {
        const char* what;
        double topSpeed, stamina, acceleration, spurt;  // a mouse that writes `letters`
        const char* letters;
        const char* brokenAt;  // the group the reader gives as the reason, or nullptr
    };
    const Case cases[] = {
        // 5, 10, 20, 0, their sum 35, sire 145 = 5 * 26 + 15; its "P" is the only one.
        {"in the sire group", 0.5, 1, 2, 0, "AAAFAAAKAAAUAAAAAABJAAFPAAAB", nullptr},
        // Four times 28121 = 17576 + 15 * 676 + 15 * 26 + 15, their sum 112484 = 6 * 17576 +
        // 10 * 676 + 10 * 26 + 8, sire 145: thirteen "P".
        {"thirteen, the most a file holds", 2812.15, 2812.15, 2812.15, 2812.15,
         "BPPPBPPPBPPPBPPPGKKIAAFPAAAN", nullptr},
        // Sire 405 = 15 * 26 + 15: fourteen "P" in letters 1-24, and the fifteenth after them.
        {"the fifteenth after letter 24", 0, 0, 0, 0, "BPPPBPPPBPPPBPPPGKKIAAPPAAAP", "7組目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.brokenAt) {
            GameState g = retiredMouse("ソ表チュウ");
            g.topSpeed = c.topSpeed;
            g.stamina = c.stamina;
            g.acceleration = c.acceleration;
            g.spurt = c.spurt;
            g.pedigreeCode = "145" + std::string(42, '0');
            std::string bytes;
            ASSERT_TRUE(makeRegistrationFile(g, bytes).ok());
            EXPECT_EQ(bytes, goodFile(c.letters));
        }
        RegisteredMouse m;
        const FileResult r = parseRegistrationFile(goodFile(c.letters), m);
        EXPECT_EQ(r.ok(), !c.brokenAt);
        if (c.brokenAt) {
            EXPECT_EQ(r.message.rfind(c.brokenAt, 0), 0u) << r.message;
        }
    }
}

TEST(RegistrationFile, TheSireGroupNamesAnyRowOfTheTableAndNoOther) {
    struct Case {
        const char* sireLetters;
        bool ok;
        const char* sireName;
    };
    const Case cases[] = {
        {"AAAA", true, "サンデーサイレンチュウ"},  // row 0
        {"AAFO", true, "サッカーボーチュ"},        // row 144
        {"AAGE", true, ""},                        // row 160
        {"AAGF", false, ""},                       // row 161
    };
    for (const Case& c : cases) {
        std::string letters = kGoodLetters;
        letters.replace(20, 4, c.sireLetters);
        SCOPED_TRACE(letters);
        RegisteredMouse m;
        ASSERT_EQ(parseRegistrationFile(goodFile(letters), m).ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(m.sireName, c.sireName);
        }
    }
}

TEST(RegistrationFile, LineOneGivesTheNameBeforeTheFirstSlashAndTwoLeadingNumbers) {
    struct Case {
        const char* line1;
        const char* name;
        double races, wins;
    };
    const Case cases[] = {
        {"チュウ/ 48/ 20", "チュウ", 48, 20},
        {"チュ/ウ/ 12/ 3", "チュ", 0, 12},  // a "/" in the name shifts the numbers
        {"/  7abc/9 ", "", 7, 9},
        {"a//", "a", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1);
        RegisteredMouse m;
        ASSERT_TRUE(parseRegistrationFile(cp932(c.line1) + "\r\nv2\r\n" + kGoodLetters, m).ok());
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.races, c.races);
        EXPECT_EQ(m.wins, c.wins);
    }
}

TEST(RegistrationFile, OlderLayoutReadsHexNumbersCheckedByLineLengthsInCharacters) {
    const std::string file = cp932(
        "古チュウ/ 30/ 9\r\n"
        "1E\r\n" +
        std::string(30, '#') +
        "\r\n"
        "a\r\nソソソソソソソソソソ\r\n"  // ten characters, twenty bytes
        "zz\r\n\r\n"                     // no hex digits: 0, and an empty line
        "FFx\r\n" +
        std::string(255, '-'));
    RegisteredMouse m;
    ASSERT_TRUE(parseRegistrationFile(file, m).ok());
    EXPECT_EQ(m.name, "古チュウ");
    EXPECT_EQ(m.sireName, kUnknownSire);
    EXPECT_EQ(recordText(m), " 30戦  9勝");
    EXPECT_DOUBLE_EQ(m.abilities.topSpeed, 3.0);
    EXPECT_DOUBLE_EQ(m.abilities.stamina, 1.0);
    EXPECT_DOUBLE_EQ(m.abilities.acceleration, 0.0);
    EXPECT_DOUBLE_EQ(m.abilities.spurt, 25.5);
}

TEST(RegistrationFile, BrokenFiles) {
    const std::string line1 = cp932("チュウ/ 1/ 0") + "\r\n";
    const std::string old = line1 + "2\r\nab\r\n2\r\nab\r\n2\r\nab\r\n2\r\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"line 1 only", line1},
        {"line 1 with one slash", cp932("チュウ/ 1") + "\r\nv2\r\n" + kGoodLetters + "\r\n"},
        {"no letter line", line1 + "v2\r\n"},
        {"27 letters", line1 + "v2\r\n" + kGoodLetters.substr(0, 27) + "\r\n"},
        {"full-width letter", line1 + "v2\r\n" + cp932("Ａ") + kGoodLetters.substr(1)},
        {"not code page 932", "\x81/ 1/ 0\r\nv2\r\n" + kGoodLetters},
        {"older layout, last line missing", old},
        {"older layout, wrong length", old + "abc\r\n"},
        {"over 64 KiB", goodFile() + std::string(64 * 1024, '\n')},
        // A game counts from 0, and names its file after the mouse.
        {"negative wins", cp932("チュウ/ 1/ -1") + "\r\nv2\r\n" + kGoodLetters},
        {"negative races", cp932("チュウ/ -3/ 0") + "\r\nv2\r\n" + kGoodLetters},
        {"races past any count", "a/" + std::string(400, '9') + "/0\r\nv2\r\n" + kGoodLetters},
        {"a name no file name holds", std::string(252, 'a') + "/1/0\r\nv2\r\n" + kGoodLetters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisteredMouse m;
        const FileResult r = parseRegistrationFile(c.bytes, m);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(RegistrationFile, ReadingSomethingThatIsNoRegularFileIsBroken) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.prv").c_str(), 0600), 0);  // opening must not block
    std::filesystem::create_directory(dir.file("dir.prv"));
    for (const char* name : {"pipe.prv", "dir.prv", "missing.prv"}) {
        SCOPED_TRACE(name);
        RegisteredMouse m;
        EXPECT_FALSE(readRegistrationFile(dir.file(name), m).ok());
    }
}

TEST(RegistrationFile, NamesThatAreNoPlainFileNameOrChangeInCodePage932AreRefused) {
    struct Case {
        std::string name;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"ソ表十能", true},  // second bytes 0x5C in code page 932
        {"チュウ.prv", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../チュウ", false},
        {"a/b", false},
        {"..\\チュウ", false},
        {"tab\tチュウ", false},
        {"チュウ\r\n", false},
        {"\x7f", false},
        {"\xc2\x85", false},          // a C1 control
        {"\xe3\x80\x9c", false},      // 〜 comes back from code page 932 as another character
        {"\xf0\x9f\x90\xad", false},  // no form in code page 932
        {"\xff", false},              // no UTF-8
        // With ".prv", the longest file name and one byte more.
        {std::string(251, 'a'), true},
        {std::string(252, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        std::filesystem::create_directory(root.file("app"));
        GameState g = retiredMouse(c.name);
        g.appDir = root.dir() + "app/";

        const FileResult r = writeRegistrationFile(g);
        EXPECT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.message, kUnsafeNameMessage);
            EXPECT_EQ(root.listing(), std::set<std::string>{"app"});
            EXPECT_TRUE(std::filesystem::is_empty(root.file("app")));
            continue;
        }
        RegisteredMouse m;
        ASSERT_TRUE(readRegistrationFile(g.appDir + c.name + ".prv", m).ok());
        EXPECT_EQ(m.name, c.name);
    }
}

TEST(RegistrationFile, AbilitiesOutside0To3276_7AreRefused) {
    for (double v : {-0.1, 3276.8, 45697.6}) {
        TempDir app;
        GameState g = retiredMouse("チュウ");
        g.appDir = app.dir();
        g.spurt = v;
        EXPECT_FALSE(writeRegistrationFile(g).ok()) << v;
        EXPECT_TRUE(app.listing().empty());
    }
}

// The write fails at the last moment (a file size limit stands in for a full disk, and works
// even for root, who ignores permissions): the earlier file stays whole and no temporary is left.
TEST(RegistrationFile, AFailedWriteKeepsTheEarlierFileAndNeverReportsSuccess) {
    TempDir app;
    GameState g = retiredMouse("チュウ");
    g.appDir = app.dir();
    ASSERT_TRUE(writeRegistrationFile(g).ok());
    const std::string before = app.get("チュウ.prv");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    g.wins = 3;
    const FileResult r = writeRegistrationFile(g);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message, kWriteFailedMessage);
    EXPECT_EQ(app.get("チュウ.prv"), before);
    EXPECT_EQ(app.listing(), std::set<std::string>{"チュウ.prv"});
}

TEST(RegistrationFile, AWriteThatCannotBeginReportsFailure) {
    TempDir root;
    root.put("plain", "x");
    std::filesystem::create_directory(root.file("app"));
    std::filesystem::create_directory(root.file("app/チュウ.prv"));
    struct Case {
        const char* what;
        std::string appDir;
    };
    const Case cases[] = {
        {"the directory is a file", root.dir() + "plain/"},
        {"the target is a directory", root.dir() + "app/"},
        {"no such directory", root.dir() + "none/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g = retiredMouse("チュウ");
        g.appDir = c.appDir;
        const FileResult r = writeRegistrationFile(g);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message, kWriteFailedMessage);
    }
    EXPECT_EQ(root.get("plain"), "x");
    EXPECT_TRUE(std::filesystem::is_directory(root.file("app/チュウ.prv")));
    EXPECT_EQ(root.listing(), (std::set<std::string>{"app", "plain"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.file("app")), {}), 1);
}

}  // namespace
}  // namespace pekorina
