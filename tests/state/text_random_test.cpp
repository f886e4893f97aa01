#include <gtest/gtest.h>

#include "state/random.h"
#include "state/text.h"

namespace pekorina {
namespace {

TEST(Text, NumbersCarryABlankInTheSignPlace) {
    EXPECT_EQ(str(12), " 12");
    EXPECT_EQ(str(0), " 0");
    EXPECT_EQ(str(-3), "-3");
}

TEST(Text, ValTakesTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{" 48", 48}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-7", -7}, {"2.5x", 2.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.expected) << c.text;
}

TEST(Text, Cp932RoundTripAndRefusal) {
    std::string bytes;
    // Characters of the Windows code page that plain Shift_JIS lacks.
    ASSERT_TRUE(toCp932("ソ表～①髙", bytes));
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x5C);  // ソ's second byte is a backslash
    std::string back;
    ASSERT_TRUE(fromCp932(bytes, back));
    EXPECT_EQ(back, "ソ表～①髙");

    std::string untouched = "keep";
    EXPECT_FALSE(toCp932("🐭", untouched));
    EXPECT_EQ(untouched, "keep");
    EXPECT_FALSE(fromCp932("\x81", untouched));  // a lead byte without its trail
}

TEST(Text, Utf8CharactersAndBytesThatStandAlone) {
    struct Case {
        const char* text;
        char32_t codePoint;
        std::size_t size;
        bool valid;
    };
    const Case cases[] = {
        {"A", 'A', 1, true},
        {"\xc2\x85", 0x85, 2, true},
        {"チ", 0x30C1, 3, true},
        {"\xf0\x9f\x90\xad", 0x1F42D, 4, true},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4, true},
        {"\x81", 0x81, 1, false},              // a continuation byte first
        {"\xc0\x80", 0xC0, 1, false},          // overlong
        {"\xe0\x80\x80", 0xE0, 1, false},      // overlong
        {"\xf0\x80\x80\x80", 0xF0, 1, false},  // overlong
        {"\xed\xa0\x80", 0xED, 1, false},      // a surrogate
        {"\xf4\x90\x80\x80", 0xF4, 1, false},  // past U+10FFFF
        {"\xe3\x81", 0xE3, 1, false},          // cut short
        {"\xe3\x0a\x81", 0xE3, 1, false},      // a control character inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Utf8Char ch = utf8At(c.text, 0);
        EXPECT_EQ(ch.codePoint, c.codePoint);
        EXPECT_EQ(ch.size, c.size);
        EXPECT_EQ(ch.valid, c.valid);
    }
    EXPECT_EQ(charCount("ロサー チュウ"), 7u);
    EXPECT_EQ(charCount("\xe3\x81チ"), 3u);
}

TEST(Random, ReplayHandsOutTheListThenRefuses) {
    ReplayRandom r({0.25, 0.5});
    EXPECT_EQ(r.next(), 0.25);
    EXPECT_EQ(r.next(), 0.5);
    EXPECT_THROW(r.next(), RandomExhausted);
}

TEST(Random, ClockSourceStaysInTheUnitInterval) {
    ClockRandom r(12345);
    for (int i = 0; i < 100000; ++i) {
        const double v = r.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

// A generator restored from its state draws what the original draws from there on; a state of
// another kind, or a broken one, is refused and changes nothing.
TEST(Random, StateRestoredDrawsTheSameNumbers) {
    ClockRandom a;
    for (int i = 0; i < 10; ++i) a.next();
    SeededRandom b(1, 2);
    ASSERT_TRUE(b.restoreState(a.state()));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next()) << i;

    ReplayRandom r({0.1, 0.2, 0.3}), q({0.1, 0.2, 0.3});
    r.next();
    ASSERT_TRUE(q.restoreState(r.state()));
    EXPECT_EQ(q.next(), 0.2);

    const std::string before = b.state();
    const std::string bad[] = {
        r.state(), "xoshiro256 1 2 3", "xoshiro256 " + std::string(67, '0'),
        "xoshiro256 0000000000000000 0000000000000000 0000000000000000 0000000000000000",
        "xoshiro256 000000000000000g 0000000000000001 0000000000000000 0000000000000000"};
    for (const std::string& text : bad) {
        EXPECT_FALSE(b.restoreState(text)) << text;
        EXPECT_EQ(b.state(), before);
    }
    EXPECT_FALSE(q.restoreState("replay 4"));  // past the list
    EXPECT_FALSE(q.restoreState(a.state()));
}

TEST(Random, StreamFilesParseOrFailWithTheLine) {
    std::vector<double> out;
    std::string error;
    EXPECT_TRUE(parseRandomStream("0.5\n\n0.25\r\n0\n\v0.125\f\n\t\v\n", out, error));
    EXPECT_EQ(out, (std::vector<double>{0.5, 0.25, 0, 0.125}));
    for (const char* bad : {"1\n", "-0.1\n", "abc\n", "0.5x\n"}) {
        out.clear();
        EXPECT_FALSE(parseRandomStream(bad, out, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

// Over N runs, every draw position of the survey generator falls into each of N/10 equal slices
// of [0, 1) ten times give or take five: independent numbers would miss that in about one slice
// of thirteen.
TEST(Random, WeylDrawsSpreadEachPositionEvenlyOverTheRuns) {
    constexpr int kRuns = 2000;
    constexpr int kSlices = kRuns / 10;
    constexpr int kPositions = 40;
    std::vector<std::vector<int>> counts(kPositions, std::vector<int>(kSlices, 0));
    for (int n = 0; n < kRuns; ++n) {
        WeylRandom r(7, n);
        for (int k = 0; k < kPositions; ++k) {
            const double v = r.next();
            ASSERT_GE(v, 0.0);
            ASSERT_LT(v, 1.0);
            ++counts[k][static_cast<int>(v * kSlices)];
        }
    }
    for (int k = 0; k < kPositions; ++k)
        for (int c : counts[k]) EXPECT_NEAR(c, 10, 5) << "position " << k;
    // Another seed shifts every position.
    WeylRandom a(7, 3), b(8, 3);
    EXPECT_NE(a.next(), b.next());
}

}  // namespace
}  // namespace pekorina
