// The dam draw, the pedigree charts, the mating judgement, paging, the name test, career start.

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "breeding/breeding.h"
#include "breeding/fixtures.h"
#include "files/registration.h"

namespace pekorina {
namespace {

using test::damWith;
using test::drawFor;

// Groups count from 1 here, as pedigree positions do, while codeGroup counts from 0.
int sireGroup(int row, int group) {
    return codeGroup(sireCatalogue[row].sireCode, group - 1);
}

TEST(DamDraw, EachPositionComesFromTheRightSire) {
    // s1 to s4 are the catalogue rows in the order they are drawn, which is the reverse of the
    // order in which they fill the dam code.
    struct Case {
        std::vector<double> randoms;
        int s1, s2, s3, s4;
    };
    // The second case reaches the last row because 0.999999999999 × 36 is still just below 36 and
    // is cut down to 35.
    const Case cases[] = {
        {{drawFor(5), drawFor(12), drawFor(20), drawFor(33)}, 5, 12, 20, 33},
        // The edges of [0, 1): the first and the last row, never the template row 36.
        {{0.0, 0.999999999999, drawFor(7), 0.0}, 0, 35, 7, 0},
        // One sire four times: nothing prevents it.
        {{drawFor(9), drawFor(9), drawFor(9), drawFor(9)}, 9, 9, 9, 9},
    };
    for (const Case& c : cases) {
        ReplayRandom r(c.randoms);
        GameState g;
        // Any page but 0 will do; it makes the reset to the first page visible.
        g.sirePage = 4;
        drawRandomDamState(g, r);
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_EQ(g.sirePage, 0);
        ASSERT_EQ(g.damCode.size(), 45u);
        // The last sire drawn fills positions 1 to 8 with all his groups, the third fills 9 to 12
        // with groups 1, 2, 3 and 6, the second 13 and 14 with groups 1 and 2, and the first only
        // 15: 8 + 4 + 2 + 1 = 15. Position 12, for example, is group 6 of the third sire.
        std::vector<int> want;
        for (int k = 1; k <= 8; ++k) want.push_back(sireGroup(c.s4, k));
        for (int k : {1, 2, 3, 6}) want.push_back(sireGroup(c.s3, k));
        for (int k : {1, 2}) want.push_back(sireGroup(c.s2, k));
        want.push_back(sireGroup(c.s1, 1));
        for (int p = 1; p <= 15; ++p)
            EXPECT_EQ(codeGroup(g.damCode, p - 1), want[p - 1]) << "position " << p;
    }
}

// Group 1 of each of the four sires lands on 1, 9, 13 and 15, and group 2 of the last three drawn
// on 2, 10 and 14. With one sire throughout, each set of positions must repeat a single ancestor.
TEST(DamDraw, SameSireFourTimesSitsAtPositions1_9_13_15) {
    ReplayRandom r({drawFor(9), drawFor(9), drawFor(9), drawFor(9)});
    const std::string dam = drawDamCode(r);
    for (int p : {1, 9, 13, 15}) EXPECT_EQ(codeGroup(dam, p - 1), 142) << p;
    for (int p : {2, 10, 14}) EXPECT_EQ(codeGroup(dam, p - 1), 127) << p;
}

using Cell = std::tuple<int, int, int, LineMark>;  // column, first row, row count, mark

// Turns the cells into tuples, which compare with ==, so a whole chart is checked at once, order
// of cells included.
std::vector<Cell> cellsOf(const std::vector<ChartRow>& rows) {
    std::vector<Cell> out;
    for (const ChartCell& c : chartCells(rows))
        out.emplace_back(c.column, c.firstRow, c.rowCount, c.mark);
    return out;
}

TEST(Charts, MarkerCellsMergeOverRowsSharingTheirMarks) {
    constexpr LineMark F = LineMark::Sire, M = LineMark::Dam;
    // A cell ends where an earlier column changes, even if its own mark goes on: rows 2 and 3 both
    // have Sire in column 2, but they differ in column 1 and so stay two cells. Rows with no mark
    // in a column get no cell there, which is why column 1 begins at row 1.
    const std::vector<Cell> seven = {
        {0, 0, 4, F}, {0, 4, 3, M},                              //
        {1, 1, 2, F}, {1, 3, 1, M}, {1, 4, 2, F}, {1, 6, 1, M},  //
        {2, 2, 1, F}, {2, 3, 1, F}, {2, 5, 1, F}, {2, 6, 1, F},
    };
    EXPECT_EQ(cellsOf(damChartRows(damWith({}))), seven);

    const std::vector<Cell> fifteen = {
        {0, 0, 8, F},  {0, 8, 7, M},                                 //
        {1, 1, 4, F},  {1, 5, 3, M},  {1, 8, 4, F},  {1, 12, 3, M},  //
        {2, 2, 2, F},  {2, 4, 1, M},  {2, 5, 2, F},  {2, 7, 1, M},   //
        {2, 9, 2, F},  {2, 11, 1, M}, {2, 12, 2, F}, {2, 14, 1, M},  //
        {3, 3, 1, F},  {3, 4, 1, F},  {3, 6, 1, F},  {3, 7, 1, F},   //
        {3, 10, 1, F}, {3, 11, 1, F}, {3, 13, 1, F}, {3, 14, 1, F},
    };
    EXPECT_EQ(cellsOf(fullChartRows(damWith({}))), fifteen);
}

TEST(Charts, RowsNameTheAncestorsOfTheirPositions) {
    // Ancestor 10 + p at position p, so every row tells which position it shows.
    std::string code;
    for (int p = 1; p <= 15; ++p) code += "0" + std::to_string(10 + p);
    const auto seven = damChartRows(code);
    // The dam positions that a foal inherits, in chart order; row 3, for example, shows position 6
    // and so ancestor 16.
    const int positions[] = {1, 2, 3, 6, 9, 10, 13};
    ASSERT_EQ(seven.size(), 7u);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(seven[r].ancestor, 10 + positions[r]);
        EXPECT_EQ(seven[r].name, ancestorTable[10 + positions[r]].ancestorName);
        EXPECT_EQ(seven[r].marks, positionMarks(positions[r]));
    }
    const auto fifteen = fullChartRows(code);
    ASSERT_EQ(fifteen.size(), 15u);
    EXPECT_EQ(fifteen[14].name, "カラチュウ");  // row 25
    // Row 5 is position 6, whose line has three marks; the fourth column stays empty for it.
    EXPECT_EQ(fifteen[5].marks,
              (std::vector<LineMark>{LineMark::Sire, LineMark::Dam, LineMark::Sire}));
}

TEST(Charts, AMouseKnownByItsSireAloneShowsTheSireOnly) {
    // -1 stands for no known sire: the chart keeps its fifteen rows, but even the first name is
    // empty.
    for (int sire : {32, -1}) {
        const std::vector<ChartRow> rows = sireOnlyChartRows(sire);
        ASSERT_EQ(rows.size(), 15u);
        EXPECT_EQ(rows[0].name, sire < 0 ? std::string() : ancestorTable[32].ancestorName) << sire;
        for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r].name, "") << r;
    }
}

