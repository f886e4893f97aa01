#pragma once
// Where the player is in the Flow (the phase) and what the menu lets him start (the mode): small
// enough for the book, the windows and the tool to name them without the whole Flow.

namespace pekorina {

enum class Phase {
    Idle,
    DamChoice,
    SireCatalogue,
    Evaluation,
    Naming,
    Week,
    Newspaper,
    RaceStart,
    Racing,
    Results,
    Retirement,
    Registration,
    Demo,
    Replay,
};
inline constexpr int kPhaseCount = static_cast<int>(Phase::Replay) + 1;

// What the game is doing, as far as the menu is concerned: each mode enables its own set of the
// game items.
enum class Mode {
    Idle,                // no game: a new game, a private race or the demo may start
    CareerBeforeNaming,  // breeding a foal
    Career,              // the named mouse's weeks: its pedigree may be shown
    PrivateRace,
    Demo,  // runs to its end by itself
};

// Which pedigree the pedigree window shows.
enum class PedigreeShown { Mouse, Dam };

}  // namespace pekorina
