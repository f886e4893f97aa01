/*
 * Runs retirementView over a table of race and win counts and compares both record captions and
 * the farewell with exact strings. Each row gets a fresh GameState, so no row can affect another.
 */
#include <gtest/gtest.h>

#include "career/career.h"

namespace pekorina {
namespace {

TEST(Retirement, RecordCaptionsAndFarewellByWins) {
    struct Case {
        double races;
        int wins;
        const char* racesCaption;
        const char* winsCaption;
        const char* farewell;
    };
    // Captions keep one place for the sign: 5 wins read " 5勝" with a blank, while -1 reads "-1勝".
    const Case cases[] = {
        {0, 0, " 0戦", " 0勝", "ふぅ"},
        {20, 5, " 20戦", " 5勝", "かなりいけたチュウ"},
        {30, 4, " 30戦", " 4勝", "ＧⅠはきつかったチュウ"},
        {12, 12, " 12戦", " 12勝", "もう誰にも負けらない"},
        // No career gets here; the window's own line stays.
        {13, 13, " 13戦", " 13勝", "お世話になりまくったチュウ"},
        {1, -1, " 1戦", "-1勝", "お世話になりまくったチュウ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        GameState g;
        g.races = c.races;
        g.wins = c.wins;
        const RetirementView v = retirementView(g);
        EXPECT_EQ(v.races, c.racesCaption);
        EXPECT_EQ(v.wins, c.winsCaption);
        EXPECT_EQ(v.farewell, c.farewell);
    }
}

}  // namespace
}  // namespace pekorina
