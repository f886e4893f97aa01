// The league window played as the player plays it: too few mice are refused, a league started is
// stopped and keeps the rounds it finished, its standings agree with its races, a race replays and
// comes back to the window, and a kept league opens again from 過去のリーグ.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <map>

#include "book/leagues.h"
#include "flow/windows.h"
#include "league/leagueDump.h"
#include "league/ui/LeagueWindow.h"
#include "support/TestGame.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::TestGame;

constexpr int kMice = 14;  // two heats a round, two sitting out

void putMiceInTheBook(Book& book) {
    for (int i = 0; i < kMice; ++i) {
        RegisteredMouse m;
        m.name = "チュウ" + std::to_string(i + 1);
        m.sire = i % 5;
        m.abilities.topSpeed = 15 + 0.3 * i;
        m.abilities.stamina = 38 + i;
        m.abilities.acceleration = 1.6 + 0.05 * i;
        m.abilities.spurt = 1.8 + 0.05 * i;
        ASSERT_NE(importOnce(book, m), 0);
    }
}

ui::LeagueWindow* leagueWindow(TestGame& t) {
    return t.shell->find<ui::LeagueWindow>(Win::RIIGU);
}

// The window opened from the menu, once it has listed the book's mice (read on a thread of the
// window's own); nullptr when it did not open.
ui::LeagueWindow* openLeagueWindow(TestGame& t) {
    t.shell->action(Menu::LEAGUE)->trigger();
    ui::LeagueWindow* w = leagueWindow(t);
    if (w && !QTest::qWaitFor([&] { return w->choice().rowCount() == kMice; }, 10000))
        return nullptr;
    return w;
}

QAbstractButton* button(TestGame& t, const char* name) {
    return control<QAbstractButton>(t, Win::RIIGU, QString::fromLatin1(name));
}

// Every line of the standings against the races the league ran, by name.
void expectStandingsAddUp(ui::LeagueWindow& w) {
    const League& l = *w.league();
    std::map<QString, std::pair<int, int>> fromRaces;  // races, wins
    for (const LeagueRace& race : l.races)
        for (int s = 0; s < kRunnerCount; ++s) {
            const auto& e = l.entrants[static_cast<std::size_t>(race.runners[s])];
            auto& [races, wins] = fromRaces[QString::fromStdString(e.mouse.name)];
            ++races;
            wins += race.places[s] == 1;
        }
    ASSERT_EQ(w.standings().rowCount(), static_cast<int>(l.entrants.size()));
    int winsInAll = 0;
    for (int r = 0; r < w.standings().rowCount(); ++r) {
        const ui::StandingRow& row = w.standings().rowAt(r);
        EXPECT_EQ(row.races, fromRaces[row.name].first) << row.name.toStdString();
        EXPECT_EQ(row.wins, fromRaces[row.name].second) << row.name.toStdString();
        winsInAll += row.wins;
    }
    EXPECT_EQ(winsInAll, static_cast<int>(l.races.size()));
    EXPECT_EQ(w.races().rowCount(), static_cast<int>(l.races.size()));
}

TEST(LeagueWindow, AStoppedLeagueKeepsItsRoundsReplaysAndOpensAgainFromThePast) {
    TestGame t;
    putMiceInTheBook(*t.game.book);
    ui::LeagueWindow* w = openLeagueWindow(t);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(control<QSpinBox>(t, Win::RIIGU, QStringLiteral("txtKAISU"))->value(), 10);

    // Five mice make no league.
    w->choice().chooseAll(false);
    for (int i = 0; i < 5; ++i) w->choice().setChosen(w->choice().mice()[i].id, true);
    click(button(t, "comSTART"));
    EXPECT_EQ(test::dismissMessage(t), QString::fromUtf8(ui::kTooFewEntrants));
    EXPECT_FALSE(w->running());

    // A long league, stopped after two rounds at least.
    w->choice().chooseAll(true);
    control<QSpinBox>(t, Win::RIIGU, QStringLiteral("txtKAISU"))->setValue(100);
    click(button(t, "comSTART"));
    ASSERT_TRUE(w->running());
    auto* progress = control<QProgressBar>(t, Win::RIIGU, QStringLiteral("prgSHINKO"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() >= 2; }, 60000));
    click(button(t, "comSTOP"));
    // The round under way comes back, stopped or finished, and the league ends there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->running(); }, 60000));
    const League stopped = *w->league();
    EXPECT_GE(stopped.rounds, 2);
    EXPECT_LT(stopped.rounds, 100);
    EXPECT_EQ(stopped.races.size(), static_cast<std::size_t>(2 * stopped.rounds));
    EXPECT_EQ(progress->value(), stopped.rounds);
    expectStandingsAddUp(*w);
    const std::int64_t id = w->keptId();
    ASSERT_NE(id, 0);
    const std::optional<League> kept = keptLeague(*t.game.book, id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rounds, stopped.rounds);
    EXPECT_EQ(kept->races.size(), stopped.races.size());
    // Its mice carry their ratings into the stud book.
    EXPECT_EQ(bookRatings(*t.game.book).size(), static_cast<std::size_t>(kMice));

    // A race runs again in the race window and the league is back at its end.
    w->replay(1);
    test::settle();
    EXPECT_EQ(t.game.phase(), Phase::Replay);
    EXPECT_FALSE(t.shell->isOpen(Win::RIIGU));
    t.game.race().skipToFinish();
    t.game.race().tick();
    test::settle();
    EXPECT_EQ(t.game.phase(), Phase::Idle);
    w = leagueWindow(t);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->loading(); }, 10000));
    ASSERT_NE(w->league(), nullptr);
    EXPECT_EQ(w->keptId(), id);
    EXPECT_EQ(w->league()->races.size(), stopped.races.size());

    // A second league of one round; then the first opens again from the list of kept leagues.
    control<QTabWidget>(t, Win::RIIGU, QStringLiteral("tabRIIGU"))->setCurrentIndex(0);
    control<QSpinBox>(t, Win::RIIGU, QStringLiteral("txtKAISU"))->setValue(1);
    click(button(t, "comSTART"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->running(); }, 60000));
    EXPECT_EQ(w->league()->rounds, 1);
    EXPECT_NE(w->keptId(), id);
    auto* past = control<QMenu>(t, Win::RIIGU, QStringLiteral("mnuKAKO"));
    ASSERT_NE(past, nullptr);
    // The list of kept leagues is read again once the league ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return past->actions().size() == 2; }, 10000));
    QAction* first = past->findChild<QAction*>(QStringLiteral("league%1").arg(id));
    ASSERT_NE(first, nullptr);
    first->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->loading(); }, 10000));
    EXPECT_EQ(w->keptId(), id);
    EXPECT_EQ(w->league()->rounds, stopped.rounds);
    expectStandingsAddUp(*w);
}

