/*
 * Fills the six slots of a race and puts the player's mouse in one of them. makeField picks each
 * opponent from the table of a rank, where the demo and one kind of big race fix the choice, or
 * takes the doubles' field, and put copies the entry into the runner. Outside the demo the mouse
 * then overwrites one drawn slot. A call takes seven draws in a fixed order, six for the slots and
 * one for the mouse's place, so changing their number shifts whatever is drawn afterwards.
 * Positions are left to startRace.
 */
#include <algorithm>
#include <cmath>

#include "race/race.h"
#include "state/bigRaces.h"
#include "state/ranks.h"

namespace pekorina {

namespace {

// The tables fill this by position, so the numbers must stay in the order top speed, stamina,
// acceleration, spurt.
struct Entry {
    const char* name;
    double topSpeed, stamina, acceleration, spurt;
};

struct SlotChoice {
    double chance;  // the first candidate runs when the slot's draw is below this
    Entry first, second;
};

using RankTable = std::array<SlotChoice, kRunnerCount>;

// Opponents by rank, D to S.
const std::array<RankTable, kRankS + 1> kOpponents = {{
    {{
        {0.5, {"ロサーチュウ", 8.5, 12, 1, 1.5}, {"ノーテンピカピカン", 8, 14, 0.8, 1.8}},
        {0.5,
         {"エイシンキャメチュウ", 10, 12, 1.5, 1.25},
         {"シグナチュウヒーロー", 8.7, 13, 1, 1.5}},
        {0.5, {"ヤマニンアクチュウ", 9.3, 10, 1.8, 1}, {"サンライチュウフラグ", 9.5, 14, 0.8, 1.3}},
        {0.5, {"オースミブライチュウ", 9, 11, 1.5, 1}, {"チュウモーション", 8.9, 14, 1, 1.25}},
        {0.5,
         {"ブラッチュウタキシード", 10.5, 14, 2, 1.25},
         {"ドーシテムテキュウ", 9, 15, 1, 1.25}},
        {0.7, {"レッドチュウペッパー", 9, 17, 1, 1.6}, {"エンゼチュウカロ", 11.5, 14, 1.8, 1.6}},
    }},
    {{
        {0.5, {"ワンダチュウファング", 12, 20, 2, 0.5}, {"チュウサセテ", 11.4, 22, 1.5, 1.25}},
        {0.5,
         {"アチュウマイヤコジーン", 11.5, 22, 1.75, 1.3},
         {"キングヘイチュウ", 10.5, 25, 1.5, 1.5}},
        {0.5,
         {"マイネチュウシアター", 11.2, 25, 1.5, 1.3},
         {"キョウエイマーチュウ", 13, 20, 1.9, 1.3}},
        {0.5, {"ウメノファイチュウ", 10.5, 24, 1.75, 1.6}, {"スチュウガー", 11.8, 18, 1.5, 1.25}},
        {0.5,
         {"チュウザビクトリー", 11.5, 18, 1.5, 1.25},
         {"スエヒロコマッチュウ", 11.5, 15, 1.5, 1.3}},
        {0.7,
         {"チュウエアデーチュウ", 10.5, 22, 1.5, 1.5},
         {"チーフベアハーチュウ", 13, 50, 1.9, 2}},
    }},
    {{
        {0.5,
         {"マチカネフクキタチュウ", 13.2, 29, 1.75, 1.8},
         {"チューセイトップラン", 12, 28, 1.5, 2}},
        {0.5, {"セイウンチュカイ", 15, 22, 2, 1.25}, {"マサカッチュウ", 12.5, 34, 1.5, 2.1}},
        {0.5,
         {"シルクジャスティチュウ", 13, 32, 1.5, 1.7},
         {"ワシンチュウカー", 12.8, 29, 1.5, 1.25}},
        {0.5,
         {"メジロブライチュウ", 13.5, 35, 1.5, 1.7},
         {"サイレンチュウハンター", 14, 27, 2.5, 1}},
        {0.5,
         {"ローゼンカバチュウ", 13.8, 24, 1.75, 1.3},
         {"タマチュウイナズマ", 13, 34, 1.5, 1.5}},
        {0.7, {"エアジハーチュウ", 13.8, 26, 2, 1}, {"サイレンチュウスズカ", 15, 24, 3, 1.5}},
    }},
    {{
        {0.5,
         {"マーベラチュウサンデー", 16, 35, 1.75, 1.8},
         {"ナリタチュウロード", 16, 40, 1.75, 1.3}},
        {0.5,
         {"バチュウガムフェロー", 16.1, 30, 1.85, 1.3},
         {"メイセイチュペラ", 17, 33, 2.25, 1.5}},
        {0.5, {"エアグチュウヴ", 15.9, 31, 1.75, 1.7}, {"サニーチュライアン", 16.5, 38, 1.75, 1.5}},
        {0.5,
         {"スペシャルチュイーク", 16.2, 28, 2, 1.8},
         {"エルコンドルパチュウ", 16.5, 39, 1.5, 2.25}},
        {0.5,
         {"グラチュウワンダー", 15.5, 32, 1.75, 1.8},
         {"シンボリチュウディ", 15.8, 25, 1.85, 1.3}},
        {0.7,
         {"テイエムチュペラオー", 14.5, 33, 1.5, 2},
         {"マボロシノスエアシ", 15.5, 42, 1.75, 5}},
    }},
    {{
        {0.5, {"シャイニング", 17, 50, 1.75, 5.5}, {"セントライチュウ", 17.5, 48, 2, 4}},
        {0.5, {"ナリタチュライアン", 19, 45, 2, 4.2}, {"オグリキャッチュウ", 17.8, 40, 1.85, 4.2}},
        {0.5, {"フライローレル", 17.8, 44, 1.85, 4.55}, {"ホワイトモンスター", 18, 49, 2, 2}},
        // Acceleration 18 on purpose: this one is at top speed from the first step.
        {0.5, {"プレシャスハート", 15, 30, 18, 4.5}, {"チュウカイテイオー", 19, 42, 2.25, 2.5}},
        {0.5, {"アッキントップ", 18, 42, 2, 2}, {"エンペラーロード", 20, 48, 2.7, 4.8}},
        {0.7, {"ゴーストストレート", 18.3, 47, 2, 2.5}, {"カイザー", 21, 51, 2.5, 5}},
    }},
}};

// The big race run against doubles; slot 5 is the mouse's own double and is filled from the state.
const std::array<Entry, 5> kDoublesField = {{
    {"シャイニングセカンド", 21.5, 100, 2.5, 6.5},
    {"エンジェルヴォイス", 23, 85, 3, 5},
    {"カイザー", 21, 51, 2.5, 5},
    {"ミッドナイトルミナ", 23, 100, 2.5, 6.5},
    {"エンペラーロード", 20, 48, 2.7, 4.8},
}};

// Position, placing and frame keep their values from the last race; startRace resets the first two
// but not the frame.
void put(Runner& runner, const Entry& e) {
    runner.name = e.name;
    setAbilities(runner, abilitiesOf(e));
}

}  // namespace

void makeField(GameState& g, RaceField& f, Random& r) {
    const bool demo = g.demoMode == 1;
    // The clamp keeps the index into kOpponents within the table for ranks outside D to S.
    const int rank = demo ? kDemoRank : std::clamp(g.rank, kRankD, kRankS);
    // Null in the demo and below rank S, whatever the week, which leaves both flags below false.
    const BigRace* big = !demo && rank == kRankS ? bigRaceOf(g.week) : nullptr;
    const bool strongest = big && big->field == BigRaceField::Strongest;
    const bool doubles = big && big->field == BigRaceField::Doubles;

    for (int slot = 0; slot < kRunnerCount; ++slot) {
        Runner& runner = f.runners[slot];
        // Every slot takes its draw, even where the choice is fixed.
        const double draw = r.next();
        if (doubles) {
            if (slot < 5) {
                put(runner, kDoublesField[slot]);
            } else {
                // The double gets the mouse's abilities as they stand; its stamina is not scaled
                // by condition as the mouse's own is below.
                runner.name = "ドッペンゲルガー";
                setAbilities(runner, abilitiesOf(g));
            }
            continue;
        }
        const SlotChoice& choice = kOpponents[rank][slot];
        // A draw of 0.6 takes the second candidate in slots 0 to 4, where the chance is 0.5, but
        // the first in slot 5, where it is 0.7.
        bool first = draw < choice.chance;
        if (demo) first = slot % 2 == 0;
        // Slots 0 to 3 take their first candidate and slots 4 and 5 their second, so the draws
        // have no say.
        if (strongest) first = slot < 4;
        put(runner, first ? choice.first : choice.second);
    }

    // This tests the unclamped rank. Variant 1 sends the camera from stage 5 to stage 6, where it
    // follows the leader, instead of stage 7.
    g.courseVariant = (demo || g.rank == kRankS) ? 1 : 0;
    // A draw of 0.5 gives slot 3. The demo draws too, though no mouse is placed there.
    g.playerSlot = static_cast<std::int16_t>(std::floor(r.next() * 6));

    if (!demo) {
        Runner& mine = f.runners[g.playerSlot];
        mine.name = g.mouseName;
        setAbilities(mine, abilitiesOf(g));
        // Must follow setAbilities, which writes the unscaled stamina.
        mine.stamina = (g.stamina / 100) * g.condition;
    }
}

}  // namespace pekorina
