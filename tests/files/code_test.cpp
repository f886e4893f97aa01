/*
 * Checks the text code that carries a registration file through a chat line. goodFiles supplies
 * valid files, some from the game's own writer and some built by hand; they have to survive
 * encodeCode and decodeCode byte for byte, and damaged codes have to be refused. Further tests
 * cover the version in the prefix with its messages, and the code command of the simulator, which
 * goes from file to code and back.
 */
#include "files/code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/registration.h"
#include "files/tempDir.h"
#include "sim/commands.h"
#include "state/text.h"
#include "support/mice.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

// Literals in this test are UTF-8 while the files hold CP932, so hand-made contents are converted
// first.
std::string cp932(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(toCp932(utf8, out)) << utf8;
    return out;
}

// Uses the game's own writer, so these rows follow the file format if it changes.
std::string written(const test::Mouse& m) {
    std::string bytes;
    EXPECT_TRUE(makeRegistrationFile(test::withMouse(m), bytes).ok()) << m.name;
    return bytes;
}

// The longest mouse a game can write: ten characters of two bytes each, records far past any
// career, every ability at the top of its group, the last sire of the table.
test::Mouse longestMouse() {
    // In CP932 both characters end in the byte 0x5C, the ASCII backslash, so code that looks at
    // single bytes instead of characters would trip over this name.
    return {.name = "ソ表ソ表ソ表ソ表ソ表",
            .races = 99999,
            .wins = 99999,
            .topSpeed = 3276.7,
            .stamina = 3276.7,
            .acceleration = 3276.7,
            .spurt = 3276.7,
            .pedigreeCode = "160"};
}

struct GoodFile {
    const char* what;
    std::string bytes;
    bool writtenByTheGame;  // then its code fits in a chat line
};

// In the older layout a hexadecimal line gives the length of the line after it: 1E stands for 30
// signs, FFx for 255 and 7FFF for 32767. The length counts characters, so "a" stands for ten
// characters that take twenty bytes.
std::vector<GoodFile> goodFiles() {
    // Shared by the hand-made v2 rows, which vary the blanks, the line ends and what follows the
    // letters.
    const std::string letters = "AAAPAADUAAAAAABAAAFJAAFLAAAB";
    return {
        {"written",
         written({.name = "ソ表チュウ",
                  .races = 48,
                  .wins = 20,
                  .topSpeed = 1.5,
                  .stamina = 9.87,
                  .acceleration = 0.04,
                  .spurt = 2.6,
                  .pedigreeCode = "141"}),
         true},
        {"written, nothing run",
         written({.name = "a",
                  .topSpeed = 0,
                  .stamina = 0,
                  .acceleration = 0,
                  .spurt = 0,
                  .pedigreeCode = "000"}),
         true},
        {"the longest mouse", written(longestMouse()), true},
        {"a name of ASCII and half-width kana",
         written({.name = "Chu ｶﾅ.prv", .races = 12, .wins = 3, .pedigreeCode = "007"}), true},
        {"a hand-made current file", "kaki/ 48/ 20\r\nv2\r\n" + letters + "\r\n", false},
        {"no blanks before the numbers", cp932("チュウ/48/20") + "\r\nv2\r\n" + letters + "\r\n",
         false},
        {"no line end after the letters", cp932("チュウ/ 48/ 20") + "\r\nv2\r\n" + letters, false},
        {"lone line feeds", cp932("チュウ/ 48/ 20") + "\nv2\n" + letters + "\n", false},
        {"lines after the letters",
         cp932("チュウ/ 48/ 20") + "\r\nv2\r\n" + letters + "\r\nメモ\r\n", false},
        {"the older layout",
         cp932("古チュウ/ 30/ 9\r\n1E\r\n") + std::string(30, '#') + "\r\na\r\n" +
             cp932("ソソソソソソソソソソ") + "\r\nzz\r\n\r\nFFx\r\n" + std::string(255, '-'),
         false},
        {"the older layout at its largest",
         cp932("チュウ/ 1/ 0\r\n7FFF\r\n") + std::string(32767, '-') +
             "\r\n0\r\n\r\n0\r\n\r\n0\r\n\r\n",
         false},
    };
}

TEST(Code, EveryGoodFileComesBackByteForByte) {
    for (const GoodFile& f : goodFiles()) {
        SCOPED_TRACE(f.what);
        RegisteredMouse m;
        // Makes sure that the row is a valid file before anything is said about its code.
        ASSERT_TRUE(parseRegistrationFile(f.bytes, m).ok());
        const std::string code = encodeCode(f.bytes);
        EXPECT_TRUE(looksLikeCode(code));
        if (f.writtenByTheGame) {
            EXPECT_LE(code.size(), kCodeChatLength) << code;
        }
        // Past the prefix, letters, digits and these three signs are allowed, so the code holds no
        // blank or quote at which a chat or a shell could split it.
        for (char c : code.substr(kCodePrefix.size()))
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                        c == '.')
                << code;
        std::string back;
        ASSERT_TRUE(decodeCode(code, back).ok());
        EXPECT_EQ(back, f.bytes);
        // As pasted from a chat line.
        ASSERT_TRUE(decodeCode("  " + code + "\r\n", back).ok());
        EXPECT_EQ(back, f.bytes);
    }
}