// The window closed at any moment of a league: each round that finished is in the book once, in
// one league, and its mice carry the ratings it ended with; a round cut short leaves nothing.
TEST(LeagueWindow, ClosedWhileRunningKeepsEveryFinishedRoundOnce) {
    for (int waitMs : {0, 30, 120, 400}) {
        SCOPED_TRACE(waitMs);
        TestGame t;
        putMiceInTheBook(*t.game.book);
        ui::LeagueWindow* w = openLeagueWindow(t);
        ASSERT_NE(w, nullptr);
        control<QSpinBox>(t, Win::RIIGU, QStringLiteral("txtKAISU"))->setValue(100);
        click(button(t, "comSTART"));
        QTest::qWait(waitMs);
        t.shell->close(Win::RIIGU);
        test::settle();

        const std::vector<KeptLeagueSummary> list = keptLeagues(*t.game.book);
        ASSERT_LE(list.size(), 1u);
        if (list.empty()) {
            EXPECT_TRUE(bookRatings(*t.game.book).empty());
            continue;
        }
        const std::optional<League> kept = keptLeague(*t.game.book, list[0].id);
        ASSERT_TRUE(kept);
        EXPECT_GE(kept->rounds, 1);
        EXPECT_EQ(kept->races.size(), static_cast<std::size_t>(2 * kept->rounds));
        for (const LeagueEntrant& e : kept->entrants)
            EXPECT_EQ(bookRating(*t.game.book, e.bookMouse), e.rating) << e.mouse.name;
    }
}

// A league of two rounds, opened again in a fresh window and continued for two more, is the
// league of four rounds run in one go, kept in its own place.
TEST(LeagueWindow, AKeptLeagueContinuesWhereItStopped) {
    TestGame t;
    putMiceInTheBook(*t.game.book);
    ui::LeagueWindow* w = openLeagueWindow(t);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(button(t, "comZOKKO")->isEnabled()) << "no league yet";
    control<QSpinBox>(t, Win::RIIGU, QStringLiteral("txtKAISU"))->setValue(2);
    click(button(t, "comSTART"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->running(); }, 60000));
    const std::int64_t id = w->keptId();
    ASSERT_NE(id, 0);

    t.shell->close(Win::RIIGU);
    test::settle();
    t.shell->action(Menu::LEAGUE)->trigger();
    w = leagueWindow(t);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->league() && !w->loading(); }, 10000));
    ASSERT_EQ(w->league()->rounds, 2);
    control<QSpinBox>(t, Win::RIIGU, QStringLiteral("txtKAISU"))->setValue(2);
    click(button(t, "comZOKKO"));
    ASSERT_TRUE(w->running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->running(); }, 60000));
    EXPECT_EQ(w->keptId(), id);
    EXPECT_EQ(control<QProgressBar>(t, Win::RIIGU, QStringLiteral("prgSHINKO"))->value(), 4);
    expectStandingsAddUp(*w);

    ASSERT_EQ(keptLeagues(*t.game.book).size(), 1u);
    const std::optional<League> kept = keptLeague(*t.game.book, id);
    ASSERT_TRUE(kept);
    League whole;
    whole.seed = kept->seed;
    whole.distance = kept->distance;
    for (const LeagueEntrant& e : kept->entrants) {
        LeagueEntrant fresh;
        fresh.mouse.name = e.mouse.name;
        fresh.mouse.abilities = e.mouse.abilities;
        fresh.bookMouse = e.bookMouse;
        whole.entrants.push_back(fresh);
    }
    for (int round = 0; round < 4; ++round) ASSERT_TRUE(runRound(whole, 1));
    EXPECT_EQ(test::dump(*kept), test::dump(whole));
    EXPECT_EQ(test::dump(*w->league()), test::dump(whole));
}

}  // namespace
}  // namespace pekorina
