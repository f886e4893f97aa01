#include "flow/flow.h"

#include "files/homeMadeDam.h"
#include "flow/resumable.h"

namespace pekorina {

namespace {
FlowOutput nowhere;
}

Flow::Flow(GameState& g, RaceField& f, Random*& random)
    : g_(g), f_(f), random_(random), out_(&nowhere) {}

void Flow::setOutput(FlowOutput* out) {
    out_ = out ? out : &nowhere;
}

void Flow::keep(KeepMoment moment) {
    if (keeper_) keeper_->keep(*this, moment);
}

void Flow::setMode(Mode m) {
    mode_ = m;
    out().modeChanged(m);
}

// --- The menu ---------------------------------------------------------------------------------

bool Flow::newGame() {
    if (!allows(phase_, Act::NewGame)) return false;
    g_.musicTrack = Track::Normal;
    out().playTrack(g_.musicTrack);
    setMode(Mode::CareerBeforeNaming);
    drawRandomDam();
    return true;
}

bool Flow::endCurrentGame() {
    if (!allows(phase_, Act::EndCurrentGame)) return false;
    resetGame();
    // It also ends a crowd cue still looping.
    out().playCue(Cue::Stop);
    return true;
}

bool Flow::startPrivateRace() {
    if (!allows(phase_, Act::StartPrivateRace)) return false;
    setMode(Mode::PrivateRace);
    resetGame();
    setMode(Mode::PrivateRace);
    beginPrivateRace(g_);
    out().playTrack(g_.musicTrack);
    showRegistrationWindow();
    return true;
}

bool Flow::startDemo() {
    if (!allows(phase_, Act::StartDemo)) return false;
    setMode(Mode::Demo);
    out().stopMusic();
    g_.demoMode = 1;
    g_.rank = kDemoRank;
    g_.raceDistance = kDemoDistance;
    // No newspaper in the demo: the field goes straight to the start, and the race runs at once.
    makeField(g_, f_, random());
    phase_ = Phase::Demo;
    startRace();
    raceStart_ = raceStartOf(g_, f_, random());
    g_.musicTrack = Track::Demo;
    out().playTrack(g_.musicTrack);
    out().playCue(Cue::People1);
    return true;
}

bool Flow::resumeCareer(const GameState& kept, const RaceField& field, Phase phase,
                        const std::string& randomState) {
    // Records the game could never have kept would take the weeks and races out of their ranges.
    if (!allows(phase_, Act::ResumeCareer) || !careerRecordsDamage(kept, field, phase).empty() ||
        !random().restoreState(randomState))
        return false;
    // The run's own settings stay: where its files are, whether the music is on.
    GameState g = kept;
    g.appDir = g_.appDir;
    g.dataDir = g_.dataDir;
    g.musicOff = g_.musicOff;
    g_ = std::move(g);
    f_ = field;
    setMode(Mode::Career);
    if (phase == Phase::Retirement) {
        g_.musicTrack = Track::Last;
        out().playTrack(g_.musicTrack);
        phase_ = Phase::Retirement;
        out().show(Win::LAST);
        return true;
    }
    if (phase == Phase::Results) {
        // The results were on show: the week ends as closing them ends it, music and all.
        endWeek();
        return true;
    }
    g_.musicTrack = Track::Normal;
    out().playTrack(g_.musicTrack);
    showWeek();
    return true;
}

bool Flow::giveUpCareer() {
    if (!allows(phase_, Act::GiveUpCareer)) return false;
    keep(KeepMoment::GivenUp);
    if (mode_ != Mode::Idle) endCurrentGame();
    return true;
}

bool Flow::showPedigree() {
    if (!allows(phase_, Act::ShowPedigree)) return false;
    pedigree_ = PedigreeShown::Mouse;
    out().show(Win::KETO);
    return true;
}

bool Flow::resetGame() {
    if (!allows(phase_, Act::ResetGame)) return false;
    // Leaving the retirement window, by its button or the menu, ends the career for good.
    if (phase_ == Phase::Retirement) keep(KeepMoment::Finished);
    g_.musicTrack = Track::Open;
    out().playTrack(g_.musicTrack);
    resetRecords(g_);
    phase_ = Phase::Idle;
    comparison_ = {};
    for (Win w : kResetCloseOrder) out().close(w);
    setMode(Mode::Idle);
    return true;
}

// --- Breeding ---------------------------------------------------------------------------------

void Flow::drawRandomDam() {
    drawRandomDamState(g_, random());
    damIsHomeMade_ = false;
    phase_ = Phase::DamChoice;
    out().show(Win::mKETO);
}

bool Flow::drawAnotherDam() {
    if (!allows(phase_, Act::DrawAnotherDam)) return false;
    out().close(Win::KETO);
    drawRandomDam();
    return true;
}

std::optional<FileResult> Flow::takeHomeMadeDam() {
    return takeHomeMadeDam(g_.appDir + kHomeMadeDamFile);
}

std::optional<FileResult> Flow::takeHomeMadeDam(const std::string& path) {
    if (!allows(phase_, Act::TakeHomeMadeDam)) return std::nullopt;
    out().close(Win::KETO);
    FileResult r = loadHomeMadeDam(g_, path);
    if (r.ok()) {
        damIsHomeMade_ = true;
        out().show(Win::mKETO);
    }
    return r;
}

bool Flow::showDamPedigree() {
    if (!allows(phase_, Act::ShowDamPedigree)) return false;
    pedigree_ = PedigreeShown::Dam;
    out().show(Win::KETO);
    return true;
}

bool Flow::acceptDam() {
    if (!allows(phase_, Act::AcceptDam)) return false;
    // The dam stays in view in the corner, her choice closed, while the player picks her mate.
    out().moveToCorner(Win::mKETO);
    phase_ = Phase::SireCatalogue;
    out().show(Win::mKETO);
    out().close(Win::KETO);
    showSirePage();
    return true;
}

void Flow::showSirePage() {
    phase_ = Phase::SireCatalogue;
    out().show(Win::TT);
}

bool Flow::previousPage() {
    if (!allows(phase_, Act::PreviousPage)) return false;
    previousSirePage(g_);
    showSirePage();
    return true;
}

bool Flow::nextPage() {
    if (!allows(phase_, Act::NextPage)) return false;
    nextSirePage(g_);
    showSirePage();
    return true;
}

bool Flow::pickSire(int button) {
    if (!allows(phase_, Act::PickSire) || !sireOnButton(g_.sirePage, button)) return false;
    evaluateMating(button);
    out().close(Win::TT);
    return true;
}

void Flow::evaluateMating(int button) {
    evaluation_ = pekorina::evaluateMating(g_, button);
    phase_ = Phase::Evaluation;
    // Every judgement starts from a fresh window, so no colour of an earlier one remains.
    out().close(Win::fKETO);
    out().show(Win::fKETO);
}

bool Flow::startOver() {
    if (!allows(phase_, Act::StartOver)) return false;
    out().close(Win::KETO);
    out().close(Win::YOSO);
    // The dam window stays in the corner and takes the choice again with the new dam.
    drawRandomDam();
    out().close(Win::TT);
    return true;
}

bool Flow::showBreedingReport() {
    if (!allows(phase_, Act::ShowBreedingReport)) return false;
    compareSire(comparison_, g_.damCode, evaluation_.sireRow);
    out().close(Win::YOSO);
    out().show(Win::YOSO);
    return true;
}

bool Flow::confirmMating() {
    if (!allows(phase_, Act::ConfirmMating)) return false;
    conceiveFoal();
    return true;
}

void Flow::conceiveFoal() {
    out().close(Win::YOSO);
    comparison_ = {};
    out().close(Win::KETO);
    out().close(Win::fKETO);
    out().close(Win::mKETO);
    foal_ = pekorina::conceiveFoal(g_, random());
    phase_ = Phase::Naming;
    // A fresh pedigree window, so it carries the mouse's own caption.
    showPedigree();
    out().show(Win::NAME);
}

bool Flow::backToCatalogue() {
    if (!allows(phase_, Act::BackToCatalogue)) return false;
    // The report stays in the comparison for the next sire, but not on screen over the catalogue.
    out().close(Win::YOSO);
    showSirePage();
    out().close(Win::fKETO);
    return true;
}

std::optional<NameCheck> Flow::nameFoal(const std::string& typed) {
    if (!allows(phase_, Act::NameFoal)) return std::nullopt;
    NameCheck check = checkName(typed);
    if (check.verdict != NameVerdict::Accepted) return check;
    startCareer(check.name);
    out().close(Win::NAME);
    return check;
}

void Flow::startCareer(const std::string& name) {
    setMode(Mode::Career);
    pekorina::startCareer(g_, name);
    showWeek();
    keep(KeepMoment::Named);
}

bool Flow::backToMating() {
    if (!allows(phase_, Act::BackToMating)) return false;
    // The foal is dropped; the breeding starts again from a new dam in a fresh dam window.
    drawRandomDam();
    out().close(Win::KETO);
    out().close(Win::NAME);
    return true;
}

// --- Career -----------------------------------------------------------------------------------

void Flow::showWeek() {
    weekView_ = pekorina::weekView(g_);
    phase_ = Phase::Week;
    out().show(Win::MAIN);
}

bool Flow::train(int option) {
    if (!allows(phase_, Act::Train)) return false;
    pekorina::train(g_, option);
    endWeek();
    if (phase_ == Phase::Week) keep(KeepMoment::Trained);
    return true;
}

void Flow::endWeek() {
    const WeekEndResult r = advanceWeek(g_);
    if (r.next == WeekEnd::NoCareer) {
        // The results of a private race: no career to go on with.
        resetGame();
        return;
    }
    if (r.restartMusic) out().playTrack(g_.musicTrack);
    if (r.next == WeekEnd::NextWeek)
        showWeek();
    else
        retire();
}

void Flow::retire() {
    out().close(Win::MAIN);
    out().close(Win::RACE);
    out().close(Win::KEKA);
    g_.musicTrack = Track::Last;
    out().playTrack(g_.musicTrack);
    phase_ = Phase::Retirement;
    out().show(Win::LAST);
    keep(KeepMoment::Retired);
    // The mouse has joined the stud book.
    out().update(Win::MEIKAN);
    out().update(Win::KEIREKI);
}

bool Flow::enterRace() {
    if (!allows(phase_, Act::EnterRace)) return false;
    makeField(g_, f_, random());
    showForecast();
    // The newspaper stays on screen; the week window opens afresh after the race.
    out().close(Win::MAIN);
    return true;
}

void Flow::showForecast() {
    // The newspaper is read in silence.
    out().stopMusic();
    forecast_ = makeForecast(f_);
    phase_ = Phase::Newspaper;
    out().show(Win::NEWS);
}

bool Flow::dismissNewspaper() {
    if (!allows(phase_, Act::DismissNewspaper)) return false;
    out().close(Win::NEWS);
    startRace();
    return true;
}

void Flow::startRace() {
    out().stopMusic();
    const Cue fanfare = pekorina::startRace(g_, f_);
    if (phase_ != Phase::Demo) phase_ = Phase::RaceStart;
    out().show(Win::RACE);
    out().playCue(fanfare);
}

bool Flow::pressStart() {
    if (!allows(phase_, Act::PressStart)) return false;
    raceStart_ = raceStartOf(g_, f_, random());
    phase_ = Phase::Racing;
    out().show(Win::RACE);
    out().playCue(Cue::People1);
    return true;
}

bool Flow::tick() {
    // A tick that outlived its race (the clock's event already queued) steps nothing.
    if (!allows(phase_, Act::Tick)) return false;
    const StepResult r = stepRaceOnShow();
    for (int k = 0; k < r.cueCount; ++k) out().playCue(r.cues[static_cast<std::size_t>(k)]);
    out().show(Win::RACE);
    if (r.ended || raceOverran(raceField())) endRace();
    return true;
}

void Flow::endRace() {
    if (phase_ == Phase::Replay) {
        endReplay();
    } else if (g_.demoMode) {
        // The closing sound is waited for; the title follows.
        out().playCue(Cue::StopWait);
        resetGame();
    } else {
        showResults();
    }
}

void Flow::showResults() {
    // The stop cue also ends the crowd noise of the race.
    out().playCue(Cue::Stop);
    out().stopMusic();
    out().close(Win::RACE);
    results_ = settleResults(g_, f_);
    phase_ = Phase::Results;
    out().show(Win::KEKA);
    if (mode_ == Mode::Career) keep(KeepMoment::Raced);
}

bool Flow::dismissResults() {
    if (!allows(phase_, Act::DismissResults)) return false;
    out().close(Win::KEKA);
    endWeek();
    return true;
}

std::optional<FileResult> Flow::writeRegistration() {
    if (!allows(phase_, Act::WriteRegistration)) return std::nullopt;
    return writeRegistrationFile(g_);
}

std::optional<FileResult> Flow::keepAsDam() {
    if (!allows(phase_, Act::KeepAsDam)) return std::nullopt;
    FileResult r = writeHomeMadeDam(g_);
    if (r.ok()) keep(KeepMoment::KeptAsDam);
    return r;
}

bool Flow::finishCareer() {
    if (!allows(phase_, Act::FinishCareer)) return false;
    resetGame();
    out().close(Win::LAST);
    return true;
}

// --- Private race -----------------------------------------------------------------------------

void Flow::showRegistrationWindow() {
    registration_ = openRegistration(g_);
    phase_ = Phase::Registration;
    out().show(Win::PR);
}

bool Flow::pickEntryFile(const std::string& dir, const std::string& fileName,
                         RegisteredMouse& mouse) {
    if (!allows(phase_, Act::PickEntryFile)) return false;
    return readEntryFile(g_, f_, dir, fileName, mouse);
}

bool Flow::pickEntryMouse(const RegisteredMouse& mouse) {
    if (!allows(phase_, Act::PickEntryMouse)) return false;
    return enterMouse(g_, f_, mouse);
}

bool Flow::registerEntry(int distance) {
    if (!allows(phase_, Act::RegisterEntry)) return false;
    const bool complete = pekorina::registerEntry(g_, distance);
    out().close(Win::PR);
    if (complete)
        showForecast();
    else
        showRegistrationWindow();
    return true;
}

bool Flow::closeRegistration() {
    if (!allows(phase_, Act::CloseRegistration)) return false;
    out().close(Win::PR);
    if (cancelsPrivateRace(g_)) resetGame();
    return true;
}

// --- The stud book ----------------------------------------------------------------------------

bool Flow::showBeside(Win w) {
    if (!allows(phase_, Act::ShowBeside) || windowRow(w).role != WindowRole::Beside) return false;
    out().show(w);
    return true;
}

bool Flow::showStudBook() {
    if (!allows(phase_, Act::ShowStudBook)) return false;
    out().show(Win::MEIKAN);
    return true;
}

bool Flow::showBookPage(std::int64_t mouse) {
    if (!allows(phase_, Act::ShowBookPage)) return false;
    bookMouse_ = mouse;
    out().show(Win::KEIREKI);
    return true;
}

bool Flow::bookMouseDeleted() {
    if (!allows(phase_, Act::BookMouseDeleted)) return false;
    out().close(Win::KEIREKI);
    out().update(Win::MEIKAN);
    return true;
}

bool Flow::studBookChanged() {
    if (!allows(phase_, Act::StudBookChanged)) return false;
    out().update(Win::MEIKAN);
    out().update(Win::KEIREKI);
    return true;
}

// --- The league -------------------------------------------------------------------------------

bool Flow::showLeague() {
    if (!allows(phase_, Act::ShowLeague)) return false;
    out().show(Win::RIIGU);
    return true;
}

bool Flow::showLeague(std::int64_t league) {
    if (!allows(phase_, Act::ShowLeague)) return false;
    league_ = league;
    out().show(Win::RIIGU);
    return true;
}

// --- Windows ----------------------------------------------------------------------------------

bool Flow::windowClosed(Win w) {
    if (!allows(phase_, Act::WindowClosed)) return false;
    switch (w) {
        case Win::KEKA:
            return dismissResults();
        case Win::NEWS:
            return dismissNewspaper();
        case Win::PR:
            return closeRegistration();
        default:
            // The pedigree window is only looked at: closing it changes nothing.
            out().close(w);
            return true;
    }
}

}  // namespace pekorina