// Every character of a code matters: each one replaced by any other that a paste could bring,
// and every cut, is refused; nothing is ever read back wrong.
TEST(Code, AnyOneCharacterChangedOrACutIsRefused) {
    // Holds the signs a code is made of and some that it does not use, so both a plausible slip
    // and a foreign character are tried.
    const std::string others =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.+/= ~";
    for (const GoodFile& f : goodFiles()) {
        if (f.bytes.size() > 1000) continue;  // the same packing as the smaller older file
        SCOPED_TRACE(f.what);
        const std::string code = encodeCode(f.bytes);
        std::string back;
        for (std::size_t i = 0; i < code.size(); ++i) {
            for (char c : others) {
                // Putting the same character back would leave the code valid.
                if (c == code[i]) continue;
                std::string changed = code;
                changed[i] = c;
                const FileResult r = decodeCode(changed, back);
                ASSERT_FALSE(r.ok()) << changed;
                ASSERT_FALSE(r.message.empty());
            }
        }
        // Starts at 0 and stops one short of the full length, so the empty text and the loss of
        // just the last character are both covered.
        for (std::size_t n = 0; n < code.size(); ++n) {
            const FileResult r = decodeCode(code.substr(0, n), back);
            ASSERT_FALSE(r.ok()) << code.substr(0, n);
        }
        // A character added at the end, as a chat's full stop.
        EXPECT_FALSE(decodeCode(code + ".", back).ok());
    }
}

TEST(Code, ACodeOfANewerVersionOrAnotherKindIsRefusedSayingSo) {
    const std::string code = encodeCode(written(longestMouse()));
    // Keeps everything from the dot on, so the rows with a changed prefix are refused for the
    // prefix and not for a damaged body.
    const std::string body = code.substr(code.find('.'));
    struct Case {
        std::string code;
        const char* message;
    };
    // The version is read as a whole number: 10 is newer than 1, not a 1 with something after it.
    // Version 0 or none at all counts as not ours, and an overlong code has its own message.
    const Case cases[] = {
        {"pekorina2" + body, kCodeNewerMessage},
        {"pekorina10" + body, kCodeNewerMessage},
        {"pekorina0" + body, kCodeNotOursMessage},
        {"pekorina" + body, kCodeNotOursMessage},
        {"ペコリナ1" + body, kCodeNotOursMessage},
        {"", kCodeNotOursMessage},
        {"pekorina1.", kCodeBrokenMessage},
        {"pekorina1." + std::string(200000, 'A'), kCodeTooLongMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.substr(0, 40));
        // A refused code must leave the caller's string as it was, so it starts with a
        // recognisable value.
        std::string back = "untouched";
        const FileResult r = decodeCode(c.code, back);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(back, "untouched");
    }
}

// The tool passes a mouse on and back as a player in a terminal would; a broken file gets no code
// and a broken code writes nothing.
TEST(CodeTool, PrintsTheCodeAndWritesTheFileBackByteForByte) {
    test::TempDir dir;
    const std::string bytes = written(longestMouse());
    // The same bytes go through the tool and through encodeCode, and both must give one code.
    dir.put("a.prv", bytes);
    dir.put("broken.prv", "no slashes\r\n");
    // The path is quoted because the arguments are passed as one command line.
    const test::SimRun code = test::runSim("code '" + dir.file("a.prv") + "'");
    ASSERT_EQ(code.status, sim::kExitOk);
    ASSERT_EQ(code.out, encodeCode(bytes) + "\n");
    // Takes off the line end that the tool prints after the code.
    const std::string line = code.out.substr(0, code.out.size() - 1);
    EXPECT_EQ(test::runSim("code --read " + line + " '" + dir.file("b.prv") + "'").status,
              sim::kExitOk);
    EXPECT_EQ(dir.get("b.prv"), bytes);

    EXPECT_EQ(test::runSim("code '" + dir.file("broken.prv") + "'").status, sim::kExitBadInput);
    // One missing character is enough; the error output goes to a file so that its exact wording
    // can be checked.
    const test::SimRun cut = test::runSim(
        "code --read " + line.substr(0, line.size() - 1) + " '" + dir.file("c.prv") + "'",
        dir.file("err.txt"));
    EXPECT_EQ(cut.status, sim::kExitBadInput);
    EXPECT_EQ(dir.get("err.txt"), "pekorina-sim: code: " + std::string(kCodeBrokenMessage) + "\n");
    // The refusal has to come before the target is created, so not even an empty file may be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.prv")));
}

}  // namespace
}  // namespace pekorina
