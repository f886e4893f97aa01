#pragma once
// The Flow of the game: where the player is (the phase) and the acts that move the game on from
// there. The windows show what the Flow asks them to show and report the player's acts here;
// pekorina-sim plays the same Flow without any window.
//
//   phase          the player's acts (what comes next)
//   Idle           newGame (DamChoice), startPrivateRace (Registration), startDemo (Demo)
//   DamChoice      drawAnotherDam, takeHomeMadeDam, showDamPedigree, acceptDam (SireCatalogue)
//   SireCatalogue  previousPage, nextPage, pickSire (Evaluation), startOver (DamChoice)
//   Evaluation     confirmMating (Naming), backToCatalogue (SireCatalogue), showBreedingReport
//   Naming         nameFoal (Week), backToMating (DamChoice)
//   Week           train (Week, or Retirement after week 47), enterRace (Newspaper)
//   Newspaper      dismissNewspaper (RaceStart)
//   RaceStart      pressStart (Racing)
//   Racing         tick, skipToFinish; the race's end shows the results (Results)
//   Results        dismissResults (Week, Retirement, or Idle after a private race),
//                  replayLastRace (Replay)
//   Retirement     writeRegistration, keepAsDam, finishCareer (Idle)
//   Registration   pickEntryFile, registerEntry (Registration, Newspaper after the sixth),
//                  closeRegistration (Idle unless an entry was just taken)
//   Demo           tick, skipToFinish; the race's end resets (Idle)
//   Replay         tick, skipToFinish; the end goes back to where the replay came from
//   any            endCurrentGame and resetGame (Idle), showPedigree, windowClosed, giveUpCareer
//                  (Idle); showStudBook, showBookPage, bookMouseDeleted, studBookChanged (the
//                  stud book's windows, which stand beside any phase)
//   Idle           resumeCareer (Week, or Retirement when the kept career had run its last week),
//                  replayBookRace (Replay, back to the stud book's page or the league window)
//   any            showLeague (the league window, which stands beside any phase), showBeside
//                  (any other window beside the game that needs nothing but opening)
//
// Which phase takes which act is one table, kPhaseActs (flow/acts.h). An act the phase does not
// take changes nothing and says so: false, or no result.
//
// Every act runs to its end before the next: the output is told, in order, which windows to
// show or close and what to play, exactly as the game's rules order them. Closing a window never
// calls back into the Flow; a window the player closes himself is reported with windowClosed.

#include <cstdint>
#include <optional>
#include <string>

#include "breeding/breeding.h"
#include "breeding/survey.h"
#include "career/career.h"
#include "files/registration.h"
#include "flow/acts.h"
#include "flow/bookActs.h"
#include "flow/breedingActs.h"
#include "flow/careerActs.h"
#include "flow/keeping.h"
#include "flow/menuActs.h"
#include "flow/output.h"
#include "flow/phase.h"
#include "flow/privateRaceActs.h"
#include "flow/raceActs.h"
#include "flow/windows.h"
#include "privaterace/privateRace.h"
#include "race/RaceField.h"
#include "race/race.h"
#include "race/replay.h"
#include "state/GameState.h"
#include "state/random.h"
#include "state/sounds.h"

