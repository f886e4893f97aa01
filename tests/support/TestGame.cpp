/*
 * Plays a race through the game's own windows, from the newspaper or the week window to the
 * results, each step asserting that the window it needs has opened.
 */
#include "support/TestGame.h"

#include "flow/windows.h"

namespace pekorina::test {

void raceToResults(TestGame& t) {
    click(control<QAbstractButton>(t, Win::NEWS, QStringLiteral("comOK")));
    ASSERT_TRUE(t.shell->isOpen(Win::RACE));
    click(control<QAbstractButton>(t, Win::RACE, QStringLiteral("comSTART")));
    QTest::keyClick(t.shell->find(Win::RACE), Qt::Key_S);
    auto* clock = control<QTimer>(t, Win::RACE, QStringLiteral("timMAIN"));
    ASSERT_NE(clock, nullptr);
    clock->setInterval(1);
    // The two minutes are only a ceiling; the wait ends once the results open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.shell->isOpen(Win::KEKA); }, 120000));
    settle();
}

void careerRaceToStart(TestGame& t) {
    click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comRACE")));
    click(control<QAbstractButton>(t, Win::NEWS, QStringLiteral("comOK")));
    ASSERT_TRUE(t.shell->isOpen(Win::RACE));
}

void careerRaceToResults(TestGame& t) {
    // A fatal failure inside the helper returns only from the helper, so it is checked here too.
    ASSERT_NO_FATAL_FAILURE(careerRaceToStart(t));
    click(control<QAbstractButton>(t, Win::RACE, QStringLiteral("comSTART")));
    t.game.race().skipToFinish();
    t.game.race().tick();
    settle();
    ASSERT_TRUE(t.shell->isOpen(Win::KEKA));
}

}  // namespace pekorina::test
