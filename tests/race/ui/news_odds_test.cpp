// Each runner's chance to win in the newspaper, from races of its field run in the background.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>

#include "flow/windows.h"
#include "privaterace/privateRace.h"
#include "race/ui/Race.h"
#include "shell/BackgroundWork.h"
#include "support/TestGame.h"
#include "support/halfWay.h"

namespace pekorina {
namespace {

using test::control;
using test::TestGame;

QLabel* oddsCell(const TestGame& t, int slot) {
    return control<QLabel>(t, Win::NEWS, QStringLiteral("lblODDS(%1)").arg(slot));
}

// The threads the newspaper's races run on, by the name they carry.
int oddsThreads() {
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "pekorina-odds") ++n;
    }
    return n;
}

// Five equal mice and, in slot 3, one far stronger, in the private race's newspaper.
void newspaperWithOneStrongMouse(TestGame& t) {
    std::array<RegisteredMouse, kPrivateEntries> mice;
    for (int s = 0; s < kPrivateEntries; ++s)
        mice[s] = {.name = "ヘイボン" + std::to_string(s),
                   .abilities = {.topSpeed = 15, .stamina = 35, .acceleration = 1.8, .spurt = 2.5}};
    mice[3] = {.name = "ツヨシ",
               .abilities = {.topSpeed = 24, .stamina = 60, .acceleration = 3, .spurt = 4.5}};
    setUpPrivateRace(t.game.state, t.game.field, mice, 1);
    test::showForecast(t.game);
}

TEST(NewspaperOdds, TheFarStrongerMouseGetsTheLargestShareAndTheSharesAddUpTo100) {
    TestGame t;
    newspaperWithOneStrongMouse(t);
    // The newspaper is there at once, names and marks written, the figures still being worked
    // out.
    ASSERT_NE(oddsCell(t, 0), nullptr);
    for (int s = 0; s < kRunnerCount; ++s)
        EXPECT_EQ(oddsCell(t, s)->text(), QString::fromUtf8(ui::kWorkingText));
    EXPECT_EQ(control<QLabel>(t, Win::NEWS, QStringLiteral("lblNAME(3)"))->text(), "ツヨシ");
    EXPECT_EQ(control<QLabel>(t, Win::NEWS, QStringLiteral("lblMARK(12)"))->text(), "○");

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return oddsCell(t, 0)->text() != QString::fromUtf8(ui::kWorkingText); }, 10000));
    std::array<int, kRunnerCount> percents{};
    const QRegularExpression shown(QStringLiteral("^勝率 (\\d+)%$"));
    for (int s = 0; s < kRunnerCount; ++s) {
        const auto m = shown.match(oddsCell(t, s)->text());
        ASSERT_TRUE(m.hasMatch()) << oddsCell(t, s)->text().toStdString();
        percents[s] = m.captured(1).toInt();
    }
    EXPECT_EQ(std::accumulate(percents.begin(), percents.end(), 0), 100);
    // The widest figure the column can show keeps a margin on either side in its cell.
    for (int s = 0; s < kRunnerCount; ++s) {
        const QLabel* cell = oddsCell(t, s);
        const int widest = cell->fontMetrics().horizontalAdvance(QStringLiteral("勝率 100%"));
        EXPECT_GE(cell->contentsRect().width() - widest, 2 * 10) << s;
    }
    EXPECT_EQ(std::max_element(percents.begin(), percents.end()) - percents.begin(), 3);
    // The number of races the figures rest on: the whole batch, or what fitted in the time.
    const QRegularExpression races(QStringLiteral("(\\d+)回"));
    const auto m = races.match(control<QLabel>(t, Win::NEWS, QStringLiteral("lblRUNS"))->text());
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toLong(), 0);
    EXPECT_LE(m.captured(1).toLong(), ui::OddsPlan{}.races);
}

// However the newspaper closes, its races stop with it: no thread of theirs is left, and the
// close does not wait for them to run out.
TEST(NewspaperOdds, ClosingEarlyLeavesNoThreadRunning) {
    enum class Way { Button, Reset };
    for (Way way : {Way::Button, Way::Reset}) {
        SCOPED_TRACE(way == Way::Button ? "button" : "reset");
        TestGame t;
        // Far more races than a minute holds, and a minute to run them in.
        t.shell->registerWindow(
            Win::NEWS, ui::newsWindow({.races = 10'000'000, .budget = std::chrono::minutes(1)}));
        newspaperWithOneStrongMouse(t);
        ASSERT_TRUE(QTest::qWaitFor([] { return oddsThreads() > 0; }, 5000));

        QElapsedTimer closing;
        closing.start();
        // No event is handled from here on: the window's frame is not yet deleted, so only the
        // close itself can have stopped the races.
        if (way == Way::Button)
            QTest::mouseClick(control<QAbstractButton>(t, Win::NEWS, QStringLiteral("comOK")),
                              Qt::LeftButton);
        else
            t.game.menu().resetGame();
        EXPECT_LT(closing.elapsed(), 10000);  // far from the minute the races had
        EXPECT_FALSE(t.shell->isOpen(Win::NEWS));
        // A thread just joined may stay listed for a moment before the system lets it go.
        for (int i = 0; i < 100 && oddsThreads() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(oddsThreads(), 0);
    }
}

}  // namespace
}  // namespace pekorina