namespace pekorina {

// Where a replay goes back to when it ends: the phase, and the window it closed to make room and
// shows again.
struct ReplayReturn {
    Phase phase;
    Win window;
};

class Flow final : public MenuActs,
                   public BreedingActs,
                   public CareerActs,
                   public RaceActs,
                   public PrivateRaceActs,
                   public BookActs {
  public:
    // The Flow works on the game's records and draws from the game's one random source; the
    // pointer may be replaced (a test replays its own numbers).
    Flow(GameState& g, RaceField& f, Random*& random);
    // Where the Flow's requests go; nullptr sends them nowhere.
    void setOutput(FlowOutput* out);
    // Who keeps the career after every act that changes it; nullptr keeps nothing.
    void setKeeper(CareerKeeper* keeper) { keeper_ = keeper; }

    Phase phase() const { return phase_; }
    Mode mode() const { return mode_; }

    // --- What the windows show, as the Flow last computed it ---------------------------------
    PedigreeShown pedigreeShown() const override { return pedigree_; }
    const MatingEvaluation& evaluation() const override { return evaluation_; }
    const FoalResult& foal() const { return foal_; }
    const WeekView& weekView() const override { return weekView_; }
    const Forecast& forecast() const override { return forecast_; }
    const ResultRows& resultRows() const override { return results_; }
    const RegistrationView& registrationView() const override { return registration_; }
    // The sires the breeding report compares, with their dam.
    const SireComparison& comparison() const override { return comparison_; }
    // The race now run (or last run) as it stood at START, to replay it.
    const RaceStart& raceStart() const { return raceStart_; }
    // What a keeper reads: the records, the field of the race last run, where the generator
    // stands, and whether the dam came from the home-made dam file.
    const GameState& records() const { return g_; }
    const RaceField& field() const { return f_; }
    std::string randomState() const { return random_->state(); }
    bool damIsHomeMade() const { return damIsHomeMade_; }

    // --- The menu -----------------------------------------------------------------------------
    // A new career: the "normal" track and a random dam.
    bool newGame() override;
    // Ends whatever runs, then the stop cue.
    bool endCurrentGame() override;
    // Resets, then the registration window for the first of six mice.
    bool startPrivateRace() override;
    // The self-running demo race.
    bool startDemo() override;
    // The pedigree of the player's mouse.
    bool showPedigree() override;
    // Back to idle from anywhere: the title track, the records, every window closed (in the
    // game's order), the idle menu. One transition: closing the windows starts nothing.
    bool resetGame() override;
    // Takes up a kept career from idle: its records (the career's fields; the folders and the
    // music setting stay), the race field as the last race left it (a new race starts from what
    // the last one left), the generator where it stood, the week window. A career kept at its
    // results goes on as closing them would. False, changing nothing, when the records are none
    // the game could have kept (careerRecordsDamage) or the generator cannot take the state back.
    bool resumeCareer(const GameState& kept, const RaceField& field, Phase phase,
                      const std::string& randomState) override;
    // The player says goodbye to the career: the keeper forgets it, and a game in progress ends
    // as endCurrentGame ends it.
    bool giveUpCareer() override;

    // --- Breeding -----------------------------------------------------------------------------
    bool drawAnotherDam() override;
    // Loads "MData.dat" of the game's folder as the dam; the result's message is for the player
    // when it fails.
    std::optional<FileResult> takeHomeMadeDam() override;
    // The same from a home-made dam file at `path`, whatever its name.
    std::optional<FileResult> takeHomeMadeDam(const std::string& path);
    bool showDamPedigree() override;
    bool acceptDam() override;
    bool previousPage() override;
    bool nextPage() override;
    // Catalogue button 0..5 of the page on show; a button without a sire does nothing.
    bool pickSire(int button) override;
    bool startOver() override;
    bool confirmMating() override;
    bool backToCatalogue() override;
    // The breeding report: the sire on show joins the comparison and the report opens afresh on
    // top; the player stays at the evaluation.
    bool showBreedingReport() override;
    // The name test; an accepted name starts the career. The check says what to tell the player.
    std::optional<NameCheck> nameFoal(const std::string& typed) override;
    bool backToMating() override;

    // --- Career -------------------------------------------------------------------------------
    // The week's training: the option as the week window numbers them; any other value counts as
    // strong training.
    bool train(int option) override;
    bool enterRace() override;
    bool dismissNewspaper() override;
    bool pressStart() override;
    // One tick of the race clock (career, private race or demo).
    bool tick() override;
    bool dismissResults() override;
    std::optional<FileResult> writeRegistration() override;
    std::optional<FileResult> keepAsDam() override;
    // The retirement window is done with: the career ends and the game goes back to the title.
    bool finishCareer() override;

    // --- Private race -------------------------------------------------------------------------
    // A file picked in the registration window; see readEntryFile.
    bool pickEntryFile(const std::string& dir, const std::string& fileName,
                       RegisteredMouse& mouse) override;
    // A mouse picked from the stud book, as its registration file reads (see entryOf); false when
    // the field is complete.
    bool pickEntryMouse(const RegisteredMouse& mouse) override;
    bool registerEntry(int distance) override;
    bool closeRegistration();

    // --- The race on show: replays and the race clock ----------------------------------------
    // What the race window draws: the game's own race, or the replay's records while one runs.
    const GameState& raceState() const override;
    const RaceField& raceField() const override;
    // A race runs in the race window (career, private race, demo or replay).
    bool raceRunning() const override;
    // Runs a kept race again in the race window on its own records (a copy of the kept field and a
    // generator restored to the kept state): the career, the game's field and the game's generator
    // are not touched. `back.window` closes while it runs and shows again at its end, in
    // `back.phase`. False, and nothing happens, when the race is not as START left it or the kept
    // generator state cannot be restored. The means of the acts replayLastRace and replayBookRace,
    // which check the phase.
    bool replayRace(const RaceStart& race, ReplayReturn back);
    // The race just run, from its results.
    bool replayLastRace() override;
    // Every remaining step of the race on show runs at once, the same steps in the same order,
    // up to the one in which the last runner is placed; the race window shows that frame and its
    // clock's next tick ends the race. Only the last crowd cue those steps started is played.
    bool skipToFinish() override;
    // The race runs on only for runners that can never reach the line (the end-of-race limit
    // will place them).
    bool waitingOnStuckRunners() const override;

    // --- The stud book: its windows stand beside whatever the game is doing --------------------
    bool showStudBook() override;
    // One mouse's page (the book's id of the mouse).
    bool showBookPage(std::int64_t mouse) override;
    std::int64_t bookMouse() const override { return bookMouse_; }
    // The mouse on the page has left the book: the page goes and the list shows the book as it is.
    bool bookMouseDeleted() override;
    // Mice came into the stud book or their ratings moved (a league, a file read into it): its
    // open windows show the book as it is now.
    bool studBookChanged() override;
    // A race of the stud book runs again from the page (or a league race from the league window),
    // back to that window at its end. Only while no game runs (a replay beside a career's windows
    // would invite acts in the middle of it); false, and nothing happens, otherwise or when the
    // race's generator cannot be restored.
    bool replayBookRace(const RaceStart& race, Win back = Win::KEIREKI) override;

    // --- The league: its window stands beside whatever the game is doing -----------------------
    // The league window as it stands, or showing the kept league `league` (the book's id).
    bool showLeague() override;
    bool showLeague(std::int64_t league) override;
    // The kept league the window shows when it opens; 0 for none yet.
    std::int64_t leagueShown() const override { return league_; }

    // --- Windows ------------------------------------------------------------------------------
    // Opens (or brings up to date) a window that stands beside the game and needs nothing else
    // to show what it shows; a window of the game itself is refused.
    bool showBeside(Win w) override;
    // The player closed a window with its close box (or the main window is closing and takes it
    // with it): the window's own way out, as its button would take it.
    bool windowClosed(Win w);

    // --- The Flow's steps, for the acts above and for tests that start half-way --------------
    // They trust the phase they are called in: only the acts check it.
    void drawRandomDam();
    void showSirePage();
    void evaluateMating(int button);
    void conceiveFoal();
    void startCareer(const std::string& name);
    void showWeek();
    void endWeek();
    void showForecast();
    void startRace();
    void showResults();
    void retire();
    void showRegistrationWindow();

  private:
    FlowOutput& out() { return *out_; }
    Random& random() { return *random_; }
    void setMode(Mode m);
    void keep(KeepMoment moment);
    StepResult stepRaceOnShow();
    void endRace();
    void endReplay();

    GameState& g_;
    RaceField& f_;
    Random*& random_;
    FlowOutput* out_;
    CareerKeeper* keeper_ = nullptr;
    std::int64_t bookMouse_ = 0;
    std::int64_t league_ = 0;
    bool damIsHomeMade_ = false;
    Phase phase_ = Phase::Idle;
    Mode mode_ = Mode::Idle;

    PedigreeShown pedigree_ = PedigreeShown::Mouse;
    MatingEvaluation evaluation_;
    FoalResult foal_;
    WeekView weekView_;
    Forecast forecast_;
    ResultRows results_{};
    RegistrationView registration_;
    RaceStart raceStart_;
    SireComparison comparison_;

    GameState replayState_;  // the kept set-up, which is all of the records a step reads
    RaceField replayField_;
    SeededRandom replayRandom_{0, 0};
    ReplayReturn replayBack_{Phase::Idle, Win::KEKA};
};

}  // namespace pekorina
