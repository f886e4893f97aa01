/*
 * Works out what a career week shows and how it ends. weekView gathers the texts, the race and the
 * animation pace from the game state, and also writes the week's race distance back into that
 * state, so it is more than a read. advanceWeek moves the state on by one week and tells the
 * caller whether another week or retirement follows.
 */
#include <algorithm>
#include <cmath>

#include "career/career.h"
#include "state/bigRaces.h"
#include "state/text.h"

namespace pekorina {

namespace {

constexpr const char* kNoRace = "今週のレースはありません";
constexpr const char* kDistanceLetters[] = {"短", "中", "長"};
constexpr const char* kRankLetters[] = {"Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};

// Moods from the fittest band down: condition 80+, 60+, 40+, 20+, below 20.
constexpr const char* kRisingMoods[] = {"ゼッコーチュー！", "いけるチュウ！", "好調チュウ！",
                                        "頑張るチュウ！", "元気チュウ"};
constexpr const char* kFallingMoods[] = {"まだまだいけるチュウ！", "頑張ってるチュウ",
                                         "疲れてきたチュウ", "風邪気味チュウ", "風邪ひいたチュウ"};

}  // namespace

std::string dateLine(int week, DateForm form) {
    // Weeks count from 0, four to a month: week 5 is month 2, week 2.
    const int month = week / 4 + 1;
    const int weekOfMonth = week % 4 + 1;
    const std::string date = str(month) + "月 " + str(weekOfMonth) + "週";
    if (form == DateForm::Sentence) return date + "です";
    return date.substr(date.find_first_not_of(' '));
}

WeekRace raceOfWeek(int week, int rank, int wins, double races) {
    if (rank < kRankS) {
        // Below rank S there is a race every week and the distance takes turns: week 7 gives 7 % 3
        // = 1, the middle one.
        const auto distance = static_cast<std::int16_t>(week % 3);
        return {distance,
                std::string("今週のレースは") + kDistanceLetters[distance] + "距離戦です"};
    }
    const BigRace* big = bigRaceOf(week);
    if (!big) return {std::nullopt, kNoRace};
    if (big->entry == BigRaceEntry::SevenWins && wins != 7) return {std::nullopt, kNoRace};
    // A mouse that has not raced yet counts as unbeaten too, as 0 wins equal 0 races.
    if (big->entry == BigRaceEntry::Unbeaten && static_cast<double>(wins) != races)
        return {std::nullopt, kNoRace};
    return {big->distance, big->caption};
}

std::string rankLetter(int rank) {
    if (rank < kRankD || rank > kRankS) return "";
    return kRankLetters[rank];
}

// A fitter mouse gets a shorter interval: condition 20 gives 161, condition 80 gives 41, before
// the lower limit is applied.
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
    // Only a trend of exactly 1 reads as rising; zero and all other values take the falling moods.
    return trend == 1 ? kRisingMoods[band] : kFallingMoods[band];
}

WeekView weekView(GameState& g) {
    WeekView v;
    v.nameCaption = g.mouseName + "のランク";
    v.days = dateLine(g.week);
    const WeekRace race = raceOfWeek(g.week, g.rank, g.wins, g.races);
    // The records keep a week without a race as kNoRaceThisWeek, as the book stores them.
    g.raceDistance = race.distance.value_or(kNoRaceThisWeek);
    v.race = race.caption;
    v.raceHeld = race.distance.has_value();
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
    // Cleared once it has been looked at, so the music restarts for one week change only.
    g.resumeMusic = 0;
    g.week = g.week + 1;
    // The week has already moved on here, so the last one played is kCareerWeeks - 1.
    r.next = g.week < kCareerWeeks ? WeekEnd::NextWeek : WeekEnd::Retire;
    return r;
}

}  // namespace pekorina
