// pekorina-sim career: a script of the player's acts plays the game's road without windows and
// tells what a player at the windows would have seen happen.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "files/tempDir.h"
#include "flow/flow.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

// Draws from a seeded generator and keeps every number, so the tool can be handed the same stream.
struct Recording final : Random {
    SeededRandom source{20261215, 0};
    std::vector<double> drawn;
    double next() override { return drawn.emplace_back(source.next()); }
};

std::string num(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string numbersText(const std::vector<double>& numbers) {
    std::string s;
    for (double v : numbers) s += num(v) + "\n";
    return s;
}

// A career played here on the game's road, act by act, with what the tool should print for each.
struct Career {
    std::vector<std::string> script;   // one act a line
    std::vector<std::string> printed;  // the lines each act prints
    std::vector<double> numbers;       // every number the career drew, in order
    std::size_t damDrawNumbers = 0;    // what the first dam took
    int firstRaceAct = -1;
    std::string firstRaceSetup;  // a trace set-up of the first race as it started
    std::vector<double> firstRaceNumbers;
    int restWeekAct = -1;  // the first week without a race
    int races = 0;

    std::string output(std::size_t acts) const {
        std::string s;
        for (std::size_t i = 0; i < acts; ++i) s += printed[i];
        return s;
    }
    std::string scriptText(std::size_t acts) const {
        std::string s = "# a whole career\n\n";
        for (std::size_t i = 0; i < acts; ++i) s += script[i] + "\n";
        return s;
    }
};

std::string setupOf(const GameState& g, const RaceField& f) {
    std::string s = "distance " + std::to_string(g.raceDistance) + "\nvariant " +
                    std::to_string(g.courseVariant) + "\ndemo 0\n";
    for (int i = 0; i < kRunnerCount; ++i) {
        const Runner& r = f.runners[i];
        s += "runner " + std::to_string(i) + " " + num(r.topSpeed) + " " + num(r.stamina) + " " +
             num(r.acceleration) + " " + num(r.spurt) + "\nframe " + std::to_string(i) + " " +
             std::to_string(r.frame) + "\n";
    }
    return s;
}

std::string weekLine(const GameState& g, int week, const std::string& act) {
    return "week " + std::to_string(week) + " " + act + " condition " +
           std::to_string(g.condition) + " trend " + std::to_string(g.conditionTrend) + " rank " +
           std::to_string(g.rank) + " races " + num(g.races) + " wins " + std::to_string(g.wins) +
           " topSpeed " + num(g.topSpeed) + " stamina " + num(g.stamina) + " acceleration " +
           num(g.acceleration) + " spurt " + num(g.spurt) + "\n";
}

// Three dams drawn, a sire from the last page of the catalogue, then two race weeks of three
// raced and the rest trained in turn through the four options.
Career playCareer() {
    Career c;
    GameState g;
    RaceField f;
    Recording rec;
    Random* random = &rec;
    Flow flow(g, f, random);
    flow.resetGame();
    const auto act = [&](const std::string& line, std::string printed = {}) {
        c.script.push_back(line);
        c.printed.push_back(std::move(printed));
    };

    flow.newGame();
    c.damDrawNumbers = rec.drawn.size();
    act("dam random");
    for (int i = 0; i < 2; ++i) {
        flow.drawAnotherDam();
        act("dam random");
    }
    const int row = 32;
    flow.acceptDam();
    while (g.sirePage != row / 6) flow.nextPage();
    flow.pickSire(row % 6);
    flow.confirmMating();
    act("sire 32", "dam " + g.damCode + "\nfoal " + g.pedigreeCode + " " + num(g.topSpeed) + " " +
                       num(g.stamina) + " " + num(g.acceleration) + " " + num(g.spurt) + "\n");
    EXPECT_EQ(flow.nameFoal("ハヤテ")->verdict, NameVerdict::Accepted);
    act("name ハヤテ");

    int raceWeeks = 0;
    for (int week = 0; week < 48; ++week) {
        EXPECT_EQ(flow.phase(), Phase::Week);
        std::string printed;
        if (flow.weekView().raceHeld && raceWeeks++ % 3 != 2) {
            const int distance = g.raceDistance;
            flow.enterRace();
            flow.dismissNewspaper();
            const bool first = c.firstRaceAct < 0;
            const std::size_t from = rec.drawn.size();
            if (first) {
                c.firstRaceAct = static_cast<int>(c.script.size());
                c.firstRaceSetup = setupOf(g, f);
            }
            flow.pressStart();
            while (flow.phase() == Phase::Racing) flow.tick();
            if (first) c.firstRaceNumbers.assign(rec.drawn.begin() + from, rec.drawn.end());
            printed = "race " + std::to_string(week) + " distance " + std::to_string(distance) +
                      " slot " + std::to_string(g.playerSlot) + " result";
            for (const Runner& r : f.runners) printed += " " + std::to_string(r.placing);
            printed += " steps " + std::to_string(f.stepCount) + "\n" + weekLine(g, week, "race");
            flow.dismissResults();
            ++c.races;
            act("race", printed);
        } else {
            if (!flow.weekView().raceHeld && c.restWeekAct < 0)
                c.restWeekAct = static_cast<int>(c.script.size());
            flow.train(week % 4);
            act("train " + std::to_string(week % 4),
                weekLine(g, week, "train " + std::to_string(week % 4)));
        }
    }
    EXPECT_EQ(flow.phase(), Phase::Retirement);
    c.printed.back() += "retire races " + num(g.races) + " wins " + std::to_string(g.wins) +
                        " rank " + std::to_string(g.rank) + "\n";
    c.numbers = rec.drawn;
    return c;
}

class CareerTool : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { career_ = new Career(playCareer()); }
    static void TearDownTestSuite() {
        delete career_;
        career_ = nullptr;
    }

    static const Career& career() { return *career_; }

    test::TempDir dir;

    // Runs the tool on a script and a stream; `err` gets its standard error.
    test::SimRun run(const std::string& script, const std::vector<double>& numbers,
                     std::string& err) {
        dir.put("script", script);
        dir.put("randoms", numbersText(numbers));
        const test::SimRun r = test::runSim(
            "career '" + dir.file("script") + "' '" + dir.file("randoms") + "'", dir.file("err"));
        err = dir.get("err");
        return r;
    }

  private:
    static Career* career_;
};

