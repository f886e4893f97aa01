/*
 * Checks the weekly rules without any window: the captions and distance of a week, the mouse's
 * mood and running speed, the step to the next week and the two forms of the date. Most tests walk
 * a table of inputs with exact expected texts. weekView also writes the race distance into the
 * state it is given, so its test builds a new GameState for each row.
 */
#include <gtest/gtest.h>

#include "career/career.h"

namespace pekorina {
namespace {

// Weeks count from 0, four to a month: week 39 is 39 / 4 + 1 = month 10 and 39 % 4 + 1 = its
// fourth week. Distance is 0 for short, 1 for middle, 2 for long and 3 for no race. Below rank S
// it is the week modulo 3, so week 47 gives 2.
struct WeekCase {
    int week, rank, wins;
    double races;
    const char* days;
    const char* race;
    int distance;
    const char* letter;
};

// Ranks D–A race every week, cycling the distances; rank S only in its big races.
const WeekCase kWeeks[] = {
    {0, 0, 0, 0, " 1月  1週です", "今週のレースは短距離戦です", 0, "Ｄ"},
    {1, 1, 1, 1, " 1月  2週です", "今週のレースは中距離戦です", 1, "Ｃ"},
    {5, 2, 2, 3, " 2月  2週です", "今週のレースは長距離戦です", 2, "Ｂ"},
    {39, 3, 3, 9, " 10月  4週です", "今週のレースは短距離戦です", 0, "Ａ"},
    {47, 3, 3, 9, " 12月  4週です", "今週のレースは長距離戦です", 2, "Ａ"},
    // Rank S: no race before week 20 or outside the calendar.
    {0, 4, 4, 4, " 1月  1週です", "今週のレースはありません", 3, "Ｓ"},
    {19, 4, 4, 4, " 5月  4週です", "今週のレースはありません", 3, "Ｓ"},
    {21, 4, 5, 5, " 6月  2週です", "今週のレースはありません", 3, "Ｓ"},
    {20, 4, 4, 4, " 6月  1週です", "今週のレースは快速賞 短距離戦です", 0, "Ｓ"},
    {24, 4, 5, 5, " 7月  1週です", "今週のレースはダービー 中距離戦です", 1, "Ｓ"},
    {29, 4, 6, 6, " 8月  2週です", "今週のレースは強力杯 長距離戦です", 2, "Ｓ"},
    {34, 4, 7, 7, " 9月  3週です", "今週のレースは帝王杯 中距離戦です", 1, "Ｓ"},
    {34, 4, 6, 7, " 9月  3週です", "今週のレースはありません", 3, "Ｓ"},
    {34, 4, 8, 8, " 9月  3週です", "今週のレースはありません", 3, "Ｓ"},
    {39, 4, 4, 9, " 10月  4週です", "今週のレースは煌王賞 長距離戦です", 2, "Ｓ"},
    {43, 4, 4, 9, " 11月  4週です", "今週のレースはマッハ杯 短距離戦です", 0, "Ｓ"},
    {46, 4, 11, 11, " 12月  3週です", "今週のレースは凱旋門賞 中距離戦です", 1, "Ｓ"},
    {46, 4, 10, 11, " 12月  3週です", "今週のレースはありません", 3, "Ｓ"},
    {47, 4, 4, 12, " 12月  4週です", "今週のレースは大晦日賞 中距離戦です", 1, "Ｓ"},
};

// Some rows differ only in the record. Week 34 has its race at 7 wins from 7, but not at 6 from 7
// or 8 from 8; week 46 has one at 11 from 11, but not at 10 from 11.
TEST(WeekView, CalendarCaptionsAndDistance) {
    for (const WeekCase& c : kWeeks) {
        SCOPED_TRACE(testing::Message() << "week " << c.week << " rank " << c.rank << " wins "
                                        << c.wins << " races " << c.races);
        GameState g;
        g.mouseName = "ハヤテ";
        g.week = c.week;
        g.rank = c.rank;
        g.wins = c.wins;
        g.races = c.races;
        g.condition = 50;
        g.conditionTrend = 1;
        g.raceDistance = 7;  // must be overwritten every week
        const WeekView v = weekView(g);
        EXPECT_EQ(v.days, c.days);
        EXPECT_EQ(v.race, c.race);
        EXPECT_EQ(g.raceDistance, c.distance);
        // The flag for the race button and the distance have to tell the same story.
        EXPECT_EQ(v.raceHeld, c.distance != kNoRaceThisWeek);
        EXPECT_EQ(v.rankLetter, c.letter);
        EXPECT_EQ(v.nameCaption, "ハヤテのランク");
    }
}

TEST(WeekView, MoodAtEachThresholdForBothTrends) {
    struct Case {
        int condition;
        const char* rising;
        const char* falling;
    };
    // The limits are 80, 60, 40 and 20. Each is tested with the value 5 below it, so 80 still has
    // the top mood and 75 the next one.
    const Case cases[] = {
        {100, "ゼッコーチュー！", "まだまだいけるチュウ！"},
        {80, "ゼッコーチュー！", "まだまだいけるチュウ！"},
        {75, "いけるチュウ！", "頑張ってるチュウ"},
        {60, "いけるチュウ！", "頑張ってるチュウ"},
        {55, "好調チュウ！", "疲れてきたチュウ"},
        {40, "好調チュウ！", "疲れてきたチュウ"},
        {35, "頑張るチュウ！", "風邪気味チュウ"},
        {20, "頑張るチュウ！", "風邪気味チュウ"},
        {15, "元気チュウ", "風邪ひいたチュウ"},
        {0, "元気チュウ", "風邪ひいたチュウ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(moodText(c.condition, 1), c.rising);
        EXPECT_EQ(moodText(c.condition, -1), c.falling);
        // Only +1 counts as rising.
        EXPECT_EQ(moodText(c.condition, 0), c.falling);
    }
}

TEST(WeekView, RunningMouseIsFasterTheFitterItIs) {
    // 201 minus twice the condition: 92 gives 17, while 93 would give 15 and is raised to 16.
    EXPECT_EQ(animationInterval(0), 201);
    EXPECT_EQ(animationInterval(50), 101);
    // One display frame at most: 93 is the last condition above it.
    EXPECT_EQ(animationInterval(92), 17);
    EXPECT_EQ(animationInterval(93), 16);
    EXPECT_EQ(animationInterval(100), 16);
}

// Rank -1 alone is enough for NoCareer, as the row with week 5 shows. From week 47 the step still
// goes to 48, and it is this that retires the mouse.
TEST(AdvanceWeek, ResumesMusicOnceAndRetiresAfterTheLastWeek) {
    struct Case {
        int week, rank, resumeMusic;
        WeekEnd next;
        bool restart;
        int weekAfter;
    };
    const Case cases[] = {
        {0, 0, 0, WeekEnd::NextWeek, false, 1},
        {12, 2, 1, WeekEnd::NextWeek, true, 13},
        {46, 4, 0, WeekEnd::NextWeek, false, 47},
        {47, 4, 1, WeekEnd::Retire, true, 48},
        // No career in progress (the private race): nothing moves, the caller resets.
        {-1, -1, 0, WeekEnd::NoCareer, false, -1},
        {5, -1, 0, WeekEnd::NoCareer, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "week " << c.week << " rank " << c.rank);
        GameState g;
        g.week = c.week;
        g.rank = c.rank;
        g.resumeMusic = c.resumeMusic;
        // Starts from a track other than Normal, so that a restart is visible as a change and its
        // absence as none.
        g.musicTrack = Track::Gaisen;
        const WeekEndResult r = advanceWeek(g);
        EXPECT_EQ(r.next, c.next);
        EXPECT_EQ(r.restartMusic, c.restart);
        EXPECT_EQ(g.week, c.weekAfter);
        EXPECT_EQ(g.musicTrack, c.restart ? Track::Normal : Track::Gaisen);
        if (c.next != WeekEnd::NoCareer) {
            // The note is used up by the step, so the following week does not restart the music
            // again.
            EXPECT_EQ(g.resumeMusic, 0);
        }
    }
}

// The plain form drops the leading blank and the closing です but keeps the two blanks in the
// middle: " 10月  4週です" becomes "10月  4週".
TEST(WeekView, TheDateStandsPlainInAList) {
    const struct {
        int week;
        const char* sentence;
        const char* plain;
    } cases[] = {
        {0, " 1月  1週です", "1月  1週"},
        {39, " 10月  4週です", "10月  4週"},
        {47, " 12月  4週です", "12月  4週"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateLine(c.week), c.sentence) << c.week;
        EXPECT_EQ(dateLine(c.week, DateForm::Plain), c.plain) << c.week;
    }
}

}  // namespace
}  // namespace pekorina
