/*
 * Turns the finished career's race and win counts into the texts of the retirement window.
 */
#include <cmath>

#include "career/career.h"
#include "state/text.h"

namespace pekorina {

namespace {
// The index is the number of wins, so the order matters: 0 picks the first line and 12 the last.
constexpr const char* kFarewells[] = {
    "ふぅ",
    "ちゅう",
    "お世話になったチュウ",
    "楽しかったチュウ",
    "ＧⅠはきつかったチュウ",
    "かなりいけたチュウ",
    "強くなれたチュウ",
    "いい成績を残せたチュウ",
    "猛烈に充実してたチュウ",
    "お世話になりまくったチュウ",
    "文句無しで嬉しかったチュウ",
    "感動チュウ",
    "もう誰にも負けらない",
};
// What the farewell label holds before a line is chosen.
constexpr const char* kDesignFarewell = "お世話になりまくったチュウ";
}  // namespace

std::string farewellLine(int wins) {
    if (wins < 0 || wins >= static_cast<int>(std::size(kFarewells))) return kDesignFarewell;
    return kFarewells[wins];
}

RetirementView retirementView(const GameState& g) {
    // The race count is floored before printing, so 20.5 would show as 20.
    return {str(static_cast<long long>(std::floor(g.races))) + "戦", str(g.wins) + "勝",
            farewellLine(g.wins)};
}

}  // namespace pekorina
