// A race kept at START runs again step for step, and its text form reads back exactly.

#include "race/replay.h"

#include <gtest/gtest.h>

#include <vector>

#include "race/race.h"
#include "support/mice.h"

namespace pekorina {
namespace {

// Uses EXPECT for each field, so a single call reports every difference in a runner, and the trace
// adds the slot to each message. The doubles are compared without tolerance: a value rounded on
// its way through the text fails. The one difference this cannot see is the sign of a zero.
void expectSameRunner(const Runner& a, const Runner& b, int slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.topSpeed, b.topSpeed);
    EXPECT_EQ(a.stamina, b.stamina);
    EXPECT_EQ(a.acceleration, b.acceleration);
    EXPECT_EQ(a.spurt, b.spurt);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.vx, b.vx);
    EXPECT_EQ(a.vy, b.vy);
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.segment, b.segment);
    EXPECT_EQ(a.lane, b.lane);
    EXPECT_EQ(a.crowd, b.crowd);
    EXPECT_EQ(a.finishMark, b.finishMark);
    EXPECT_EQ(a.placing, b.placing);
}

struct Case {
    const char* what;
    int distance;
    bool stuckRunner;  // a runner that never reaches the line: the limit ends the race
};

class KeptRace : public testing::TestWithParam<Case> {};

// The race runs to its end once, from a start kept on the way; the kept start, through its text,
// runs the same race again: the same positions after every step and the same places.
TEST_P(KeptRace, RunsAgainStepForStep) {
    const Case& c = GetParam();
    GameState g = test::withMouse({});
    g.raceDistance = static_cast<std::int16_t>(c.distance);
    RaceField f;
    // The distance also picks the random stream, so each distance draws its own sequence. The
    // stuck race shares the middle one's seed and differs by its runner alone.
    SeededRandom random(2026, static_cast<std::uint64_t>(c.distance));
    makeField(g, f, random);
    if (c.stuckRunner) f.runners[3].topSpeed = 0;
    // Holds blanks, multi-byte characters and percent signs. The last three characters look like
    // an escape but have to come back as they are, not as a slash.
    f.runners[1].name = "ハヤテ 100% %2F";
    startRace(g, f);

    // Taken after makeField and startRace have used the generator and before the first step. One
    // step later, and the replay would start ahead of the recorded frames.
    const std::string text = encodeRaceStart(raceStartOf(g, f, random));
    EXPECT_LT(text.size(), 4096u);
    // Holds the state after each step that leaves the race running. The step that ends it is not
    // stored, so a race of 400 steps gives 399 frames and its last state stays in f.
    std::vector<RaceField> frames;
    while (!raceStep(g, f, random).ended) frames.push_back(f);
    EXPECT_EQ(f.endedByLimit, c.stuckRunner);

    RaceStart start;
    std::string error;
    ASSERT_TRUE(decodeRaceStart(text, start, error)) << error;
    GameState again;
    RaceField field;
    applyRaceStart(start, again, field);
    // Seeded differently from the first race on purpose: only restoreState can bring back its
    // sequence.
    SeededRandom replayed(0, 0);
    ASSERT_TRUE(replayed.restoreState(start.randomState));
    // Stops at the first step that differs, since the steps after it build on that state. Only
    // positions are compared here; the other values are compared once at the end.
    for (const RaceField& frame : frames) {
        ASSERT_FALSE(raceStep(again, field, replayed).ended);
        for (int s = 0; s < kRunnerCount; ++s) {
            ASSERT_EQ(field.runners[s].x, frame.runners[s].x) << "step " << frame.stepCount;
            ASSERT_EQ(field.runners[s].y, frame.runners[s].y) << "step " << frame.stepCount;
        }
    }
    // This is the step missing from frames. The replay has to end exactly here, neither earlier
    // nor later.
    EXPECT_TRUE(raceStep(again, field, replayed).ended);
    for (int s = 0; s < kRunnerCount; ++s) expectSameRunner(field.runners[s], f.runners[s], s);
    EXPECT_EQ(field.stepCount, f.stepCount);
}

