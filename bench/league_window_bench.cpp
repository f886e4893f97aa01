// The league window as the player meets it, on a book on disk with 600 mice: a league of 20 long
// rounds from 開始 to its end, and a kept league of that size opened again. Each gives its wall
// time and the longest the game's thread went without handling its events meanwhile.

#include <benchmark/benchmark.h>
#include <time.h>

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

namespace pekorina {
namespace {

constexpr int kMice = 600;
constexpr int kRounds = 20;

class Silence final : public Sound {
  public:
    void playTrack(Track) override {}
    void stopMusic() override {}
    void playCue(Cue) override {}
    void silenceCues() override {}
    void setMusicOff(bool) override {}
    void shutDown() override {}
};

// The game's windows without sound, on a book of its own in a fresh folder with 600 mice whose
// abilities spread over what bred mice reach.
struct LeagueGame {
    QTemporaryDir folder;
    ClockRandom random;
    Silence sound;
    Game game;
    Shell shell{game};
    LeagueGame() {
        game.random = &random;
        game.sound = &sound;
        game.shell = &shell;
        registerWindows(shell);
        shell.startUp(QCoreApplication::applicationDirPath().toStdString(),
                      folder.path().toStdString());
        shell.show();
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

struct Watched {
    double actMs = 0;    // the act itself, before the event loop runs again
    double wallMs = 0;   // the act to `done`
    double stallMs = 0;  // the longest the event loop was held up, the act included
    // The most CPU time the game's thread spent between two ticks: what of a hold-up is the
    // window's own work, and not the thread waiting for a core other programs hold.
    double busyMs = 0;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Does `act`, then runs the event loop until `done`. A timer asks for the loop every millisecond;
// the longest gap between two of its ticks, less the millisecond, is the longest hold-up.
Watched watch(const std::function<void()>& act, const std::function<bool()>& done) {
    Watched w;
    QElapsedTimer clock;
    clock.start();
    double cpu = threadCpuMs();
    act();
    qint64 last = clock.nsecsElapsed();
    w.actMs = static_cast<double>(last) / 1e6;
    w.stallMs = w.actMs;
    w.busyMs = threadCpuMs() - cpu;
    cpu = threadCpuMs();
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        w.stallMs = std::max(w.stallMs, static_cast<double>(now - last) / 1e6 - 1);
        last = now;
        const double cpuNow = threadCpuMs();
        w.busyMs = std::max(w.busyMs, cpuNow - cpu);
        cpu = cpuNow;
        if (done()) loop.quit();
    });
    tick.start();
    if (!done()) loop.exec();
    w.wallMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return w;
}

// The window opened from the menu, its mice listed: open_ms.
Watched openWindow(LeagueGame& g) {
    return watch([&] { g.shell.action(Menu::LEAGUE)->trigger(); },
                 [&] { return g.window() && g.window()->choice().rowCount() == kMice; });
}

// Every mouse of the book, 20 rounds of the long distance, from 開始 to the last round shown.
Watched runLeague(LeagueGame& g) {
    ui::LeagueWindow* w = g.window();
    w->findChild<QSpinBox*>(QStringLiteral("txtKAISU"))->setValue(kRounds);
    w->findChild<QComboBox*>(QStringLiteral("cboKYORI"))->setCurrentIndex(3);
    w->choice().chooseAll(true);
    return watch([&] { w->start(); },
                 [&] {
                     return !w->running() && w->league() && w->league()->rounds == kRounds &&
                            w->races().rowCount() == kMice / 6 * kRounds;
                 });
}

// Counters: wall_ms (mean), max_stall_ms, max_busy_ms and open_ms (the longest of the
// iterations).
void BM_LeagueWindow600MiceTwentyRounds(benchmark::State& state) {
    LeagueGame g;
    const Watched open = openWindow(g);
    double wallMs = 0;
    double maxStallMs = 0;
    double maxBusyMs = 0;
    for (auto _ : state) {
        const Watched run = runLeague(g);
        if (g.window()->league()->rounds != kRounds) state.SkipWithError("the league stopped");
        wallMs += run.wallMs;
        maxStallMs = std::max(maxStallMs, run.stallMs);
        maxBusyMs = std::max(maxBusyMs, run.busyMs);
    }
    state.counters["wall_ms"] = wallMs / static_cast<double>(state.iterations());
    state.counters["max_stall_ms"] = maxStallMs;
    state.counters["max_busy_ms"] = maxBusyMs;
    state.counters["open_ms"] = open.stallMs;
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
        const Watched run = watch([&] { g.game.bookActs().showLeague(id); },
                                  [&] {
                                      ui::LeagueWindow* w = g.window();
                                      return w && w->keptId() == id && w->league() &&
                                             w->standings().rowCount() == kMice &&
                                             w->races().rowCount() == kMice / 6 * kRounds;
                                  });
        wallMs += run.wallMs;
        maxStallMs = std::max(maxStallMs, run.stallMs);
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
