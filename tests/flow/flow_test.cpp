// The road of the game without windows: which windows the road shows and closes, what it plays,
// and where each act leads.

#include "flow/flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/tempDir.h"
#include "support/mice.h"

namespace pekorina {
namespace {

const char* const kWindowNames[] = {"mKETO", "TT",   "fKETO", "NAME", "KETO", "MAIN",
                                    "KEKA",  "LAST", "NEWS",  "RACE", "PR",   "YOSO"};
const char* const kTrackNames[] = {"open", "normal", "gaisen", "demo", "last"};
const char* const kCueNames[] = {"people1",  "people2", "people3", "fanfale1",
                                 "fanfale2", "Stop",    "stopWait"};

// Everything the road asks, one line a request.
struct Recorder : FlowOutput {
    std::vector<std::string> log;
    void show(Win w) override { log.push_back(std::string("show ") + kWindowNames[int(w)]); }
    void close(Win w) override { log.push_back(std::string("close ") + kWindowNames[int(w)]); }
    void moveToCorner(Win w) override {
        log.push_back(std::string("corner ") + kWindowNames[int(w)]);
    }
    void modeChanged(Mode m) override { log.push_back("mode " + std::to_string(int(m))); }
    void playTrack(Track t) override { log.push_back(std::string("track ") + kTrackNames[int(t)]); }
    void stopMusic() override { log.push_back("stop music"); }
    void playCue(Cue c) override { log.push_back(std::string("cue ") + kCueNames[int(c)]); }

    // The requests since the last call, and forget them.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    bool saw(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

struct Road {
    GameState g;
    RaceField f;
    SeededRandom seeded{20261214, 1};
    Random* random = &seeded;
    Flow flow{g, f, random};
    Recorder out;

    Road() {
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
        ASSERT_EQ(flow.nameFoal("ハヤテ").verdict, NameVerdict::Accepted);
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

TEST(Flow, TheBreedingRoadToTheFirstWeek) {
    Road r;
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

    EXPECT_EQ(r.flow.nameFoal("").verdict, NameVerdict::Empty);
    EXPECT_EQ(r.flow.phase(), Phase::Naming);
    EXPECT_TRUE(r.out.take().empty());
    EXPECT_EQ(r.flow.nameFoal("ハヤテ").verdict, NameVerdict::Accepted);
    EXPECT_EQ(r.flow.phase(), Phase::Week);
    EXPECT_EQ(r.flow.mode(), Mode::Career);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"mode 2", "show MAIN", "close NAME"}));
    EXPECT_EQ(r.g.week, 0);
    EXPECT_EQ(r.flow.weekView().days, " 1月  1週です");
}

TEST(Flow, BackFromTheNamingAndTheCatalogueDrawsANewDam) {
    Road r;
    r.flow.newGame();
    r.flow.acceptDam();
    const std::string first = r.g.damCode;
    r.out.take();
    r.flow.startOver();
    EXPECT_EQ(r.flow.phase(), Phase::DamChoice);
    EXPECT_EQ(r.out.take(), (std::vector<std::string>{"close KETO", "close YOSO", "show mKETO",
                                                      "close TT"}));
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
// newest of the comparison; the road stays at the evaluation. The comparison ends with the mating
// and with the reset.
TEST(Flow, TheBreedingReportComparesTheSiresLookedAtUntilTheMating) {
    Road r;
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
    Road r;
    r.namedFoal();
    for (int w = 0; w < kCareerWeeks; ++w) {
        ASSERT_EQ(r.flow.phase(), Phase::Week) << w;
        r.flow.train(-1);  // no option chosen: strong training
    }
    EXPECT_EQ(r.g.week, kCareerWeeks);
    EXPECT_EQ(r.flow.phase(), Phase::Retirement);
    EXPECT_EQ(r.g.musicTrack, Track::Last);
    const std::vector<std::string> tail(r.out.log.end() - 5, r.out.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"close MAIN", "close RACE", "close KEKA",
                                              "track last", "show LAST"}));
    r.out.take();
    r.flow.finishCareer();
    EXPECT_EQ(r.flow.phase(), Phase::Idle);
    std::vector<std::string> finish = kResetRequests;
    finish.push_back("close LAST");
    EXPECT_EQ(r.out.take(), finish);
}

TEST(Flow, ARaceWeekFromTheNewspaperToTheNextWeek) {
    Road r;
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
    const RaceStart& start = r.flow.raceStart();
    GameState again;
    RaceField field;
    applyRaceStart(start, again, field);
    SeededRandom random(0, 0);
    ASSERT_TRUE(random.restoreState(start.randomState));
    while (!raceStep(again, field, random).ended) {
    }
    for (int s = 0; s < kRunnerCount; ++s)
        EXPECT_EQ(field.runners[s].placing, r.f.runners[s].placing) << s;
    EXPECT_EQ(field.stepCount, r.f.stepCount);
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

    Road r;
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
    Road r;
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
        Road r;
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
        EXPECT_EQ(r.out.log.front(), std::string("close ") + kWindowNames[int(c.window)]);
    }
}

TEST(Flow, EndingTheGameFromEveryPhaseIsOneReset) {
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE(stage);
        Road r;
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

}  // namespace
}  // namespace pekorina