// The tests are named by index, 0 to 3, because GoogleTest allows no blanks in a name and the
// labels contain them.
INSTANTIATE_TEST_SUITE_P(Races, KeptRace,
                         testing::Values(Case{"short", 0, false}, Case{"middle", 1, false},
                                         Case{"long", 2, false},
                                         Case{"ended by the limit", 1, true}),
                         [](const auto& info) { return std::to_string(info.index); });

// A field in the middle of a race, with every oddity a name from a file can carry.
TEST(KeptRaceText, ReadsBackEveryFieldExactly) {
    RaceStart start;
    start.distance = 2;
    start.variant = 1;
    start.demo = 1;
    start.randomState = SeededRandom(5, 6).state();
    RaceField& f = start.field;
    const char* names[] = {"",    " lead blank", "tab\there\r\n", "１０文字の名前でチュウ",
                           "%41", "trailing "};
    for (int s = 0; s < kRunnerCount; ++s) {
        Runner& r = f.runners[s];
        r.name = names[s];
        // In slot 0 the tiny addend moves 0.1 to the next double, and a third has no short decimal
        // form, so a text with too few digits gives back another number.
        r.topSpeed = 0.1 * (s + 1) + 1e-17;
        r.stamina = 3276.7;
        r.acceleration = 1.0 / 3;
        // Equal to 0.0 under ==, so a lost sign could show only where the two texts are compared.
        r.spurt = -0.0;
        r.x = 20000 + s;
        r.y = static_cast<std::int16_t>(569 - s);
        // Needs an exponent in the text; a fixed number of decimals would turn it into zero.
        r.vx = -1.25e-300;
        r.vy = 7.5;
        r.heading = static_cast<Heading>(s % 5);
        r.frame = s % 2;
        r.segment = 4;
        r.lane = 2;
        r.crowd = 2.5;
        r.finishMark = s == 0 ? kPlacedMark : 0;
        r.placing = s == 0 ? 1 : 0;
    }
    f.leader = 5;
    f.cameraStage = 6;
    f.finishedCount = 1;
    f.stepCount = 412;
    f.firstCrossStep = 410;
    f.endedByLimit = true;
    f.viewLeft = -399;
    f.viewTop = -302;

    RaceStart back;
    std::string error;
    const std::string text = encodeRaceStart(start);
    EXPECT_LT(text.size(), 4096u);
    ASSERT_TRUE(decodeRaceStart(text, back, error)) << error;
    EXPECT_EQ(encodeRaceStart(back), text);
    // Each field against the race it came from, not only against the encoder's own text.
    EXPECT_EQ(back.distance, 2);
    EXPECT_EQ(back.variant, 1);
    EXPECT_EQ(back.demo, 1);
    EXPECT_EQ(back.randomState, start.randomState);
    for (int s = 0; s < kRunnerCount; ++s) expectSameRunner(back.field.runners[s], f.runners[s], s);
    const RaceField& b = back.field;
    EXPECT_EQ((std::vector<long>{b.leader, b.cameraStage, b.finishedCount, b.stepCount,
                                 b.firstCrossStep, b.endedByLimit, b.viewLeft, b.viewTop}),
              (std::vector<long>{5, 6, 1, 412, 410, 1, -399, -302}));
    EXPECT_TRUE(b == f);
}

TEST(KeptRaceText, RefusesWhatItDidNotWrite) {
    RaceStart start;
    const std::string good = encodeRaceStart(start);
    std::string withBadHeading = good;
    withBadHeading.replace(withBadHeading.find("runner"), 6, "runnr");
    // Each entry spoils the format in one way: nothing at all, another header number, a cut, an
    // extra line, a changed number, a misspelt keyword and a stray percent sequence. The
    // replacements need their search words to occur in the good text, since std::string::replace
    // throws when handed npos, so renaming a keyword in the format means changing them here too.
    const std::string bad[] = {
        "",
        "race-start 2\n",
        good.substr(0, good.size() / 2),
        good + "runner 1\n",
        std::string(good).replace(good.find("set 0"), 5, "set 3"),
        withBadHeading,
        std::string(good).replace(good.rfind(' '), 1, " %4"),
    };
    for (const std::string& text : bad) {
        RaceStart out;
        out.distance = 1;
        std::string error;
        EXPECT_FALSE(decodeRaceStart(text, out, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.distance, 1) << "a refused text changes nothing";
    }
}

}  // namespace
}  // namespace pekorina
