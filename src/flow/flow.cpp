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

void Flow::newGame() {
    g_.musicTrack = Track::Normal;
    out().playTrack(g_.musicTrack);
    setMode(Mode::CareerBeforeNaming);
    drawRandomDam();
}

void Flow::endCurrentGame() {
    resetGame();
    // It also ends a crowd cue still looping.
    out().playCue(Cue::Stop);
}

void Flow::startPrivateRace() {
    setMode(Mode::PrivateRace);
    resetGame();
    setMode(Mode::PrivateRace);
    beginPrivateRace(g_);
    out().playTrack(g_.musicTrack);
    showRegistrationWindow();
}

void Flow::startDemo() {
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
}

bool Flow::resumeCareer(const GameState& kept, const RaceField& field, Phase phase,
                        const std::string& randomState) {
    // Records the game could never have kept would take the weeks and races out of their ranges.
    if (phase_ != Phase::Idle || !careerRecordsDamage(kept, field, phase).empty() ||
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

void Flow::giveUpCareer() {
    keep(KeepMoment::GivenUp);
    if (mode_ != Mode::Idle) endCurrentGame();
}

void Flow::showPedigree() {
    pedigree_ = PedigreeShown::Mouse;
    out().show(Win::KETO);
}

void Flow::resetGame() {
    // Leaving the retirement window, by its button or the menu, ends the career for good.
    if (phase_ == Phase::Retirement) keep(KeepMoment::Finished);
    g_.musicTrack = Track::Open;
    out().playTrack(g_.musicTrack);
    resetRecords(g_);
    phase_ = Phase::Idle;
    comparison_ = {};
    for (Win w : kResetCloseOrder) out().close(w);
    setMode(Mode::Idle);
}

// --- Breeding ---------------------------------------------------------------------------------

void Flow::drawRandomDam() {
    drawRandomDamState(g_, random());
    damIsHomeMade_ = false;
    phase_ = Phase::DamChoice;
    out().show(Win::mKETO);
}

void Flow::drawAnotherDam() {
    out().close(Win::KETO);
    drawRandomDam();
}

FileResult Flow::takeHomeMadeDam() {
    return takeHomeMadeDam(g_.appDir + kHomeMadeDamFile);
}

FileResult Flow::takeHomeMadeDam(const std::string& path) {
    out().close(Win::KETO);
    FileResult r = loadHomeMadeDam(g_, path);
    if (r.ok()) {
        damIsHomeMade_ = true;
        out().show(Win::mKETO);
    }
    return r;
}

void Flow::showDamPedigree() {
    pedigree_ = PedigreeShown::Dam;
    out().show(Win::KETO);
}

void Flow::acceptDam() {
    // The dam stays in view in the corner, her choice closed, while the player picks her mate.
    out().moveToCorner(Win::mKETO);
    phase_ = Phase::SireCatalogue;
    out().show(Win::mKETO);
    out().close(Win::KETO);
    showSirePage();
}

void Flow::showSirePage() {
    phase_ = Phase::SireCatalogue;
    out().show(Win::TT);
}

void Flow::previousPage() {
    previousSirePage(g_);
    showSirePage();
}

void Flow::nextPage() {
    nextSirePage(g_);
    showSirePage();
}

void Flow::pickSire(int button) {
    if (!sireOnButton(g_.sirePage, button)) return;
    evaluateMating(button);
    out().close(Win::TT);
}

void Flow::evaluateMating(int button) {
    evaluation_ = pekorina::evaluateMating(g_, button);
    phase_ = Phase::Evaluation;
    // Every judgement starts from a fresh window, so no colour of an earlier one remains.
    out().close(Win::fKETO);
    out().show(Win::fKETO);
}

void Flow::startOver() {
    out().close(Win::KETO);
    out().close(Win::YOSO);
    // The dam window stays in the corner and takes the choice again with the new dam.
    drawRandomDam();
    out().close(Win::TT);
}

void Flow::showBreedingReport() {
    if (phase_ != Phase::Evaluation) return;
    compareSire(comparison_, g_.damCode, evaluation_.sireRow);
    out().close(Win::YOSO);
    out().show(Win::YOSO);
}

void Flow::confirmMating() {
    conceiveFoal();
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

void Flow::backToCatalogue() {
    // The report stays in the comparison for the next sire, but not on screen over the catalogue.
    out().close(Win::YOSO);
    showSirePage();
    out().close(Win::fKETO);
}

NameCheck Flow::nameFoal(const std::string& typed) {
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

void Flow::backToMating() {
    // The foal is dropped; the breeding starts again from a new dam in a fresh dam window.
    drawRandomDam();
    out().close(Win::KETO);
    out().close(Win::NAME);
}

// --- Career -----------------------------------------------------------------------------------

void Flow::showWeek() {
    weekView_ = pekorina::weekView(g_);
    phase_ = Phase::Week;
    out().show(Win::MAIN);
}

void Flow::train(int option) {
    pekorina::train(g_, option);
    endWeek();
    if (phase_ == Phase::Week) keep(KeepMoment::Trained);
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

void Flow::enterRace() {
    makeField(g_, f_, random());
    showForecast();
    // The newspaper stays on screen; the week window opens afresh after the race.
    out().close(Win::MAIN);
}

void Flow::showForecast() {
    // The newspaper is read in silence.
    out().stopMusic();
    forecast_ = makeForecast(f_);
    phase_ = Phase::Newspaper;
    out().show(Win::NEWS);
}

void Flow::dismissNewspaper() {
    out().close(Win::NEWS);
    startRace();
}

void Flow::startRace() {
    out().stopMusic();
    const Cue fanfare = pekorina::startRace(g_, f_);
    if (phase_ != Phase::Demo) phase_ = Phase::RaceStart;
    out().show(Win::RACE);
    out().playCue(fanfare);
}

void Flow::pressStart() {
    raceStart_ = raceStartOf(g_, f_, random());
    phase_ = Phase::Racing;
    out().show(Win::RACE);
    out().playCue(Cue::People1);
}

void Flow::tick() {
    // A tick that outlived its race (the clock's event already queued) steps nothing.
    if (!raceRunning()) return;
    const StepResult r = stepRaceOnShow();
    for (int k = 0; k < r.cueCount; ++k) out().playCue(r.cues[static_cast<std::size_t>(k)]);
    out().show(Win::RACE);
    if (r.ended || raceOverran(raceField())) endRace();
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

void Flow::dismissResults() {
    out().close(Win::KEKA);
    endWeek();
}

FileResult Flow::writeRegistration() {
    return writeRegistrationFile(g_);
}

FileResult Flow::keepAsDam() {
    FileResult r = writeHomeMadeDam(g_);
    if (r.ok()) keep(KeepMoment::KeptAsDam);
    return r;
}

void Flow::finishCareer() {
    resetGame();
    out().close(Win::LAST);
}

// --- Private race -----------------------------------------------------------------------------

void Flow::showRegistrationWindow() {
    registration_ = openRegistration(g_);
    phase_ = Phase::Registration;
    out().show(Win::PR);
}

bool Flow::pickEntryFile(const std::string& dir, const std::string& fileName,
                         RegisteredMouse& mouse) {
    return readEntryFile(g_, f_, dir, fileName, mouse);
}

bool Flow::pickEntryMouse(const RegisteredMouse& mouse) {
    return enterMouse(g_, f_, mouse);
}

void Flow::registerEntry(int distance) {
    const bool complete = pekorina::registerEntry(g_, distance);
    out().close(Win::PR);
    if (complete)
        showForecast();
    else
        showRegistrationWindow();
}

void Flow::closeRegistration() {
    out().close(Win::PR);
    if (cancelsPrivateRace(g_)) resetGame();
}

// --- The stud book ----------------------------------------------------------------------------

void Flow::showStudBook() {
    out().show(Win::MEIKAN);
}

void Flow::showBookPage(std::int64_t mouse) {
    bookMouse_ = mouse;
    out().show(Win::KEIREKI);
}

void Flow::bookMouseDeleted() {
    out().close(Win::KEIREKI);
    out().update(Win::MEIKAN);
}

// --- The league -------------------------------------------------------------------------------

void Flow::showLeague() {
    out().show(Win::RIIGU);
}

void Flow::showLeague(std::int64_t league) {
    league_ = league;
    out().show(Win::RIIGU);
}

// --- Windows ----------------------------------------------------------------------------------

void Flow::windowClosed(Win w) {
    switch (w) {
        case Win::KEKA:
            dismissResults();
            break;
        case Win::NEWS:
            dismissNewspaper();
            break;
        case Win::PR:
            closeRegistration();
            break;
        default:
            // The pedigree window is only looked at: closing it changes nothing.
            out().close(w);
            break;
    }
}

}  // namespace pekorina
