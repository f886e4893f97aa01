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
//
// The main window is frmMDI (the shell); the hidden MIDI host frmMIDI has no counterpart here.
// Other prefixes of the design names: com button, lbl label, opt option button, tim timer,
// img/pic picture, fil file list, txt text box, mnu menu item.

namespace pekorina {

// Also the order of the shell's window table.
enum class Win {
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
    Count
};

}  // namespace pekorina
