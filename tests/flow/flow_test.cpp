// The Flow of the game without windows: which windows it shows and closes, what it plays,
// and where each act leads.

#include "flow/flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "files/tempDir.h"
#include "support/keptRace.h"
#include "support/mice.h"

namespace pekorina {
namespace {

const char* const kTrackNames[] = {"open", "normal", "gaisen", "demo", "last"};
const char* const kCueNames[] = {"people1",  "people2", "people3", "fanfale1",
                                 "fanfale2", "Stop",    "stopWait"};

// Everything the Flow asks, one line a request.
struct Recorder : FlowOutput {
    std::vector<std::string> log;
    void show(Win w) override { log.push_back(std::string("show ") + windowRow(w).name); }
    void close(Win w) override { log.push_back(std::string("close ") + windowRow(w).name); }
    void update(Win w) override { log.push_back(std::string("update ") + windowRow(w).name); }
    void moveToCorner(Win w) override { log.push_back(std::string("corner ") + windowRow(w).name); }
    void modeChanged(Mode m) override { log.push_back("mode " + std::to_string(int(m))); }
    void playTrack(Track t) override { log.push_back(std::string("track ") + kTrackNames[int(t)]); }
    void stopMusic() override { log.push_back("stop music"); }
    void playCue(Cue c) override { log.push_back(std::string("cue ") + kCueNames[int(c)]); }
    void silenceCues() override { log.push_back("silence cues"); }

    // The requests since the last call, and forget them.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    bool saw(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

struct FlowRun {
    GameState g;
    RaceField f;
    SeededRandom seeded{20261214, 1};
    Random* random = &seeded;
    Flow flow{g, f, random};
    Recorder out;

    FlowRun() {
        flow.setOutput(&out);
        flow.resetGame();
        out.take();
    }

    // A named foal of a random dam and the first sire, at week 0.
    void namedFoal() {
        flow.newGame();
        flow.acceptDam();
        flow.pickSire(0);
        flow.confirmMating();
        ASSERT_EQ(flow.nameFoal("ハヤテ")->verdict, NameVerdict::Accepted);
    }

    // Steps the race to its end, at most `limit` ticks.
    void runRace(int limit = 5000) {
        const Phase running = flow.phase();
        for (int i = 0; i < limit && flow.phase() == running; ++i) flow.tick();
    }
};

const std::vector<std::string> kResetRequests = {
    "track open", "close fKETO", "close KEKA", "close KETO", "close LAST",
    "close MAIN", "close mKETO", "close NAME", "close NEWS", "close PR",
    "close RACE", "close TT",    "close YOSO", "mode 0"};

TEST(Flow, TheBreedingStepsToTheFirstWeek) {
    FlowRun r;
    r.flow.newGame();
    EXPECT_EQ(r.flow.phase(), Phase::DamChoice);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"track normal", "mode 1", "show mKETO"}));
    EXPECT_EQ(r.g.damCode.size(), 45u);

    r.flow.showDamPedigree();
    EXPECT_EQ(r.flow.pedigreeShown(), PedigreeShown::Dam);
    r.flow.acceptDam();
    EXPECT_EQ(r.flow.phase(), Phase::SireCatalogue);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"show KETO", "corner mKETO", "show mKETO",
                                                      "close KETO", "show TT"}));
    r.flow.nextPage();
    EXPECT_EQ(r.g.sirePage, 1);
    r.out.take();
    // The catalogue's page has six sires: a button past them picks none.
    r.flow.pickSire(6);
    EXPECT_EQ(r.flow.phase(), Phase::SireCatalogue);
    r.flow.pickSire(2);
    EXPECT_EQ(r.g.chosenSire, 8);
    EXPECT_EQ(r.flow.phase(), Phase::Evaluation);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close fKETO", "show fKETO", "close TT"}));
    EXPECT_EQ(r.flow.evaluation().sireRow, 8);

    r.flow.backToCatalogue();
    r.flow.pickSire(2);
    r.out.take();
    r.flow.confirmMating();
    EXPECT_EQ(r.flow.phase(), Phase::Naming);
    EXPECT_EQ(r.flow.pedigreeShown(), PedigreeShown::Mouse);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close YOSO", "close KETO", "close fKETO",
                                                      "close mKETO", "show KETO", "show NAME"}));

    EXPECT_EQ(r.flow.nameFoal("")->verdict, NameVerdict::Empty);
    EXPECT_EQ(r.flow.phase(), Phase::Naming);
    EXPECT_TRUE(r.out.take().empty());
    EXPECT_EQ(r.flow.nameFoal("ハヤテ")->verdict, NameVerdict::Accepted);
    EXPECT_EQ(r.flow.phase(), Phase::Week);
    EXPECT_EQ(r.flow.mode(), Mode::Career);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"mode 2", "show MAIN", "close NAME"}));
    EXPECT_EQ(r.g.week, 0);
    EXPECT_EQ(r.flow.weekView().days, " 1月  1週です");
}