// Checks count, comment and coloured rows together, since all three come from one judgeMating call
// on the same pairs of equal ancestors.
TEST(Mating, CountCommentAndRedNames) {
    // Sire 0: 000 001 002 004 005 003 006 007; sire 27 carries 009 at groups 3 and 6.
    struct Case {
        int sire;
        std::string dam;
        int matchCount;
        const char* comment;
        std::set<int> redRows;
    };
    // Row r shows the sire's group r + 2, so his own group 1 has no row. In the filler-7 case his
    // eighth group meets all fifteen dam positions: 15 coincidences, but just row 6 is red. For
    // sire 27, two groups times three dam positions make 6, on rows 1 and 4.
    const Case cases[] = {
        {0, damWith({}), 0, kCommentNoMatch, {}},
        {0, damWith({{4, 1}}), 1, kCommentFewMatches, {0}},
        {0, damWith({{1, 1}, {5, 2}, {9, 4}, {15, 5}}), 4, kCommentFewMatches, {0, 1, 2, 3}},
        {0,
         damWith({{1, 1}, {5, 2}, {9, 4}, {14, 5}, {15, 3}}),
         5,
         kCommentFiveMatches,
         {0, 1, 2, 3, 4}},
        {0,
         damWith({{1, 1}, {5, 2}, {9, 4}, {14, 5}, {15, 3}, {2, 6}}),
         6,
         kCommentSeveralMatches,
         {0, 1, 2, 3, 4, 5}},
        {0, damWith({}, 7), 15, kCommentManyMatches, {6}},
        // The sire himself counts but has no row to colour.
        {0, damWith({{8, 0}}), 1, kCommentFewMatches, {}},
        // Every pair counts: twice in the sire, three times in the dam.
        {27, damWith({{2, 9}, {7, 9}, {12, 9}}), 6, kCommentSeveralMatches, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dam);
        const MatingEvaluation e = judgeMating(c.sire, c.dam);
        EXPECT_EQ(e.matchCount, c.matchCount);
        EXPECT_STREQ(e.comment.c_str(), c.comment);
        ASSERT_EQ(e.rows.size(), 7u);
        for (int r = 0; r < 7; ++r) {
            // Each row is compared both ways, so a row coloured without cause fails as well as one
            // left uncoloured.
            EXPECT_EQ(e.rows[r].red, c.redRows.count(r) == 1) << "row " << r;
            EXPECT_EQ(e.rows[r].ancestor, sireGroup(c.sire, r + 2));
        }
    }
}

