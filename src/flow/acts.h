#pragma once
// The player's acts on the Flow and the one table of which acts each phase takes. An act called
// in a phase that does not take it (a late click, a timer's queued tick, a script out of order)
// changes nothing and says so: the Flow's acts consult this table first.

#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "flow/phase.h"

namespace pekorina {

// One value for each of Flow's acts, named as the act.
enum class Act {
    // The menu
    NewGame,
    EndCurrentGame,
    StartPrivateRace,
    StartDemo,
    ShowPedigree,
    ResetGame,
    ResumeCareer,
    GiveUpCareer,
    // Breeding
    DrawAnotherDam,
    TakeHomeMadeDam,
    ShowDamPedigree,
    AcceptDam,
    PreviousPage,
    NextPage,
    PickSire,
    StartOver,
    ConfirmMating,
    BackToCatalogue,
    ShowBreedingReport,
    NameFoal,
    BackToMating,
    // Career
    Train,
    EnterRace,
    DismissNewspaper,
    PressStart,
    Tick,
    SkipToFinish,
    DismissResults,
    ReplayLastRace,
    WriteRegistration,
    KeepAsDam,
    FinishCareer,
    // Private race
    PickEntryFile,
    PickEntryMouse,
    RegisterEntry,
    CloseRegistration,
    // The stud book
    ShowStudBook,
    ShowBookPage,
    BookMouseDeleted,
    StudBookChanged,
    ReplayBookRace,
    // The league
    ShowLeague,
    // Any window that stands beside the game and needs nothing but opening
    ShowBeside,
    // A window closed by the player
    WindowClosed,
    Count
};
inline constexpr int kActCount = static_cast<int>(Act::Count);

using ActSet = std::uint64_t;
static_assert(kActCount <= 64, "one bit an act");

constexpr ActSet actSet(std::initializer_list<Act> acts) {
    ActSet s = 0;
    for (Act a : acts) s |= ActSet{1} << static_cast<int>(a);
    return s;
}

// Taken in every phase: the menu's way out, the pedigree, a window's close box, and the stud
// book and the league, whose windows stand beside whatever the game is doing.
inline constexpr ActSet kActsOfEveryPhase =
    actSet({Act::EndCurrentGame, Act::ResetGame, Act::ShowPedigree, Act::WindowClosed,
            Act::GiveUpCareer, Act::ShowStudBook, Act::ShowBookPage, Act::BookMouseDeleted,
            Act::StudBookChanged, Act::ShowLeague, Act::ShowBeside});

struct PhaseActs {
    Phase phase;
    ActSet acts;  // besides kActsOfEveryPhase
};

// One row a phase, in the order of Phase.
inline constexpr PhaseActs kPhaseActs[] = {
    {Phase::Idle, actSet({Act::NewGame, Act::StartPrivateRace, Act::StartDemo, Act::ResumeCareer,
                          Act::ReplayBookRace})},
    {Phase::DamChoice,
     actSet({Act::DrawAnotherDam, Act::TakeHomeMadeDam, Act::ShowDamPedigree, Act::AcceptDam})},
    // The dam waits in the corner with her 詳細 button while her mate is picked.
    {Phase::SireCatalogue, actSet({Act::PreviousPage, Act::NextPage, Act::PickSire, Act::StartOver,
                                   Act::ShowDamPedigree})},
    {Phase::Evaluation, actSet({Act::ConfirmMating, Act::BackToCatalogue, Act::ShowBreedingReport,
                                Act::ShowDamPedigree})},
    {Phase::Naming, actSet({Act::NameFoal, Act::BackToMating})},
    {Phase::Week, actSet({Act::Train, Act::EnterRace})},
    {Phase::Newspaper, actSet({Act::DismissNewspaper})},
    {Phase::RaceStart, actSet({Act::PressStart})},
    {Phase::Racing, actSet({Act::Tick, Act::SkipToFinish})},
    {Phase::Results, actSet({Act::DismissResults, Act::ReplayLastRace})},
    {Phase::Retirement, actSet({Act::WriteRegistration, Act::KeepAsDam, Act::FinishCareer})},
    {Phase::Registration,
     actSet({Act::PickEntryFile, Act::PickEntryMouse, Act::RegisterEntry, Act::CloseRegistration})},
    {Phase::Demo, actSet({Act::Tick, Act::SkipToFinish})},
    {Phase::Replay, actSet({Act::Tick, Act::SkipToFinish})},
};
static_assert(std::size(kPhaseActs) == kPhaseCount);
static_assert(
    [] {
        for (int i = 0; i < kPhaseCount; ++i)
            if (kPhaseActs[i].phase != static_cast<Phase>(i)) return false;
        return true;
    }(),
    "the table follows the order of Phase");

// Whether the player can make the act in the phase.
constexpr bool allows(Phase phase, Act act) {
    const ActSet acts = kActsOfEveryPhase | kPhaseActs[static_cast<int>(phase)].acts;
    return (acts >> static_cast<int>(act)) & 1;
}

}  // namespace pekorina