TEST(Flow, BackFromTheNamingAndTheCatalogueDrawsANewDam) {
    FlowRun r;
    r.flow.newGame();
    r.flow.acceptDam();
    const std::string first = r.g.damCode;
    r.out.take();
    r.flow.startOver();
    EXPECT_EQ(r.flow.phase(), Phase::DamChoice);
    EXPECT_EQ(r.out.take(),
              (std::vector<std::string>{"close KETO", "close YOSO", "show mKETO", "close TT"}));
    EXPECT_NE(r.g.damCode, first);

    r.flow.acceptDam();
    r.flow.pickSire(0);
    r.flow.confirmMating();
    r.out.take();
    r.flow.backToMating();
    EXPECT_EQ(r.flow.phase(), Phase::DamChoice);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"show mKETO", "close KETO", "close NAME"}));
}

// The breeding report opens only from the evaluation, afresh on top, with the sire on show as the
// newest of the comparison; the Flow stays at the evaluation. The comparison ends with the mating
// and with the reset.
TEST(Flow, TheBreedingReportComparesTheSiresLookedAtUntilTheMating) {
    FlowRun r;
    r.flow.newGame();
    r.flow.showBreedingReport();
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"track normal", "mode 1", "show mKETO"}));
    r.flow.acceptDam();
    for (int button : {0, 1, 2, 3}) {
        r.flow.pickSire(button);
        r.out.take();
        r.flow.showBreedingReport();
        EXPECT_EQ(r.flow.phase(), Phase::Evaluation);
        EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close YOSO", "show YOSO"}));
        r.flow.backToCatalogue();
    }
    EXPECT_EQ(r.flow.comparison().damCode, r.g.damCode);
    EXPECT_EQ(r.flow.comparison().sires, (std::vector<int>{1, 2, 3}));

    r.flow.pickSire(1);
    r.flow.confirmMating();
    EXPECT_TRUE(r.flow.comparison().sires.empty());
    r.flow.backToMating();
    r.flow.acceptDam();
    r.flow.pickSire(4);
    r.flow.showBreedingReport();
    EXPECT_EQ(r.flow.comparison().sires, (std::vector<int>{4}));
    r.out.take();
    r.flow.resetGame();
    EXPECT_EQ(r.out.take(), kResetRequests);
    EXPECT_TRUE(r.flow.comparison().sires.empty());
}

TEST(Flow, ACareerOfTrainingRetiresAfterWeek47AndFinishesIdle) {
    FlowRun r;
    r.namedFoal();
    for (int w = 0; w < kCareerWeeks; ++w) {
        ASSERT_EQ(r.flow.phase(), Phase::Week) << w;
        r.flow.train(kNoTrainingChosen);  // counts as strong training
    }
    EXPECT_EQ(r.g.week, kCareerWeeks);
    EXPECT_EQ(r.flow.phase(), Phase::Retirement);
    EXPECT_EQ(r.g.musicTrack, Track::Last);
    // An open stud book shows the mouse that has just joined it.
    const std::vector<std::string> tail(r.out.log.end() - 7, r.out.log.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"close MAIN", "close RACE", "close KEKA", "track last",
                                        "show LAST", "update MEIKAN", "update KEIREKI"}));
    r.out.take();
    r.flow.finishCareer();
    EXPECT_EQ(r.flow.phase(), Phase::Idle);
    std::vector<std::string> finish = kResetRequests;
    finish.push_back("close LAST");
    EXPECT_EQ(r.out.take(), finish);

    // A mouse leaves the book from its page: the page goes, the list (if open) follows.
    r.flow.bookMouseDeleted();
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close KEIREKI", "update MEIKAN"}));

    // Ratings moved or mice came in: whatever shows the book is brought up to date, nothing opens.
    r.flow.studBookChanged();
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"update MEIKAN", "update KEIREKI"}));

    // A window beside the game opens by its name alone; one of the game's own does not.
    EXPECT_TRUE(r.flow.showBeside(Win::RIIGU));
    EXPECT_FALSE(r.flow.showBeside(Win::KEKA));
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"show RIIGU"}));
}

TEST(Flow, ARaceWeekFromTheNewspaperToTheNextWeek) {
    FlowRun r;
    r.namedFoal();
    r.out.take();
    r.flow.enterRace();
    EXPECT_EQ(r.flow.phase(), Phase::Newspaper);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"stop music", "show NEWS", "close MAIN"}));
    r.flow.dismissNewspaper();
    EXPECT_EQ(r.flow.phase(), Phase::RaceStart);
    EXPECT_EQ(r.out.take(),
              (std::vector<std::string>{"close NEWS", "stop music", "show RACE", "cue fanfale1"}));
    r.flow.pressStart();
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"show RACE", "cue people1"}));
    r.runRace();
    ASSERT_EQ(r.flow.phase(), Phase::Results);
    const std::vector<std::string> end(r.out.log.end() - 5, r.out.log.end());
    EXPECT_EQ(end, (std::vector<std::string>{"show RACE", "cue Stop", "stop music", "close RACE",
                                             "show KEKA"}));
    EXPECT_TRUE(r.out.saw("cue people2"));
    EXPECT_TRUE(r.out.saw("cue people3"));
    EXPECT_EQ(r.g.races, 1);
    // What START kept runs the very same race again.
    EXPECT_TRUE(test::runKeptRace(r.flow.raceStart()) == r.f);
    EXPECT_EQ(r.flow.resultRows()[0].slot, [&] {
        for (int s = 0; s < kRunnerCount; ++s)
            if (r.f.runners[s].placing == 1) return s;
        return -1;
    }());
    r.out.take();
    r.flow.dismissResults();
    EXPECT_EQ(r.flow.phase(), Phase::Week);
    EXPECT_EQ(r.g.week, 1);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close KEKA", "track normal", "show MAIN"}));
}

