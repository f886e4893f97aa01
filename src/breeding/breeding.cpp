#include "breeding/breeding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "files/registration.h"
#include "state/ranks.h"
#include "state/text.h"

namespace pekorina {

namespace {

// A uniform draw in [0, 1) turned into one of n choices; the clamp keeps a number that rounds up
// to n in the multiplication inside the range.
int drawIndex(Random& r, int n) {
    const int i = static_cast<int>(std::floor(r.next() * n));
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

std::string threeDigits(int number) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", number);
    return buf;
}

ChartRow rowFor(int position, int ancestor) {
    ChartRow row;
    row.marks = positionMarks(position);
    row.ancestor = ancestor;
    row.name = ancestorAt(ancestor).ancestorName;
    return row;
}

// Positions 1..15 of a code, as numbers (index 0 unused).
std::array<int, kPedigreeGroups + 1> groupsOf(const std::string& code) {
    std::array<int, kPedigreeGroups + 1> d{};
    for (int p = 1; p <= kPedigreeGroups; ++p) d[p] = codeGroup(code, p - 1);
    return d;
}

std::array<int, kSireGroups + 1> sireGroupsOf(int sireRow) {
    const std::string_view code = sireCatalogue.at(static_cast<std::size_t>(sireRow)).sireCode;
    std::array<int, kSireGroups + 1> s{};
    for (int g = 1; g <= kSireGroups; ++g) s[g] = codeGroup(code, g - 1);
    return s;
}

int countInDam(int ancestor, const std::array<int, kPedigreeGroups + 1>& d) {
    int n = 0;
    for (int p = 1; p <= kPedigreeGroups; ++p)
        if (d[p] == ancestor) ++n;
    return n;
}

// What one factor does, step by step in the order the steps draw. A gain is
// (draw / divisor + offset) / m, where m is the coincidence's ordinal within its sire group, so
// repeated coincidences of one group weigh less and less; a divisor of 0 draws nothing and
// gains offset / m. A gate draws once and ends the factor's steps unless the draw, in single
// precision as the game always compared it, is under 0.1.
enum class Step { Raise, Lower, Gate };

struct FactorStep {
    int factor;
    Step step;
    double GameState::*ability;  // what Raise and Lower change
    double divisor;
    double offset;
};

constexpr double GameState::*kSpeed = &GameState::topSpeed;
constexpr double GameState::*kStamina = &GameState::stamina;
constexpr double GameState::*kAccel = &GameState::acceleration;
constexpr double GameState::*kSpurt = &GameState::spurt;
constexpr float kRareGate = 0.1f;

// clang-format off
constexpr FactorStep kFactorSteps[] = {
    {1,  Step::Raise, kSpeed,   1, 0.2},
    {2,  Step::Raise, kStamina, 1, 0.2},
    {3,  Step::Raise, kAccel,   2, 0.1},
    {4,  Step::Raise, kSpurt,   2, 0.1},
    {5,  Step::Raise, kSpeed,   1, 0.2},
    {5,  Step::Raise, kStamina, 1, 0.2},
    {6,  Step::Raise, kSpeed,   1, 0.2},
    {6,  Step::Raise, kAccel,   2, 0.1},
    {7,  Step::Raise, kSpeed,   1, 0.2},
    {7,  Step::Raise, kSpurt,   3, 0.05},
    {8,  Step::Raise, kSpeed,   1, 0.8},
    {9,  Step::Raise, kSpeed,   1, 0.8},
    {9,  Step::Raise, kAccel,   2, 0.1},
    {10, Step::Raise, kSpeed,   1, 0.8},
    {10, Step::Raise, kSpurt,   3, 0.05},
    {11, Step::Raise, kStamina, 1, 0.2},
    {11, Step::Lower, kAccel,   3, 0.05},
    {12, Step::Raise, kStamina, 1, 0.2},
    {12, Step::Raise, kSpurt,   3, 0.05},
    {13, Step::Raise, kStamina, 1, 1.5},
    {13, Step::Lower, kAccel,   3, 0.05},
    {14, Step::Raise, kAccel,   1, 0.2},
    {15, Step::Raise, kAccel,   2, 0.1},
    {15, Step::Raise, kSpurt,   3, 0.05},
    {16, Step::Raise, kSpurt,   1, 0.1},
    {17, Step::Lower, kSpurt,   0, 0.1},
    // The rare factor.
    {18, Step::Gate,  nullptr,  0, 0},
    {18, Step::Raise, kAccel,   1, 1.5},
    {18, Step::Raise, kSpurt,   1, 0.2},
    {19, Step::Raise, kSpeed,   1, 0.2},
    {19, Step::Raise, kStamina, 1, 0.2},
    {19, Step::Raise, kAccel,   2, 0.1},
    {19, Step::Raise, kSpurt,   3, 0.05},
};
// clang-format on

// The effect of one coincidence of a factor-bearing sire ancestor.
void applyFactor(GameState& g, Random& r, int factor, double m) {
    for (const FactorStep& s : kFactorSteps) {
        if (s.factor != factor) continue;
        if (s.step == Step::Gate) {
            if (!(static_cast<float>(r.next()) < kRareGate)) return;
            continue;
        }
        const double gain = (s.divisor == 0 ? s.offset : r.next() / s.divisor + s.offset) / m;
        if (s.step == Step::Raise)
            g.*s.ability += gain;
        else
            g.*s.ability -= gain;
    }
}

// The foal's code and its abilities before any factor: the sire's whole code, then the dam's
// sire line as the foal's dam side; table sums, and a spurt that drops for every ancestor
// without a factor. Groups are written back from their values, so the foal's code always has
// fifteen three-digit groups.
void setStartValues(GameState& g, const std::array<int, kSireGroups + 1>& s,
                    const std::array<int, kPedigreeGroups + 1>& d) {
    std::string code;
    for (int k = 1; k <= kSireGroups; ++k) code += threeDigits(s[k]);
    for (int p : kSireLinePositions) code += threeDigits(d[p]);
    g.pedigreeCode = code;

    g.topSpeed = 0;
    g.stamina = 0;
    g.acceleration = 1;
    g.spurt = 2.5;
    for (int k = 0; k < kPedigreeGroups; ++k) {
        const AncestorEntry& a = ancestorAt(codeGroup(g.pedigreeCode, k));
        g.topSpeed += a.speedPoints;
        g.stamina += a.staminaPoints;
        if (a.factorKind == 0) g.spurt -= 0.1;
    }
    g.topSpeed = g.topSpeed / 15;
    g.stamina = g.stamina / 5;
}

// Every coincidence of a factor-bearing sire ancestor with a dam position takes effect, sire
// group by sire group. Every dam position is searched, the ones the foal does not inherit too.
// Counts the coincidences, and the sire groups that coincide exactly once, into result.
void applyFactorEffects(GameState& g, Random& r, const std::array<int, kSireGroups + 1>& s,
                        const std::array<int, kPedigreeGroups + 1>& d, FoalResult& result) {
    for (int grp = 1; grp <= kSireGroups; ++grp) {
        const int x = s[grp];
        const int factor = ancestorAt(x).factorKind;
        if (factor == 0) continue;
        int matchOrdinal = 0;
        for (int p = 1; p <= kPedigreeGroups; ++p) {
            if (d[p] != x) continue;
            ++matchOrdinal;
            ++result.factorMatchCount;
            applyFactor(g, r, factor, matchOrdinal);
        }
        if (matchOrdinal == 1) ++result.singleMatchCount;
    }
}

// The outcross bonus (few coincidences, with its two extras) and the single-coincidence bonus.
void applyBonuses(GameState& g, Random& r, FoalResult& result) {
    const int factorMatchCount = result.factorMatchCount;
    const int singleMatchCount = result.singleMatchCount;
    if (factorMatchCount <= 5) {
        const double outcross = 12 * r.next() - 5;
        if (outcross > factorMatchCount) {
            result.outcrossBonus = true;
            g.topSpeed += 5;
            g.stamina += 7;
            g.acceleration += 2;
            g.spurt += 2;
            if (factorMatchCount == 1 && singleMatchCount == 1) {
                result.singleFactorBonus = true;
                g.topSpeed += 3 + 2 * r.next();
                g.stamina += 10 + 10 * r.next();
                g.acceleration += 1 + r.next();
                g.spurt += 1 + r.next();
            }
            if (factorMatchCount == 5 && singleMatchCount == 5) {
                result.fiveSinglesBonus = true;
                g.topSpeed += 3;
                g.stamina += 10;
                g.acceleration += 1;
                g.spurt += 1;
            }
        }
    }

    if (singleMatchCount > 0 && singleMatchCount < 5) {
        const int t = 7 - (factorMatchCount - singleMatchCount);
        if (15 * r.next() > t) {
            result.singleMatchBonus = true;
            g.topSpeed += 5 * r.next();
            g.stamina += 7 * r.next();
            g.acceleration += 2 * r.next();
            g.spurt += 2 * r.next();
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pedigree positions and charts

const std::vector<LineMark>& positionMarks(int position) {
    using enum LineMark;
    static const std::vector<LineMark> marks[kPedigreeGroups + 1] = {
        {},
        {Sire},
        {Sire, Sire},
        {Sire, Sire, Sire},
        {Sire, Sire, Sire, Sire},
        {Sire, Sire, Dam, Sire},
        {Sire, Dam, Sire},
        {Sire, Dam, Sire, Sire},
        {Sire, Dam, Dam, Sire},
        {Dam, Sire},
        {Dam, Sire, Sire},
        {Dam, Sire, Sire, Sire},
        {Dam, Sire, Dam, Sire},
        {Dam, Dam, Sire},
        {Dam, Dam, Sire, Sire},
        {Dam, Dam, Dam, Sire},
    };
    if (position < 1 || position > kPedigreeGroups) return marks[0];
    return marks[position];
}

std::vector<ChartCell> chartCells(const std::vector<ChartRow>& rows) {
    std::vector<ChartCell> cells;
    std::size_t columns = 0;
    for (const ChartRow& row : rows) columns = std::max(columns, row.marks.size());
    auto samePrefix = [](const ChartRow& a, const ChartRow& b, std::size_t upTo) {
        return a.marks.size() > upTo && b.marks.size() > upTo &&
               std::equal(a.marks.begin(), a.marks.begin() + upTo + 1, b.marks.begin());
    };
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t i = 0; i < rows.size();) {
            if (rows[i].marks.size() <= c) {
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            while (j < rows.size() && samePrefix(rows[i], rows[j], c)) ++j;
            cells.push_back({static_cast<int>(c), static_cast<int>(i), static_cast<int>(j - i),
                             rows[i].marks[c]});
            i = j;
        }
    }
    return cells;
}

std::vector<ChartRow> damChartRows(const std::string& damCode) {
    std::vector<ChartRow> rows;
    for (int p : kSireLinePositions) rows.push_back(rowFor(p, codeGroup(damCode, p - 1)));
    return rows;
}

std::vector<ChartRow> fullChartRows(const std::string& code) {
    std::vector<ChartRow> rows;
    for (int p = 1; p <= kPedigreeGroups; ++p) rows.push_back(rowFor(p, codeGroup(code, p - 1)));
    return rows;
}

std::vector<ChartRow> sireOnlyChartRows(int sire) {
    std::vector<ChartRow> rows = fullChartRows(std::string(3 * kPedigreeGroups, '0'));
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r].name =
            r == 0 && sire >= 0 ? std::string(ancestorAt(sire).ancestorName) : std::string();
    return rows;
}

const AncestorEntry& ancestorAt(int number) {
    static const AncestorEntry none;
    if (number < 0 || number >= kAncestorRows) return none;
    return ancestorTable[static_cast<std::size_t>(number)];
}

// ---------------------------------------------------------------------------------------------
// Dam choice

std::string drawDamCode(Random& r) {
    auto code = [](int row) {
        return std::string(sireCatalogue[static_cast<std::size_t>(row)].sireCode);
    };
    // Each later sire sits nearer the dam, so his piece goes in front.
    const std::string s1 = code(drawIndex(r, kSireCount));
    std::string dam = s1.substr(0, 3);
    const std::string s2 = code(drawIndex(r, kSireCount));
    dam = s2.substr(0, 6) + dam;
    const std::string s3 = code(drawIndex(r, kSireCount));
    dam = s3.substr(0, 9) + s3.substr(15, 3) + dam;
    const std::string s4 = code(drawIndex(r, kSireCount));
    return s4 + dam;
}

void drawRandomDamState(GameState& g, Random& r) {
    g.damCode = drawDamCode(r);
    g.sirePage = 0;
}

// ---------------------------------------------------------------------------------------------
// Sire catalogue and mating evaluation

std::string sirePageCaption(int sirePage) {
    return str(sirePage + 1) + " /" + str(kSirePages);
}

void previousSirePage(GameState& g) {
    g.sirePage -= 1;
    if (g.sirePage < 0) g.sirePage = kSirePages - 1;
}

void nextSirePage(GameState& g) {
    g.sirePage += 1;
    if (kSiresPerPage * g.sirePage > kSireCount - 1) g.sirePage = 0;
}

const char* matingComment(int matchCount) {
    if (matchCount <= 0) return kCommentNoMatch;
    if (matchCount <= 4) return kCommentFewMatches;
    if (matchCount == 5) return kCommentFiveMatches;
    if (matchCount <= 10) return kCommentSeveralMatches;
    return kCommentManyMatches;
}

MatingEvaluation judgeMating(int sireRow, const std::string& damCode) {
    const auto s = sireGroupsOf(sireRow);
    const auto d = groupsOf(damCode);
    MatingEvaluation e;
    e.sireRow = sireRow;
    e.sireName = sireCatalogue[static_cast<std::size_t>(sireRow)].sireName;
    // Groups 2..8 are the sire's line on the chart; the sire himself counts but is not shown.
    for (int g = 2; g <= kSireGroups; ++g) {
        const int n = countInDam(s[g], d);
        e.matchCount += n;
        ChartRow row = rowFor(kSireLinePositions[static_cast<std::size_t>(g - 2)], s[g]);
        row.red = n >= 1;
        e.rows.push_back(std::move(row));
    }
    e.matchCount += countInDam(s[1], d);
    e.comment = matingComment(e.matchCount);
    return e;
}

MatingEvaluation evaluateMating(GameState& g, int buttonIndex) {
    g.chosenSire = sireRowOf(g.sirePage, buttonIndex);
    return judgeMating(g.chosenSire, g.damCode);
}

// ---------------------------------------------------------------------------------------------
// Conception

FoalResult conceiveFoal(GameState& g, Random& r) {
    const auto s = sireGroupsOf(g.chosenSire);
    const auto d = groupsOf(g.damCode);

    FoalResult result;
    const MatingEvaluation judged = judgeMating(g.chosenSire, g.damCode);
    result.matchCount = judged.matchCount;
    result.comment = judged.comment;

    setStartValues(g, s, d);
    applyFactorEffects(g, r, s, d, result);
    applyBonuses(g, r, result);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Naming and the career start

namespace {

// Marks that input methods on this system type as one character and code page 932 stores as
// another that looks the same: the first seven are where the two mappings of the Japanese
// character set differ, the last two are the half-width yen and overline, which code page 932
// would turn into "\" and "~".
struct LookAlike {
    std::string_view typed;
    std::string_view stored;
};
constexpr LookAlike kLookAlikes[] = {
    {"\u301C", "\uFF5E"},  // 〜 → ～
    {"\u2212", "\uFF0D"},  // − → －
    {"\u2016", "\u2225"},  // ‖ → ∥
    {"\u2014", "\u2015"},  // — → ―
    {"\u00A2", "\uFFE0"},  // ¢ → ￠
    {"\u00A3", "\uFFE1"},  // £ → ￡
    {"\u00AC", "\uFFE2"},  // ¬ → ￢
    {"\u00A5", "\uFFE5"},  // ¥ → ￥
    {"\u203E", "\uFFE3"},  // ‾ → ￣
};

std::string replaceLookAlikes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto hit =
            std::find_if(std::begin(kLookAlikes), std::end(kLookAlikes),
                         [&](const LookAlike& a) { return utf8.substr(i).starts_with(a.typed); });
        if (hit == std::end(kLookAlikes)) {
            out += utf8[i++];
        } else {
            out += hit->stored;
            i += hit->typed.size();
        }
    }
    return out;
}

// The characters of a name the registration file cannot carry, as the player can read them.
std::vector<std::string> refusedCharacters(std::string_view utf8) {
    std::vector<std::string> refused;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = utf8At(utf8, i);
        const std::string one(utf8.substr(i, c.size));
        i += c.size;
        // A dot is refused only as the whole name.
        if (one == "." || isRegistrableName(one)) continue;
        // What cannot be seen is named by its code.
        std::string text = one;
        char code[16];
        if (!c.valid) {
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(one[0]));
            text = code;
        } else if (c.codePoint < 0x20 || (c.codePoint >= 0x7F && c.codePoint <= 0x9F)) {
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.codePoint));
            text = code;
        }
        if (std::find(refused.begin(), refused.end(), text) == refused.end())
            refused.push_back(text);
    }
    return refused;
}

}  // namespace

NameCheck checkName(const std::string& utf8) {
    if (utf8.empty()) return {NameVerdict::Empty, kNameEmptyMessage, false, {}, {}};
    if (charCount(utf8) > static_cast<std::size_t>(kMaxNameLength))
        return {NameVerdict::TooLong, kNameTooLongMessage, true, {}, {}};
    // The name must be registrable at retirement; what the player typed for a common mark
    // becomes the mark the file can hold, without asking.
    std::string name = replaceLookAlikes(utf8);
    if (!isRegistrableName(name))
        return {NameVerdict::Unusable, kNameUnusableMessage, true, {}, refusedCharacters(name)};
    return {NameVerdict::Accepted, nullptr, false, std::move(name), {}};
}

void startCareer(GameState& g, const std::string& name) {
    g.mouseName = name;
    g.week = 0;
    g.rank = kRankD;
    g.wins = 0;
    g.races = 0;
    g.condition = 50;
    g.conditionTrend = +1;
    g.resumeMusic = 0;
}

}  // namespace pekorina
