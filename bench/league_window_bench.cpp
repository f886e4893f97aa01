// The league window as the player meets it, on a book on disk with 600 mice: a league of 20 long
// rounds from 開始 to its end, and a kept league of that size opened again. Each gives its wall
// time and the longest the game's thread went without handling its events meanwhile.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>

#include "book/leagues.h"
#include "flow/bookActs.h"
#include "flow/windows.h"
#include "league/ui/LeagueWindow.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "windows.h"

namespace pekorina {
namespace {

constexpr int kMice = 600;
constexpr int kRounds = 20;

// The game's windows without sound, on a book of its own in a fresh folder with 600 mice whose
// abilities spread over what bred mice reach.
struct LeagueGame {
    QTemporaryDir folder;
    bench::Windows windows{folder.path().toStdString()};
    Game& game = windows.game;
    Shell& shell = windows.shell;
    LeagueGame() {
        writeAll(*game.book, [&] {
            for (int i = 0; i < kMice; ++i) {
                const double own = static_cast<double>(i) / kMice;
                RegisteredMouse m;
                m.name = "チュウ" + std::to_string(i);
                m.sire = i % 40;
                m.abilities.topSpeed = 15 + 6 * own;
                m.abilities.stamina = 30 + 30 * static_cast<double>((i * 37) % kMice) / kMice;
                m.abilities.acceleration = 1.5 + static_cast<double>((i * 17) % kMice) / kMice;
                m.abilities.spurt = 1.5 + 3 * static_cast<double>((i * 23) % kMice) / kMice;
                if (importOnce(*game.book, m) == 0) throw sql::Error(SQLITE_ERROR, "no mouse");
            }
        });
    }
    ui::LeagueWindow* window() { return shell.find<ui::LeagueWindow>(Win::RIIGU); }
    void close() {
        shell.close(Win::RIIGU);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The window opened from the menu, its mice listed: open_ms.
bench::Watched openWindow(LeagueGame& g) {
    return bench::watch([&] { g.shell.action(Menu::LEAGUE)->trigger(); },
                        [&] { return g.window() && g.window()->choice().rowCount() == kMice; });
}

// Every mouse of the book, 20 rounds of the long distance, from 開始 to the last round shown.
bench::Watched runLeague(LeagueGame& g) {
    ui::LeagueWindow* w = g.window();
    w->findChild<QSpinBox*>(QStringLiteral("txtKAISU"))->setValue(kRounds);
    w->findChild<QComboBox*>(QStringLiteral("cboKYORI"))->setCurrentIndex(3);
    w->choice().chooseAll(true);
    return bench::watch([&] { w->start(); },
                        [&] {
                            return !w->running() && w->league() && w->league()->rounds == kRounds &&
                                   w->races().rowCount() == kMice / 6 * kRounds;
                        });
}

// Counters: wall_ms (mean), max_stall_ms, max_busy_ms and open_ms (the longest of the
// iterations).
void BM_LeagueWindow600MiceTwentyRounds(benchmark::State& state) {
    LeagueGame g;
    const bench::Watched open = openWindow(g);
    double wallMs = 0;
    double maxStallMs = 0;
    double maxBusyMs = 0;
    for (auto _ : state) {
        const bench::Watched run = runLeague(g);
        if (g.window()->league()->rounds != kRounds) state.SkipWithError("the league stopped");
        wallMs += run.wallMs;
        maxStallMs = std::max(maxStallMs, run.stallMs());
        maxBusyMs = std::max(maxBusyMs, run.busyMs);
    }
    state.counters["wall_ms"] = wallMs / static_cast<double>(state.iterations());
    state.counters["max_stall_ms"] = maxStallMs;
    state.counters["max_busy_ms"] = maxBusyMs;
    state.counters["open_ms"] = open.stallMs();
}
BENCHMARK(BM_LeagueWindow600MiceTwentyRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The league above kept, then opened again in a fresh window, as after a replay: from the
// window's opening to its standings and races filled.
void BM_LeagueWindowReopenBigLeague(benchmark::State& state) {
    LeagueGame g;
    openWindow(g);
    runLeague(g);
    const std::int64_t id = g.window()->keptId();
    double wallMs = 0;
    double maxStallMs = 0;
    double maxBusyMs = 0;
    double maxActMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.close();
        state.ResumeTiming();
        const bench::Watched run =
            bench::watch([&] { g.game.bookActs().showLeague(id); },
                         [&] {
                             ui::LeagueWindow* w = g.window();
                             return w && w->keptId() == id && w->league() &&
                                    w->standings().rowCount() == kMice &&
                                    w->races().rowCount() == kMice / 6 * kRounds;
                         });
        wallMs += run.wallMs;
        maxStallMs = std::max(maxStallMs, run.stallMs());
        maxBusyMs = std::max(maxBusyMs, run.busyMs);
        maxActMs = std::max(maxActMs, run.actMs);
    }
    state.counters["wall_ms"] = wallMs / static_cast<double>(state.iterations());
    state.counters["max_stall_ms"] = maxStallMs;
    state.counters["max_busy_ms"] = maxBusyMs;
    state.counters["open_ms"] = maxActMs;
}
BENCHMARK(BM_LeagueWindowReopenBigLeague)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace pekorina