TEST(Flow, APrivateRaceOfSixFilesEndsIdle) {
    test::TempDir dir;
    GameState mouse =
        test::withMouse({.name = "ハヤテ", .topSpeed = 12, .stamina = 20, .acceleration = 2});
    mouse.appDir = dir.dir();
    ASSERT_TRUE(writeRegistrationFile(mouse).ok());

    FlowRun r;
    r.flow.startPrivateRace();
    EXPECT_EQ(r.flow.phase(), Phase::Registration);
    EXPECT_EQ(r.flow.mode(), Mode::PrivateRace);
    EXPECT_EQ(r.g.musicTrack, Track::Gaisen);
    EXPECT_EQ(r.flow.registrationView().caption, " 1匹目登録中");
    for (int n = 0; n < kPrivateEntries; ++n) {
        RegisteredMouse m;
        ASSERT_TRUE(r.flow.pickEntryFile(dir.dir(), "ハヤテ.prv", m));
        r.out.take();
        r.flow.registerEntry(2);
        if (n < kPrivateEntries - 1) {
            EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close PR", "show PR"}));
        }
    }
    EXPECT_EQ(r.flow.phase(), Phase::Newspaper);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close PR", "stop music", "show NEWS"}));
    r.flow.dismissNewspaper();
    EXPECT_TRUE(r.out.saw("cue fanfale2"));
    r.flow.pressStart();
    r.runRace();
    ASSERT_EQ(r.flow.phase(), Phase::Results);
    r.out.take();
    r.flow.dismissResults();
    EXPECT_EQ(r.flow.phase(), Phase::Idle);
    std::vector<std::string> end = {"close KEKA"};
    end.insert(end.end(), kResetRequests.begin(), kResetRequests.end());
    EXPECT_EQ(r.out.take(), end);
}

TEST(Flow, TheDemoRunsByItselfAndEndsAtTheTitle) {
    FlowRun r;
    r.flow.startDemo();
    EXPECT_EQ(r.flow.phase(), Phase::Demo);
    EXPECT_EQ(r.out.take(),
              (std::vector<std::string>{"mode 4", "stop music", "stop music", "show RACE",
                                        "cue fanfale1", "track demo", "cue people1"}));
    EXPECT_EQ(r.g.rank, 3);
    EXPECT_EQ(r.g.courseVariant, 1);
    r.runRace();
    EXPECT_EQ(r.flow.phase(), Phase::Idle);
    EXPECT_EQ(r.g.demoMode, 0);
    // The waited-for closing sound, then the title.
    const auto stop = std::find(r.out.log.begin(), r.out.log.end(), "cue stopWait");
    ASSERT_NE(stop, r.out.log.end());
    EXPECT_EQ(std::vector<std::string>(stop + 1, r.out.log.end()), kResetRequests);
}

// A window the player closes takes the way out its button would; the reset from anywhere is one
// transition with one title track.
TEST(Flow, ThePlayersCloseOfEachWindow) {
    struct Case {
        const char* what;
        Win window;
        Phase after;
    } cases[] = {
        {"results end the week", Win::KEKA, Phase::Week},
        {"the newspaper starts the race", Win::NEWS, Phase::RaceStart},
        {"a registration cancels the private race", Win::PR, Phase::Idle},
        {"the pedigree is only looked at", Win::KETO, Phase::Week},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowRun r;
        if (c.window == Win::PR) {
            r.flow.startPrivateRace();
        } else {
            r.namedFoal();
            if (c.window == Win::NEWS) r.flow.enterRace();
            if (c.window == Win::KEKA) {
                r.flow.enterRace();
                r.flow.dismissNewspaper();
                r.flow.pressStart();
                r.runRace();
            }
        }
        r.out.take();
        r.flow.windowClosed(c.window);
        EXPECT_EQ(r.flow.phase(), c.after);
        ASSERT_FALSE(r.out.log.empty());
        EXPECT_EQ(r.out.log.front(), std::string("close ") + windowRow(c.window).name);
    }
}

TEST(Flow, EndingTheGameFromEveryPhaseIsOneReset) {
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE(stage);
        FlowRun r;
        if (stage == 1) r.flow.newGame();
        if (stage == 2) r.namedFoal();
        if (stage == 3) {
            r.namedFoal();
            r.flow.enterRace();
            r.flow.dismissNewspaper();
            r.flow.pressStart();
            r.flow.tick();
        }
        if (stage == 4) r.flow.startPrivateRace();
        r.out.take();
        r.flow.endCurrentGame();
        std::vector<std::string> expected = kResetRequests;
        expected.push_back("cue Stop");
        EXPECT_EQ(r.out.take(), expected);
        EXPECT_EQ(r.flow.phase(), Phase::Idle);
        EXPECT_EQ(r.g.week, -1);
        EXPECT_EQ(r.g.rank, -1);
    }
}

// --- Replays and the race clock ---------------------------------------------------------------

enum class RaceKind { Career, Private, EndedByLimit };

