#pragma once
// The breeding rules: drawing a dam, the pedigree charts, judging a mating, conceiving the foal,
// the name test and the start of the career. No windows here: the windows show what these
// operations compute and forward the player's clicks to them.

#include <array>
#include <string>
#include <vector>

#include "state/GameState.h"
#include "state/random.h"
#include "state/tables.h"

namespace pekorina {

// ---------------------------------------------------------------------------------------------
// Pedigree positions and charts

// One mark of a chart row, read from the mouse outwards: 父 (a sire) or 母 (a dam).
enum class LineMark { Sire, Dam };

inline constexpr const char* kSireMarkText = "父";
inline constexpr const char* kDamMarkText = "母";
inline const char* markText(LineMark m) {
    return m == LineMark::Sire ? kSireMarkText : kDamMarkText;
}

// The marks of a position 1..15 of a fifteen-ancestor code ("父母父" for position 6).
const std::vector<LineMark>& positionMarks(int position);

// The seven positions of the three-generation sire line: what the seven-row charts show and what
// a dam passes on to her foal.
inline constexpr std::array<int, 7> kSireLinePositions = {1, 2, 3, 6, 9, 10, 13};

// One row of a pedigree chart.
struct ChartRow {
    std::vector<LineMark> marks;  // one marker cell per mark, left to right
    int ancestor = 0;             // the ancestor number shown
    std::string name;             // its ancestorName
    bool red = false;             // shown in red (the dam shares this ancestor of the sire)
};

// One marker cell of a chart after merging: a column of cells, merged over the consecutive rows
// that share the same marks up to and including that column.
struct ChartCell {
    int column = 0;    // 0 = the leftmost marker column
    int firstRow = 0;  // 0-based
    int rowCount = 1;
    LineMark mark = LineMark::Sire;
};

// The merged marker cells of a chart, column by column, top to bottom.
std::vector<ChartCell> chartCells(const std::vector<ChartRow>& rows);

// Seven rows: the dam's positions 1, 2, 3, 6, 9, 10, 13 (the dam window).
std::vector<ChartRow> damChartRows(const std::string& damCode);
// Fifteen rows: positions 1..15 of a dam's or a foal's code (the full pedigree window).
std::vector<ChartRow> fullChartRows(const std::string& code);
// The fifteen rows of a mouse known by its sire alone (one read from another player's file): no
// ancestor known, and the sire's name on the first row when it is known (0 and up).
std::vector<ChartRow> sireOnlyChartRows(int sire);

// The table row of an ancestor number; an empty row for a number outside the table.
const AncestorEntry& ancestorAt(int number);

// ---------------------------------------------------------------------------------------------
// Dam choice

// Builds a dam code from four independent sire draws Int(R × 36), each new piece put in front:
// S1 group 1, then S2 groups 1-2, then S3 groups 1-3 and 6, then the whole code of S4.
std::string drawDamCode(Random& r);

// The state part of drawRandomDam: a new damCode, then sirePage = 0.
void drawRandomDamState(GameState& g, Random& r);

// ---------------------------------------------------------------------------------------------
// Sire catalogue and mating evaluation

inline constexpr int kSirePages = 6;
inline constexpr int kSiresPerPage = 6;

// " 1 / 6" for page 0.
std::string sirePageCaption(int sirePage);
// The catalogue row shown on button b (0..5) of a page.
inline int sireRowOf(int sirePage, int button) {
    return button + kSiresPerPage * sirePage;
}
// True when button b of a page shows a sire to pick.
inline bool sireOnButton(int sirePage, int button) {
    const int row = sireRowOf(sirePage, button);
    return button >= 0 && button < kSiresPerPage && row >= 0 && row < kSireCount;
}
// Paging, wrapping in both directions.
void previousSirePage(GameState& g);
void nextSirePage(GameState& g);

inline constexpr const char* kCommentNoMatch = "両親の良いところを引き継いでほしいですね";
inline constexpr const char* kCommentFewMatches = "悪くない配合ですね";
inline constexpr const char* kCommentFiveMatches = "スゴイ！　絶妙な配合ですね";
inline constexpr const char* kCommentSeveralMatches = "いいんじゃないでしょうか";
inline constexpr const char* kCommentManyMatches = "確実な配合ですね";

// The comment on a mating with this many shared ancestors.
const char* matingComment(int matchCount);

struct MatingEvaluation {
    int sireRow = 0;
    std::string sireName;        // the caption of the evaluation window
    std::vector<ChartRow> rows;  // the sire's groups 2..8, red where the dam shares them
    int matchCount = 0;          // every pair of equal groups, all eight sire groups
    std::string comment;
};

// Judges the mating of catalogue row sireRow with a dam; changes nothing.
MatingEvaluation judgeMating(int sireRow, const std::string& damCode);

// The catalogue's sire button b was clicked: chosenSire = b + 6 × sirePage, then the judgement.
MatingEvaluation evaluateMating(GameState& g, int buttonIndex);

// ---------------------------------------------------------------------------------------------
// Conception

struct FoalResult {
    int factorMatchCount = 0;
    int singleMatchCount = 0;
    int matchCount = 0;              // as the evaluation counts it
    std::string comment;             // the evaluation's comment
    bool outcrossBonus = false;      // the +5/+7/+2/+2 bonus
    bool singleFactorBonus = false;  // the extra of the outcross bonus for one single coincidence
    bool fiveSinglesBonus = false;   // the extra of the outcross bonus for five single ones
    bool singleMatchBonus = false;   // the single-coincidence bonus
};

// Conceives the foal of chosenSire and damCode: sets pedigreeCode and the four abilities.
// Every random number comes from r, in the order the rules draw them.
FoalResult conceiveFoal(GameState& g, Random& r);

// ---------------------------------------------------------------------------------------------
// Naming and the career start

inline constexpr int kMaxNameLength = 10;
inline constexpr const char* kNameEmptyMessage = "きちんと名前を入力してくだチュウ･･･。";
inline constexpr const char* kNameTooLongMessage = "名前は１０文字以内チュウ！";
inline constexpr const char* kNameUnusableMessage = "その名前は使えないチュウ！";

enum class NameVerdict { Accepted, Empty, TooLong, Unusable };

struct NameCheck {
    NameVerdict verdict = NameVerdict::Accepted;
    const char* message = nullptr;  // the message box text; nullptr when accepted
    bool clearText = false;         // the window empties the name box
    std::string name;               // when accepted: the name the career starts with
    // Unusable: the characters refused, each once in the order typed, as the player can read
    // them ("U+0009" for an invisible one); empty when the name as a whole is refused ("." or
    // "..").
    std::vector<std::string> refused;
};

// Tests the name as typed (nothing trimmed), counting characters, not bytes. An accepted name
// has the usual look-alike marks replaced by those code page 932 holds; a name the registration
// file could still not carry is Unusable.
NameCheck checkName(const std::string& utf8);

// The game-state part of the career start: mouseName, week 0, rank 0, wins 0, races 0,
// condition 50, conditionTrend +1, resumeMusic 0.
void startCareer(GameState& g, const std::string& name);

}  // namespace pekorina
