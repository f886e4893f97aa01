#include <algorithm>
#include <cmath>

#include "career/career.h"
#include "state/text.h"

namespace pekorina {

namespace {

// The big races of rank S by week. Weeks 34 and 46 have conditions of their own.
struct BigRace {
    int week;
    std::int16_t distance;
    const char* caption;
};
constexpr BigRace kBigRaces[] = {
    {20, 0, "今週のレースは快速賞 短距離戦です"},   {24, 1, "今週のレースはダービー 中距離戦です"},
    {29, 2, "今週のレースは強力杯 長距離戦です"},   {34, 1, "今週のレースは帝王杯 中距離戦です"},
    {39, 2, "今週のレースは煌王賞 長距離戦です"},   {43, 0, "今週のレースはマッハ杯 短距離戦です"},
    {46, 1, "今週のレースは凱旋門賞 中距離戦です"}, {47, 1, "今週のレースは大晦日賞 中距離戦です"},
};
constexpr const char* kNoRace = "今週のレースはありません";
constexpr const char* kDistanceLetters[] = {"短", "中", "長"};
constexpr const char* kRankLetters[] = {"Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};

// Moods from the fittest band down: condition 80+, 60+, 40+, 20+, below 20.
constexpr const char* kRisingMoods[] = {"ゼッコーチュー！", "いけるチュウ！", "好調チュウ！",
                                        "頑張るチュウ！", "元気チュウ"};
constexpr const char* kFallingMoods[] = {"まだまだいけるチュウ！", "頑張ってるチュウ",
                                         "疲れてきたチュウ", "風邪気味チュウ", "風邪ひいたチュウ"};

}  // namespace

std::string dateLine(int week) {
    const int month = week / 4 + 1;
    const int weekOfMonth = week % 4 + 1;
    return str(month) + "月 " + str(weekOfMonth) + "週です";
}

WeekRace raceOfWeek(int week, int rank, int wins, double races) {
    if (rank < kRankS) {
        const auto distance = static_cast<std::int16_t>(week % 3);
        return {distance,
                std::string("今週のレースは") + kDistanceLetters[distance] + "距離戦です"};
    }
    // The two conditional races: week 34 needs exactly 7 wins, week 46 an unbeaten career.
    if (week == 34 && wins != 7) return {kNoRaceThisWeek, kNoRace};
    if (week == 46 && static_cast<double>(wins) != races) return {kNoRaceThisWeek, kNoRace};
    for (const BigRace& r : kBigRaces)
        if (r.week == week) return {r.distance, r.caption};
    return {kNoRaceThisWeek, kNoRace};
}

std::string rankLetter(int rank) {
    if (rank < kRankD || rank > kRankS) return "";
    return kRankLetters[rank];
}

int animationInterval(int condition) {
    // Faster than one display frame looks no different and costs a fifth of a core.
    return std::max(201 - 2 * condition, kMinAnimationInterval);
}

std::string moodText(int condition, int trend) {
    int band = 4;
    if (condition >= 80)
        band = 0;
    else if (condition >= 60)
        band = 1;
    else if (condition >= 40)
        band = 2;
    else if (condition >= 20)
        band = 3;
    return trend == 1 ? kRisingMoods[band] : kFallingMoods[band];
}

WeekView weekView(GameState& g) {
    WeekView v;
    v.nameCaption = g.mouseName + "のランク";
    v.days = dateLine(g.week);
    const WeekRace race = raceOfWeek(g.week, g.rank, g.wins, g.races);
    g.raceDistance = race.distance;
    v.race = race.caption;
    v.raceHeld = race.distance != kNoRaceThisWeek;
    v.rankLetter = rankLetter(g.rank);
    v.animationInterval = animationInterval(g.condition);
    v.mood = moodText(g.condition, g.conditionTrend);
    return v;
}

WeekEndResult advanceWeek(GameState& g) {
    WeekEndResult r;
    if (!careerInProgress(g)) return r;
    if (g.resumeMusic == 1) {
        g.musicTrack = Track::Normal;
        r.restartMusic = true;
    }
    g.resumeMusic = 0;
    g.week = g.week + 1;
    r.next = g.week < kCareerWeeks ? WeekEnd::NextWeek : WeekEnd::Retire;
    return r;
}

}  // namespace pekorina