// A race waiting for START: a career race, a private race of six copies of one file, or a career
// race in which one runner never moves, so that the limit ends it.
void raceAtStart(FlowRun& r, RaceKind kind, const test::TempDir& dir) {
    if (kind == RaceKind::Private) {
        GameState mouse =
            test::withMouse({.name = "ハヤテ", .topSpeed = 12, .stamina = 20, .acceleration = 2});
        mouse.appDir = dir.dir();
        ASSERT_TRUE(writeRegistrationFile(mouse).ok());
        r.flow.startPrivateRace();
        for (int n = 0; n < kPrivateEntries; ++n) {
            RegisteredMouse m;
            ASSERT_TRUE(r.flow.pickEntryFile(dir.dir(), "ハヤテ.prv", m));
            r.flow.registerEntry(0);
        }
    } else {
        r.namedFoal();
        r.flow.enterRace();
    }
    r.flow.dismissNewspaper();
    ASSERT_EQ(r.flow.phase(), Phase::RaceStart);
    if (kind == RaceKind::EndedByLimit) r.f.runners[2].topSpeed = 0;
}

// The last crowd cue of a log, the one left sounding.
std::string lastCrowdCue(const std::vector<std::string>& log) {
    std::string crowd;
    for (const std::string& line : log)
        if (line.rfind("cue people", 0) == 0) crowd = line;
    return crowd;
}

std::string kindName(RaceKind kind) {
    const char* const names[] = {"Career", "Private", "EndedByLimit"};
    return names[int(kind)];
}

void PrintTo(RaceKind kind, std::ostream* os) {
    *os << kindName(kind);
}

class Replay : public testing::TestWithParam<RaceKind> {};

// The replay runs on its own records: every frame and the places as the race went, and the game
// (records, field, generator, results, music) is left exactly as the results had it.
TEST_P(Replay, RunsTheRaceAgainFrameForFrameAndLeavesTheGameAsItWas) {
    FlowRun r;
    test::TempDir dir;
    raceAtStart(r, GetParam(), dir);
    r.flow.pressStart();
    std::vector<RaceField> frames;
    while (r.flow.phase() == Phase::Racing) {
        r.flow.tick();
        if (r.flow.phase() == Phase::Racing) frames.push_back(r.f);
    }
    ASSERT_EQ(r.flow.phase(), Phase::Results);
    EXPECT_EQ(r.f.endedByLimit, GetParam() == RaceKind::EndedByLimit);
    const GameState g = r.g;
    const RaceField field = r.f;
    const ResultRows rows = r.flow.resultRows();
    const std::string generator = r.seeded.state();
    r.out.take();

    ASSERT_TRUE(r.flow.replayLastRace());
    EXPECT_EQ(r.flow.phase(), Phase::Replay);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close KEKA", "show RACE", "cue people1"}));
    for (std::size_t k = 0; k < frames.size(); ++k) {
        r.flow.tick();
        ASSERT_EQ(r.flow.phase(), Phase::Replay) << "ended early, step " << k + 1;
        ASSERT_TRUE(r.flow.raceField() == frames[k]) << "step " << k + 1;
        EXPECT_TRUE(r.f == field) << "the game's field is not the replay's";
    }
    r.flow.tick();
    EXPECT_EQ(r.flow.phase(), Phase::Results);
    const std::vector<std::string> log = r.out.take();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"show RACE", "silence cues", "close RACE", "show KEKA"}));
    for (auto line = log.begin(); line != log.end() - 3; ++line)
        EXPECT_TRUE(*line == "show RACE" || *line == "cue people2" || *line == "cue people3")
            << *line << ": the replay asks nothing of the game";
    EXPECT_TRUE(r.g == g);
    EXPECT_TRUE(r.f == field);
    EXPECT_TRUE(r.flow.resultRows() == rows);
    EXPECT_EQ(r.seeded.state(), generator);

    // The results go on as if nothing had happened.
    r.flow.dismissResults();
    EXPECT_EQ(r.flow.phase(), GetParam() == RaceKind::Private ? Phase::Idle : Phase::Week);
}

INSTANTIATE_TEST_SUITE_P(Races, Replay,
                         testing::Values(RaceKind::Career, RaceKind::Private,
                                         RaceKind::EndedByLimit),
                         [](const auto& info) { return kindName(info.param); });

// A race kept in its text form replays from wherever it is asked to and goes back there; a kept
// generator state that cannot be restored refuses, and so do the demo and a race not yet run.
TEST(Replay, AKeptRaceGoesBackToWhereItWasAskedFrom) {
    FlowRun r;
    test::TempDir dir;
    raceAtStart(r, RaceKind::Career, dir);
    EXPECT_FALSE(r.flow.replayLastRace()) << "before START";
    r.flow.pressStart();
    r.runRace();
    RaceStart kept;
    std::string error;
    ASSERT_TRUE(decodeRaceStart(encodeRaceStart(r.flow.raceStart()), kept, error)) << error;
    const RaceField finished = r.f;
    r.flow.dismissResults();
    ASSERT_EQ(r.flow.phase(), Phase::Week);
    r.out.take();

    RaceStart broken = kept;
    broken.randomState = "replay 3";
    EXPECT_FALSE(r.flow.replayRace(broken, {Phase::Week, Win::MAIN}));
    EXPECT_EQ(r.flow.phase(), Phase::Week);
    EXPECT_TRUE(r.out.take().empty());

    ASSERT_TRUE(r.flow.replayRace(kept, {Phase::Week, Win::MAIN}));
    EXPECT_EQ(r.out.log.front(), "close MAIN");
    RaceField last;
    while (r.flow.phase() == Phase::Replay) {
        last = r.flow.raceField();
        r.flow.tick();
    }
    for (int s = 0; s < kRunnerCount; ++s)
        EXPECT_EQ(last.runners[s].placing, finished.runners[s].placing) << "slot " << s;
    EXPECT_EQ(r.flow.phase(), Phase::Week);
    EXPECT_EQ(r.out.log.back(), "show MAIN");

    r.flow.resetGame();
    r.flow.startDemo();
    r.flow.tick();
    EXPECT_FALSE(r.flow.replayLastRace()) << "the demo";
    EXPECT_EQ(r.flow.phase(), Phase::Demo);
}