TEST(Mating, CommentThresholds) {
    // Both edges of each range are listed: 0, 1 to 4, 5, 6 to 10, and 11 upwards. The top value,
    // 120, is every one of 8 sire groups equal to every one of 15 dam positions.
    const std::pair<int, const char*> cases[] = {
        {0, kCommentNoMatch},      {1, kCommentFewMatches},     {4, kCommentFewMatches},
        {5, kCommentFiveMatches},  {6, kCommentSeveralMatches}, {10, kCommentSeveralMatches},
        {11, kCommentManyMatches}, {120, kCommentManyMatches},
    };
    for (auto [count, comment] : cases) EXPECT_STREQ(matingComment(count), comment) << count;
}

TEST(Mating, ButtonAndPagePickTheSire) {
    GameState g;
    g.damCode = damWith({});
    // Button 2 on page 5, both counted from 0, is row 5 × 6 + 2 = 32, which evaluateMating also
    // stores in the state.
    g.sirePage = 5;
    const MatingEvaluation e = evaluateMating(g, 2);
    EXPECT_EQ(g.chosenSire, 32);
    // The catalogue's spelling names the window; the chart keeps the table's.
    EXPECT_EQ(e.sireName, "ホワイトチュウトーン");
    // The zeros only fill up the dam side; the name checked is that of the first row, the sire
    // himself.
    EXPECT_EQ(
        fullChartRows(std::string(sireCatalogue[32].sireCode) + "000000000000000000000")[0].name,
        "ホワイトチュトーン");
}