Career* CareerTool::career_ = nullptr;

TEST_F(CareerTool, AWholeCareerPrintsWhatTheGamesRoadPlayed) {
    const Career& c = career();
    // Both kinds of week, so a slip in either shows.
    ASSERT_GE(c.races, 2);
    ASSERT_GE(c.restWeekAct, 0);
    std::string err;
    const test::SimRun r = run(c.scriptText(c.script.size()), c.numbers, err);
    EXPECT_EQ(r.status, 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(r.out, c.output(c.script.size()));
}

TEST_F(CareerTool, ARaceEndsAsTraceEndsTheSameRace) {
    const Career& c = career();
    ASSERT_GE(c.firstRaceAct, 0);
    std::string err;
    const std::size_t acts = static_cast<std::size_t>(c.firstRaceAct) + 1;
    const test::SimRun played = run(c.scriptText(acts), c.numbers, err);
    ASSERT_EQ(played.status, 0) << err;

    dir.put("setup", c.firstRaceSetup);
    dir.put("race.randoms", numbersText(c.firstRaceNumbers));
    const test::SimRun traced =
        test::runSim("trace '" + dir.file("setup") + "' '" + dir.file("race.randoms") + "'");
    ASSERT_EQ(traced.status, 0);
    const std::string result = traced.out.substr(traced.out.rfind("result "));
    const std::string raceLine = c.printed[acts - 1];
    EXPECT_EQ(raceLine.substr(raceLine.find("result "), result.size()), result) << raceLine;
}

// The dam file may have any name, as a copy kept beside others would.
TEST_F(CareerTool, TheFoalOfAHomeMadeDamIsTheFoalBreedConceives) {
    const Career& c = career();
    const std::string code = "001002003004005006007008009010011012013014015";
    std::filesystem::create_directory(dir.file("home"));
    dir.put("home/dam of ハヤテ.txt", code + "\r\n");
    std::string err;
    const test::SimRun r =
        run("dam random\ndam home " + dir.file("home/dam of ハヤテ.txt") + "\nsire 8\n", c.numbers,
            err);
    ASSERT_EQ(r.status, 0) << err;
    ASSERT_EQ(r.out.rfind("dam " + code + "\nfoal ", 0), 0u) << r.out;

    // breed draws no dam for a dam file: its stream starts where the first dam's draws ended.
    dir.put("after.randoms", numbersText({c.numbers.begin() + static_cast<long>(c.damDrawNumbers),
                                          c.numbers.end()}));
    const test::SimRun bred =
        test::runSim("breed --sire 8 --dam '" + dir.file("home/dam of ハヤテ.txt") + "' '" +
                     dir.file("after.randoms") + "'");
    ASSERT_EQ(bred.status, 0);
    std::string foal = "foal";
    for (const char* key : {"pedigree ", "topSpeed ", "stamina ", "acceleration ", "spurt "}) {
        const std::size_t at = bred.out.find(key) + std::string(key).size();
        foal += " " + bred.out.substr(at, bred.out.find('\n', at) - at);
    }
    EXPECT_EQ(r.out.substr(r.out.find("foal ")), foal + "\n");
}

TEST_F(CareerTool, RefusesWhatThePlayerCouldNotDoAndKeepsWhatWasPlayed) {
    const Career& c = career();
    std::filesystem::create_directory(dir.file("broken"));
    dir.put("broken/MData.dat", "not a pedigree\r\n");
    const std::size_t all = c.script.size();
    const std::size_t weeksFrom = 5;  // three dams, the sire, the name
    // The script's header takes two lines: the sire is on line 6, the name on line 7.
    const std::string sired = c.scriptText(weeksFrom - 1), bred = c.scriptText(weeksFrom);
    const std::string rest = c.scriptText(static_cast<std::size_t>(c.restWeekAct));
    struct Case {
        const char* what;
        std::string script;
        std::string said;  // part of the one line on standard error
        std::string out;   // what was printed before the refusal
    };
    const std::vector<Case> cases = {
        {"a sire before any dam", "sire 3\n", "line 1: sire out of order", ""},
        {"a home-made dam first", "dam home MData.dat\n", "line 1: dam home out of order", ""},
        {"a name before the sire", "dam random\nname ハヤテ\n", "line 2: name out of order", ""},
        {"a dam after the sire", sired + "dam random\n", "line 7: dam random out of order",
         c.output(weeksFrom - 1)},
        {"a week before the name", sired + "train 0\n", "line 7: train out of order",
         c.output(weeksFrom - 1)},
        {"a second name", bred + "name ハヤテ\n", "line 8: name out of order", c.output(weeksFrom)},
        {"a race in a week without one", rest + "race\n",
         "no race in week " + std::to_string(c.restWeekAct - weeksFrom),
         c.output(static_cast<std::size_t>(c.restWeekAct))},
        {"a week after the last", c.scriptText(all) + "train 3\n",
         "more weeks than the career has (48)", c.output(all)},
        {"a name too long", sired + "name ハヤテハヤテハヤテハヤテ\n",
         "line 7: 名前は１０文字以内チュウ！", c.output(weeksFrom - 1)},
        {"no name", sired + "name\n", "line 7: きちんと名前を入力してくだチュウ･･･。",
         c.output(weeksFrom - 1)},
        {"a broken home-made dam", "dam random\ndam home " + dir.file("broken/MData.dat") + "\n",
         "データファイルが存在しないか壊れています", ""},
        {"a missing home-made dam", "dam random\ndam home " + dir.file("none/MData.dat") + "\n",
         "line 2: cannot read dam file", ""},
        // Lines that are no act are refused before anything is played.
        {"an unknown act", "dam random\nsire 3\nname ハヤテ\ndance\n", "line 4: unknown act", ""},
        {"a training option past rest", "dam random\nsire 3\nname ハヤテ\ntrain 4\n",
         "line 4: train takes", ""},
        {"a row past the catalogue", "dam random\nsire 36\n", "line 2: sire takes", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string err;
        const test::SimRun r = run(k.script, c.numbers, err);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, k.out);
        EXPECT_NE(err.find(k.said), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
}

TEST_F(CareerTool, AStreamThatRunsOutStopsWithStatusThreeAfterWhatWasPlayed) {
    const Career& c = career();
    std::vector<double> shortOfOne(c.numbers.begin(), c.numbers.end() - 1);
    std::string err;
    const test::SimRun r = run(c.scriptText(c.script.size()), shortOfOne, err);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(err.find("ran out after " + std::to_string(shortOfOne.size()) + " numbers"),
              std::string::npos)
        << err;
    // The act that needed the last number prints nothing; all before it print in full.
    const std::string full = c.output(c.script.size());
    EXPECT_EQ(full.rfind(r.out, 0), 0u);
    EXPECT_LT(r.out.size(), full.size());
    EXPECT_EQ(r.out.back(), '\n');
}

}  // namespace
}  // namespace pekorina