// A kept career taken up goes on in the game's folders, whatever folder its records name: its
// files land where the game keeps them.
TEST(Flow, AResumedCareerWritesItsFilesIntoTheGamesFolder) {
    test::TempDir game, elsewhere;
    FlowRun r;
    r.g.appDir = game.dir();
    GameState kept = test::withMouse({.name = "ハヤテ", .topSpeed = 12, .stamina = 20});
    kept.appDir = elsewhere.dir();
    kept.pedigreeCode = "001" + std::string(42, '0');
    kept.damCode = kept.pedigreeCode;
    kept.week = 48;
    ASSERT_TRUE(r.flow.resumeCareer(kept, r.f, Phase::Retirement, r.seeded.state()));
    ASSERT_EQ(r.flow.phase(), Phase::Retirement);
    const std::optional<FileResult> registration = r.flow.writeRegistration();
    ASSERT_TRUE(registration);
    EXPECT_TRUE(registration->ok()) << registration->message;
    const std::optional<FileResult> dam = r.flow.keepAsDam();
    ASSERT_TRUE(dam);
    EXPECT_TRUE(dam->ok()) << dam->message;
    EXPECT_EQ(game.listing(), (std::set<std::string>{"MData.dat", "ハヤテ.prv"}));
    EXPECT_TRUE(elsewhere.listing().empty());
}

// What the keeper is told, one line a moment.
struct KeptMoments : CareerKeeper {
    std::vector<KeepMoment> moments;
    void keep(const Flow&, KeepMoment m) override { moments.push_back(m); }
};

// A private race is no race of the career: its results keep nothing, while a career race's do.
TEST(Flow, APrivateRacesResultsLeaveTheKeptCareerAlone) {
    for (const RaceKind kind : {RaceKind::Private, RaceKind::Career}) {
        SCOPED_TRACE(kindName(kind));
        test::TempDir dir;
        FlowRun r;
        KeptMoments keeper;
        r.flow.setKeeper(&keeper);
        raceAtStart(r, kind, dir);
        keeper.moments.clear();
        r.flow.pressStart();
        r.runRace();
        ASSERT_EQ(r.flow.phase(), Phase::Results);
        r.flow.replayLastRace();
        r.runRace();
        r.flow.dismissResults();
        if (kind == RaceKind::Private) {
            EXPECT_TRUE(keeper.moments.empty());
        } else {
            EXPECT_EQ(keeper.moments, std::vector<KeepMoment>{KeepMoment::Raced});
        }
    }
}

// The clock's tick queued before the race ended arrives after it: nothing steps, nothing shows,
// whatever race it was (a career's, a replay back at the results, the demo back at the title).
TEST(Flow, AClockTickAfterTheRaceEndedChangesNothing) {
    enum class Ended { Career, Replay, Demo };
    for (const Ended e : {Ended::Career, Ended::Replay, Ended::Demo}) {
        SCOPED_TRACE(static_cast<int>(e));
        test::TempDir dir;
        FlowRun r;
        if (e == Ended::Demo) {
            r.flow.startDemo();
        } else {
            raceAtStart(r, RaceKind::Career, dir);
            r.flow.pressStart();
            if (e == Ended::Replay) {
                r.runRace();
                r.flow.replayLastRace();
            }
        }
        r.runRace();
        ASSERT_FALSE(r.flow.raceRunning());
        const Phase phase = r.flow.phase();
        const GameState g = r.g;
        const RaceField f = r.f;
        const std::string generator = r.seeded.state();
        r.out.take();
        r.flow.tick();
        EXPECT_EQ(r.flow.phase(), phase);
        EXPECT_TRUE(r.g == g);
        EXPECT_TRUE(r.f == f);
        EXPECT_EQ(r.seeded.state(), generator);
        EXPECT_TRUE(r.out.log.empty());
    }
}