TEST(SireCatalogue, EveryButtonOfEveryPageHoldsASireAndNoOtherDoes) {
    const struct {
        // Page and button are tested separately for being in range: one past the last button of
        // page 0 is no sire, although the next page begins there.
        int page, button;
        bool sire;
    } cases[] = {{0, 0, true},
                 {kSirePages - 1, kSiresPerPage - 1, true},
                 {0, -1, false},
                 {0, kSiresPerPage, false},
                 {kSirePages, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(sireOnButton(c.page, c.button), c.sire) << c.page << " " << c.button;
}

TEST(SireCatalogue, PagesWrapBothWays) {
    GameState g;
    // The caption counts pages from 1, while sirePage counts from 0.
    EXPECT_EQ(sirePageCaption(0), " 1 / 6");
    EXPECT_EQ(sirePageCaption(5), " 6 / 6");
    previousSirePage(g);
    EXPECT_EQ(g.sirePage, 5);
    nextSirePage(g);
    EXPECT_EQ(g.sirePage, 0);
    nextSirePage(g);
    EXPECT_EQ(g.sirePage, 1);
    previousSirePage(g);
    EXPECT_EQ(g.sirePage, 0);
}

TEST(Naming, NameTestCountsCharacters) {
    struct Case {
        std::string name;
        NameVerdict verdict;
        bool clear;
    };
    // The limit is ten characters, whatever their length in bytes. Only a name that is too long
    // asks for the text field to be cleared; an empty one has nothing to clear.
    const Case cases[] = {
        {"", NameVerdict::Empty, false},
        {"ペコリナペコリナペコ", NameVerdict::Accepted, false},  // 10 characters, 30 bytes
        {"ペコリナペコリナペコリ", NameVerdict::TooLong, true},
        {"abcdefghij", NameVerdict::Accepted, false},
        {"abcdefghijk", NameVerdict::TooLong, true},
        {"   ", NameVerdict::Accepted, false},  // blanks are a name too
        {"　", NameVerdict::Accepted, false},
    };
    for (const Case& c : cases) {
        const NameCheck n = checkName(c.name);
        EXPECT_EQ(n.verdict, c.verdict) << c.name;
        EXPECT_EQ(n.clearText, c.clear) << c.name;
    }
    EXPECT_STREQ(checkName("").message, "きちんと名前を入力してくだチュウ･･･。");
    EXPECT_STREQ(checkName("12345678901").message, "名前は１０文字以内チュウ！");
    // An accepted name has a null message, so callers must look at the verdict before showing it.
    EXPECT_EQ(checkName("チュウ").message, nullptr);
}

// What a player types must be registrable 48 weeks later: look-alike marks silently become the
// ones code page 932 holds, and anything the registration file still cannot carry is refused.
TEST(Naming, LookAlikesAreReplacedAndNamesTheFileCannotCarryAreRefused) {
    struct Case {
        std::string typed;
        NameVerdict verdict;
        std::string name;
        std::vector<std::string> refused;  // the characters named to the player
    };
    // The refused characters are listed in the order typed and once each, so two slashes give one
    // entry. A control character is named by its code point because it cannot be shown, and \"..\"
    // has an empty list because no single character is at fault. An eleventh character gives
    // TooLong even if it is a slash, and then nothing is listed.
    const Case cases[] = {
        {"チュウ〜", NameVerdict::Accepted, "チュウ～", {}},
        {"−‖—¢£¬¥‾", NameVerdict::Accepted, "－∥―￠￡￢￥￣", {}},
        {"ペコリナペコリナペ〜", NameVerdict::Accepted, "ペコリナペコリナペ～", {}},  // 10 chars
        {"～－∥ソ表十能①", NameVerdict::Accepted, "～－∥ソ表十能①", {}},  // already held
        {".チュウ", NameVerdict::Accepted, ".チュウ", {}},
        {"チュウ/ノ/", NameVerdict::Unusable, "", {"/"}},
        {"チュウ\\ノ", NameVerdict::Unusable, "", {"\\"}},
        {"..", NameVerdict::Unusable, "", {}},  // refused as a whole
        {"タブ\tチュウ", NameVerdict::Unusable, "", {"U+0009"}},
        {"チュウ🐭/", NameVerdict::Unusable, "", {"🐭", "/"}},      // no form in code page 932
        {"ペコリナペコリナペコ/", NameVerdict::TooLong, "", {}},  // the length is tested first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const NameCheck n = checkName(c.typed);
        // Stops at a wrong verdict, because the checks below depend on which branch the name
        // belongs to.
        ASSERT_EQ(n.verdict, c.verdict);
        EXPECT_EQ(n.refused, c.refused);
        if (n.verdict != NameVerdict::Accepted) {
            EXPECT_TRUE(n.clearText);
            continue;
        }
        EXPECT_EQ(n.name, c.name);
        // Takes the accepted name on to the registration file itself, with a pedigree code as the
        // only other field set. This ties checkName to makeRegistrationFile: if one changes what
        // it accepts, the other has to follow.
        GameState g;
        g.mouseName = n.name;
        g.pedigreeCode = damWith({});
        std::string bytes;
        const FileResult made = makeRegistrationFile(g, bytes);
        EXPECT_TRUE(made.ok()) << made.message;
    }
    EXPECT_STREQ(checkName("a/b").message, "その名前は使えないチュウ！");
}

TEST(Naming, StartCareerSetsTheCareerFieldsAndKeepsTheFoal) {
    GameState g;
    // The career fields begin with values that differ from the expected ones, so a field that
    // startCareer leaves alone shows up. Condition must become 50 and the trend 1; the others go
    // to 0.
    g.week = g.rank = -1;
    g.wins = 3;
    g.races = 7;
    g.resumeMusic = 1;
    g.conditionTrend = -1;
    g.topSpeed = 12.5;
    g.pedigreeCode = damWith({});
    startCareer(g, "ピコ");
    EXPECT_EQ(g.mouseName, "ピコ");
    EXPECT_EQ(std::tie(g.week, g.rank, g.wins, g.condition, g.resumeMusic),
              std::make_tuple(0, 0, 0, 50, 0));
    EXPECT_EQ(g.races, 0);
    EXPECT_EQ(g.conditionTrend, 1);
    // The foal's abilities and pedigree come from the conception and must survive the start of the
    // career.
    EXPECT_EQ(g.topSpeed, 12.5);
    EXPECT_EQ(g.pedigreeCode, damWith({}));
}

}  // namespace
}  // namespace pekorina
