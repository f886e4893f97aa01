#pragma once
// The game's child windows, by their design names without the "frm" prefix. The names are
// romanised Japanese; what each window is:
//
//   mKETO  母の血統 — the dam: her sire line, accept her, draw another, the home-made dam
//   TT     父チュウを選んでくだチュウ！ — the sire catalogue, six sires a page
//   fKETO  父の血統 — the picked sire's line against the dam, and the comment on the mating
//   NAME   名前を付けてくだチュウ！ — naming the foal
//   KETO   チュウの血統 — a whole fifteen-ancestor pedigree, the mouse's or the dam's
//   MAIN   頑張るチュウ！ — the career week: training or the week's race
//   KEKA   結果 — the results of a race
//   LAST   引退チュウ！ — retirement
//   NEWS   新聞 — the newspaper's forecast before a race
//   RACE   レースでちゅう！ — the race itself
//   PR     登録中でチュウ！ — registering a mouse for the private race
//   MEIKAN チュウ名鑑 — the stud book: every mouse the player has kept, sortable
//   KEIREKI チュウの経歴 — one mouse of the stud book: its chart, its races, its dam line
//   YOSO   配合予想 — the breeding report: the spread of the foal's abilities, the last three
//          sires looked at side by side against the dam
//   RIIGU  リーグ戦 — a league of the stud book's mice: who enters, the rounds as they run, the
//          standings, every race with its replay, the best ten's standing round by round
//
// The main window is frmMDI (the shell); the hidden MIDI host frmMIDI has no counterpart here.
// Other prefixes of the design names: com button, lbl label, opt option button, tim timer,
// img/pic picture, fil file list, txt text box, mnu menu item.

#include <array>
#include <iterator>

#include "flow/win.h"

namespace pekorina {

enum class Win : int {
    mKETO,
    TT,
    fKETO,
    NAME,
    KETO,
    MAIN,
    KEKA,
    LAST,
    NEWS,
    RACE,
    PR,
    MEIKAN,
    KEIREKI,
    YOSO,
    RIIGU,
    Count
};

// Whether a window belongs to a game (the reset closes it) or stands beside whatever the game is
// doing (the stud book and its pages stay open through a reset).
enum class WindowRole { Game, Beside };

struct WindowRow {
    Win win;
    const char* name;  // the design name without "frm"
    WindowRole role;
    int resetOrder;  // a game window's place in the reset's closes, 0 first; -1 beside
};

// One row per window, in the order of `Win`. Adding a window: a `Win` value, a glossary line above,
// a row here, a row in the shell's table of design sizes and a factory in registerWindows.
inline constexpr WindowRow kWindowRows[] = {
    {Win::mKETO, "mKETO", WindowRole::Game, 5},
    {Win::TT, "TT", WindowRole::Game, 10},
    {Win::fKETO, "fKETO", WindowRole::Game, 0},
    {Win::NAME, "NAME", WindowRole::Game, 6},
    {Win::KETO, "KETO", WindowRole::Game, 2},
    {Win::MAIN, "MAIN", WindowRole::Game, 4},
    {Win::KEKA, "KEKA", WindowRole::Game, 1},
    {Win::LAST, "LAST", WindowRole::Game, 3},
    {Win::NEWS, "NEWS", WindowRole::Game, 7},
    {Win::RACE, "RACE", WindowRole::Game, 9},
    {Win::PR, "PR", WindowRole::Game, 8},
    {Win::MEIKAN, "MEIKAN", WindowRole::Beside, -1},
    {Win::KEIREKI, "KEIREKI", WindowRole::Beside, -1},
    {Win::YOSO, "YOSO", WindowRole::Game, 11},
    {Win::RIIGU, "RIIGU", WindowRole::Beside, -1},
};
inline constexpr int kWindowCount = static_cast<int>(Win::Count);
static_assert(std::size(kWindowRows) == kWindowCount);

constexpr const WindowRow& windowRow(Win w) {
    return kWindowRows[static_cast<int>(w)];
}

constexpr int countGameWindows() {
    int n = 0;
    for (const WindowRow& row : kWindowRows) n += row.role == WindowRole::Game;
    return n;
}

// The game's windows in the order the reset closes them: the order keeps the records consistent
// while each window's close runs.
inline constexpr std::array<Win, countGameWindows()> kResetCloseOrder = [] {
    std::array<Win, countGameWindows()> order{};
    for (const WindowRow& row : kWindowRows)
        if (row.role == WindowRole::Game) order.at(row.resetOrder) = row.win;
    return order;
}();

namespace detail {
constexpr bool windowRowsAreSound() {
    for (int i = 0; i < kWindowCount; ++i) {
        const WindowRow& row = kWindowRows[i];
        if (row.win != static_cast<Win>(i)) return false;
        if ((row.role == WindowRole::Game) != (row.resetOrder >= 0)) return false;
        for (int j = 0; j < i; ++j)
            if (row.resetOrder >= 0 && kWindowRows[j].resetOrder == row.resetOrder) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::windowRowsAreSound(),
              "a row out of place, or two windows share a reset place");

}  // namespace pekorina