// A stud-book race runs on the records it was kept with, not the game's: the demo's race (course
// variant 1, its own finish post) replayed at the title, where the game's records are reset,
// goes frame for frame as the race core runs the kept start.
TEST(Replay, AStudBookRaceRunsOnItsKeptRecords) {
    FlowRun r;
    r.flow.startDemo();
    RaceStart kept;
    std::string error;
    ASSERT_TRUE(decodeRaceStart(encodeRaceStart(r.flow.raceStart()), kept, error)) << error;
    r.runRace();
    ASSERT_EQ(r.flow.phase(), Phase::Idle);
    // The game's records hold another course, as a career's would.
    r.g.courseVariant = 0;

    std::vector<RaceField> frames;
    {
        GameState g;
        RaceField f;
        applyRaceStart(kept, g, f);
        ASSERT_EQ(g.courseVariant, 1);
        SeededRandom random(0, 0);
        ASSERT_TRUE(random.restoreState(kept.randomState));
        while (!raceStep(g, f, random).ended) frames.push_back(f);
    }
    ASSERT_TRUE(r.flow.replayBookRace(kept));
    for (std::size_t k = 0; k < frames.size(); ++k) {
        r.flow.tick();
        ASSERT_EQ(r.flow.phase(), Phase::Replay) << "ended early, step " << k + 1;
        ASSERT_TRUE(r.flow.raceField() == frames[k]) << "step " << k + 1;
        ASSERT_EQ(r.flow.raceState().courseVariant, 1);
    }
    r.flow.tick();
    EXPECT_EQ(r.flow.phase(), Phase::Idle);
}

// A step in which the camera starts two crowd cues (the second replaces the first): a skip over
// it leaves the second sounding, as the clock would have.
TEST(SkipToFinish, TheLastCueOfAStepWithTwoSounds) {
    test::TempDir dir;
    // The step in which the camera turns to the final straight (stage 5), from a plain run.
    int turn = 0;
    {
        FlowRun r;
        raceAtStart(r, RaceKind::Career, dir);
        r.flow.pressStart();
        while (r.f.cameraStage < 5 && r.flow.phase() == Phase::Racing) {
            r.flow.tick();
            ++turn;
        }
        ASSERT_EQ(r.f.cameraStage, 5);
    }
    FlowRun ticked, skipped;
    for (FlowRun* r : {&ticked, &skipped}) {
        raceAtStart(*r, RaceKind::Career, dir);
        r->flow.pressStart();
        for (int k = 1; k < turn; ++k) r->flow.tick();
        ASSERT_EQ(r->f.cameraStage, 4);
        // One stage back: the next step fires both camera rules, each with its cue.
        r->f.cameraStage = 3;
        r->out.take();
    }
    ticked.flow.tick();
    ASSERT_EQ(ticked.out.take(),
              (std::vector<std::string>{"cue people2", "cue people3", "show RACE"}));
    ticked.runRace();
    skipped.flow.skipToFinish();
    EXPECT_EQ(skipped.out.take(), (std::vector<std::string>{"cue people3", "show RACE"}));
    skipped.flow.tick();
    EXPECT_TRUE(skipped.f == ticked.f);
}

// Skipping runs the very steps the clock would have run: the race ends the same, field and
// records, whenever the skip comes, and the crowd cue left sounding is the one the race would
// have left.
TEST(SkipToFinish, TheRaceEndsAsTheClockWouldHaveEndedIt) {
    struct Case {
        const char* what;
        RaceKind kind;
        int ticksBefore;  // -1: once only the stuck runner is out
        bool inReplay;
    } cases[] = {
        {"at START", RaceKind::Career, 0, false},
        {"mid-race", RaceKind::Career, 120, false},
        {"while waiting on a runner that cannot finish", RaceKind::EndedByLimit, -1, false},
        {"in a replay", RaceKind::Private, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        FlowRun ticked, skipped;
        for (FlowRun* r : {&ticked, &skipped}) {
            raceAtStart(*r, c.kind, dir);
            r->flow.pressStart();
            if (c.inReplay) {
                r->runRace();
                r->flow.replayLastRace();
            }
        }
        const Phase running = skipped.flow.phase();
        std::vector<RaceField> frames;
        while (ticked.flow.phase() == running) {
            frames.push_back(ticked.flow.raceField());
            ticked.flow.tick();
        }

        for (int k = 0;
             c.ticksBefore < 0 ? !skipped.flow.waitingOnStuckRunners() : k < c.ticksBefore; ++k)
            skipped.flow.tick();
        skipped.flow.skipToFinish();
        EXPECT_EQ(skipped.flow.phase(), running) << "the last frame shows before the end";
        EXPECT_TRUE(skipped.flow.raceField() == frames.back()) << "the frame the race ends on";
        EXPECT_EQ(skipped.out.log.back(), "show RACE");
        skipped.flow.tick();
        EXPECT_NE(skipped.flow.phase(), running) << "the next tick ends the race";

        EXPECT_TRUE(skipped.f == ticked.f);
        EXPECT_TRUE(skipped.g == ticked.g);
        EXPECT_EQ(skipped.seeded.state(), ticked.seeded.state());
        EXPECT_EQ(lastCrowdCue(skipped.out.log), lastCrowdCue(ticked.out.log));
        EXPECT_EQ(skipped.out.log.back(), ticked.out.log.back());
    }
}

TEST(SkipToFinish, OnlyARunningRaceSkips) {
    FlowRun r;
    test::TempDir dir;
    raceAtStart(r, RaceKind::Career, dir);
    const RaceField atStart = r.f;
    r.out.take();
    r.flow.skipToFinish();
    EXPECT_TRUE(r.f == atStart);
    EXPECT_TRUE(r.out.log.empty());
    EXPECT_FALSE(r.flow.waitingOnStuckRunners()) << "nothing runs yet";
}

// --- Acts out of their phase ------------------------------------------------------------------

struct CountingKeeper : CareerKeeper {
    int kept = 0;
    void keep(const Flow&, KeepMoment) override { ++kept; }
};

// Brings the Flow to the phase by the player's own acts.
void reach(FlowRun& r, Phase phase) {
    auto raceWeek = [&r] {
        r.namedFoal();
        while (!r.flow.weekView().raceHeld) r.flow.train(1);
    };
    switch (phase) {
        case Phase::Idle:
            break;
        case Phase::DamChoice:
            r.flow.newGame();
            break;
        case Phase::SireCatalogue:
            r.flow.newGame();
            r.flow.acceptDam();
            break;
        case Phase::Evaluation:
            reach(r, Phase::SireCatalogue);
            r.flow.pickSire(0);
            break;
        case Phase::Naming:
            reach(r, Phase::Evaluation);
            r.flow.confirmMating();
            break;
        case Phase::Week:
            r.namedFoal();
            break;
        case Phase::Newspaper:
            raceWeek();
            r.flow.enterRace();
            break;
        case Phase::RaceStart:
            reach(r, Phase::Newspaper);
            r.flow.dismissNewspaper();
            break;
        case Phase::Racing:
            reach(r, Phase::RaceStart);
            r.flow.pressStart();
            break;
        case Phase::Results:
            reach(r, Phase::Racing);
            r.runRace();
            break;
        case Phase::Retirement:
            r.namedFoal();
            while (r.flow.phase() == Phase::Week) r.flow.train(1);
            break;
        case Phase::Registration:
            r.flow.startPrivateRace();
            break;
        case Phase::Demo:
            r.flow.startDemo();
            break;
        case Phase::Replay:
            reach(r, Phase::Results);
            r.flow.replayLastRace();
            break;
    }
}

const char* const kPhaseNames[] = {
    "Idle",      "DamChoice", "SireCatalogue", "Evaluation", "Naming",       "Week", "Newspaper",
    "RaceStart", "Racing",    "Results",       "Retirement", "Registration", "Demo", "Replay"};
static_assert(std::size(kPhaseNames) == kPhaseCount);

// What an act is given: what it would take to do something, had the phase taken it.
struct ActInputs {
    std::string missingDir;
    GameState keptRecords;
    RaceField keptField;
    std::string keptRandom;
    RaceStart keptRace;
};

struct ActRow {
    Act act;
    const char* name;
    bool (*make)(Flow&, const ActInputs&);  // true when the act was made
};

// clang-format off
const ActRow kActRows[] = {
    {Act::NewGame, "newGame", [](Flow& f, const ActInputs&) { return f.newGame(); }},
    {Act::EndCurrentGame, "endCurrentGame", [](Flow& f, const ActInputs&) { return f.endCurrentGame(); }},
    {Act::StartPrivateRace, "startPrivateRace", [](Flow& f, const ActInputs&) { return f.startPrivateRace(); }},
    {Act::StartDemo, "startDemo", [](Flow& f, const ActInputs&) { return f.startDemo(); }},
    {Act::ShowPedigree, "showPedigree", [](Flow& f, const ActInputs&) { return f.showPedigree(); }},
    {Act::ResetGame, "resetGame", [](Flow& f, const ActInputs&) { return f.resetGame(); }},
    {Act::ResumeCareer, "resumeCareer", [](Flow& f, const ActInputs& in) {
         return f.resumeCareer(in.keptRecords, in.keptField, Phase::Week, in.keptRandom); }},
    {Act::GiveUpCareer, "giveUpCareer", [](Flow& f, const ActInputs&) { return f.giveUpCareer(); }},
    {Act::DrawAnotherDam, "drawAnotherDam", [](Flow& f, const ActInputs&) { return f.drawAnotherDam(); }},
    {Act::TakeHomeMadeDam, "takeHomeMadeDam", [](Flow& f, const ActInputs& in) {
         return f.takeHomeMadeDam(in.missingDir + "MData.dat").has_value(); }},
    {Act::ShowDamPedigree, "showDamPedigree", [](Flow& f, const ActInputs&) { return f.showDamPedigree(); }},
    {Act::AcceptDam, "acceptDam", [](Flow& f, const ActInputs&) { return f.acceptDam(); }},
    {Act::PreviousPage, "previousPage", [](Flow& f, const ActInputs&) { return f.previousPage(); }},
    {Act::NextPage, "nextPage", [](Flow& f, const ActInputs&) { return f.nextPage(); }},
    {Act::PickSire, "pickSire", [](Flow& f, const ActInputs&) { return f.pickSire(0); }},
    {Act::StartOver, "startOver", [](Flow& f, const ActInputs&) { return f.startOver(); }},
    {Act::ConfirmMating, "confirmMating", [](Flow& f, const ActInputs&) { return f.confirmMating(); }},
    {Act::BackToCatalogue, "backToCatalogue", [](Flow& f, const ActInputs&) { return f.backToCatalogue(); }},
    {Act::ShowBreedingReport, "showBreedingReport", [](Flow& f, const ActInputs&) { return f.showBreedingReport(); }},
    {Act::NameFoal, "nameFoal", [](Flow& f, const ActInputs&) { return f.nameFoal("ハヤテ").has_value(); }},
    {Act::BackToMating, "backToMating", [](Flow& f, const ActInputs&) { return f.backToMating(); }},
    {Act::Train, "train", [](Flow& f, const ActInputs&) { return f.train(1); }},
    {Act::EnterRace, "enterRace", [](Flow& f, const ActInputs&) { return f.enterRace(); }},
    {Act::DismissNewspaper, "dismissNewspaper", [](Flow& f, const ActInputs&) { return f.dismissNewspaper(); }},
    {Act::PressStart, "pressStart", [](Flow& f, const ActInputs&) { return f.pressStart(); }},
    {Act::Tick, "tick", [](Flow& f, const ActInputs&) { return f.tick(); }},
    {Act::SkipToFinish, "skipToFinish", [](Flow& f, const ActInputs&) { return f.skipToFinish(); }},
    {Act::DismissResults, "dismissResults", [](Flow& f, const ActInputs&) { return f.dismissResults(); }},
    {Act::ReplayLastRace, "replayLastRace", [](Flow& f, const ActInputs&) { return f.replayLastRace(); }},
    {Act::WriteRegistration, "writeRegistration", [](Flow& f, const ActInputs&) { return f.writeRegistration().has_value(); }},
    {Act::KeepAsDam, "keepAsDam", [](Flow& f, const ActInputs&) { return f.keepAsDam().has_value(); }},
    {Act::FinishCareer, "finishCareer", [](Flow& f, const ActInputs&) { return f.finishCareer(); }},
    {Act::PickEntryFile, "pickEntryFile", [](Flow& f, const ActInputs& in) {
         RegisteredMouse m;
         return f.pickEntryFile(in.missingDir, "ハヤテ.prv", m); }},
    {Act::PickEntryMouse, "pickEntryMouse", [](Flow& f, const ActInputs&) {
         RegisteredMouse m;
         m.name = "ハヤテ";
         return f.pickEntryMouse(m); }},
    {Act::RegisterEntry, "registerEntry", [](Flow& f, const ActInputs&) { return f.registerEntry(0); }},
    {Act::CloseRegistration, "closeRegistration", [](Flow& f, const ActInputs&) { return f.closeRegistration(); }},
    {Act::ShowStudBook, "showStudBook", [](Flow& f, const ActInputs&) { return f.showStudBook(); }},
    {Act::ShowBookPage, "showBookPage", [](Flow& f, const ActInputs&) { return f.showBookPage(1); }},
    {Act::BookMouseDeleted, "bookMouseDeleted", [](Flow& f, const ActInputs&) { return f.bookMouseDeleted(); }},
    {Act::StudBookChanged, "studBookChanged", [](Flow& f, const ActInputs&) { return f.studBookChanged(); }},
    {Act::ReplayBookRace, "replayBookRace", [](Flow& f, const ActInputs& in) { return f.replayBookRace(in.keptRace); }},
    {Act::ShowLeague, "showLeague", [](Flow& f, const ActInputs&) { return f.showLeague(); }},
    {Act::ShowBeside, "showBeside", [](Flow& f, const ActInputs&) { return f.showBeside(Win::MEIKAN); }},
    {Act::WindowClosed, "windowClosed", [](Flow& f, const ActInputs&) { return f.windowClosed(Win::KEKA); }},
};
// clang-format on
static_assert(std::size(kActRows) == kActCount, "a row for every act");

// Every act the game never offers in a phase (a late click, a queued tick, a script out of
// order) is refused there: it says so and leaves the records, the generator, the phase, the
// windows, the sound and the kept career as they were. Each pair starts from its own Flow.
TEST(FlowActs, AnActThePhaseDoesNotTakeChangesNothing) {
    test::TempDir dir;
    ActInputs in;
    in.missingDir = dir.dir() + "missing/";
    {
        FlowRun kept;
        kept.namedFoal();
        in.keptRecords = kept.g;
        in.keptField = kept.f;
        in.keptRandom = kept.seeded.state();
        FlowRun demo;
        demo.flow.startDemo();
        in.keptRace = demo.flow.raceStart();
    }
    for (int a = 0; a < kActCount; ++a) {
        const ActRow& row = kActRows[a];
        ASSERT_EQ(row.act, static_cast<Act>(a)) << row.name << " out of place";
        for (int p = 0; p < kPhaseCount; ++p) {
            const Phase phase = static_cast<Phase>(p);
            if (allows(phase, row.act)) continue;
            SCOPED_TRACE(std::string(row.name) + " in " + kPhaseNames[p]);
            FlowRun r;
            CountingKeeper keeper;
            reach(r, phase);
            ASSERT_EQ(r.flow.phase(), phase);
            r.flow.setKeeper(&keeper);
            r.out.take();
            const GameState g = r.g;
            const RaceField f = r.f;
            const std::string generator = r.seeded.state();
            const Mode mode = r.flow.mode();

            EXPECT_FALSE(row.make(r.flow, in));
            EXPECT_EQ(r.flow.phase(), phase);
            EXPECT_EQ(r.flow.mode(), mode);
            EXPECT_TRUE(r.g == g);
            EXPECT_TRUE(r.f == f);
            EXPECT_EQ(r.seeded.state(), generator);
            EXPECT_EQ(r.out.take(), std::vector<std::string>{});
            EXPECT_EQ(keeper.kept, 0);
        }
    }
}

}  // namespace
}  // namespace pekorina
