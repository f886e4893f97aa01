// The newspaper's odds and the breeding report as the player meets them: how long the figures
// take, and the longest the game's thread goes without handling its events meanwhile.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "breeding/survey.h"
#include "fields.h"
#include "flow/flow.h"
#include "race/ui/Race.h"
#include "shell/BackgroundWork.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "windows.h"

namespace pekorina {
namespace {

using bench::Windows;

// One newspaper of the long private race, from its opening to its figures.
struct NewspaperRun {
    double openMs = 0;   // the window made and filled, before the event loop runs again
    double fillMs = 0;   // the opening to the figures
    double stallMs = 0;  // the longest the event loop was held up meanwhile
    long races = 0;      // what the figures rest on
};

// The event loop's longest hold-up while the races ran, after the window opened.
NewspaperRun openNewspaper(Windows& w) {
    const QLabel* cell = nullptr;
    const QLabel* count = nullptr;
    const bench::Watched watched = bench::watch(
        [&] {
            w.game.flow().showForecast();
            cell = w.shell.find(Win::NEWS)->findChild<QLabel*>(QStringLiteral("lblODDS(0)"));
            count = w.shell.find(Win::NEWS)->findChild<QLabel*>(QStringLiteral("lblRUNS"));
        },
        [&] { return cell->text() != QString::fromUtf8(ui::kWorkingText); });
    NewspaperRun run;
    run.openMs = watched.actMs;
    run.fillMs = watched.wallMs;
    run.stallMs = watched.loopStallMs;
    run.races = count->text().section(QLatin1Char('\n'), 1).chopped(1).toLong();
    w.shell.close(Win::NEWS);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run;
}

// Counters: fill_ms (mean), races, max_stall_ms and open_ms (the longest of the iterations), and
// first_stall_ms, the longest hold-up the first newspaper of the process met: its first paint
// lays out the game's fonts, once, as any window's first paint does. The iterations come after it.
void runNewspaper(benchmark::State& state, ui::OddsPlan plan) {
    Windows w;
    w.shell.registerWindow(Win::NEWS, ui::newsWindow(plan));
    bench::longPrivateRace(w.game.state, w.game.field);
    const NewspaperRun first = openNewspaper(w);
    double fillMs = 0;
    double maxStallMs = 0;
    double maxOpenMs = 0;
    long races = 0;
    for (auto _ : state) {
        const NewspaperRun run = openNewspaper(w);
        fillMs += run.fillMs;
        maxStallMs = std::max(maxStallMs, run.stallMs);
        maxOpenMs = std::max(maxOpenMs, run.openMs);
        races = run.races;
    }
    state.counters["fill_ms"] = fillMs / static_cast<double>(state.iterations());
    state.counters["max_stall_ms"] = maxStallMs;
    state.counters["open_ms"] = maxOpenMs;
    state.counters["first_stall_ms"] = first.stallMs;
    state.counters["races"] = static_cast<double>(races);
}

// As the game plays it: 5,000 races or what fits in its time.
void BM_NewspaperOdds(benchmark::State& state) {
    runNewspaper(state, {});
}
BENCHMARK(BM_NewspaperOdds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// All 5,000 races, however long they take: the time the whole batch needs.
void BM_NewspaperOddsWholeBatch(benchmark::State& state) {
    runNewspaper(state, {.races = 5000, .budget = std::chrono::minutes(1)});
}
BENCHMARK(BM_NewspaperOddsWholeBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The newspaper closed while its races run: how long the close holds the game's thread, the
// races stopped and their threads joined (close_ms, the longest of the iterations).
void BM_NewspaperClosedEarly(benchmark::State& state) {
    Windows w;
    w.shell.registerWindow(
        Win::NEWS, ui::newsWindow({.races = 10'000'000, .budget = std::chrono::minutes(1)}));
    bench::longPrivateRace(w.game.state, w.game.field);
    double maxCloseMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.game.flow().showForecast();
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        w.shell.close(Win::NEWS);
        maxCloseMs = std::max(maxCloseMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["close_ms"] = maxCloseMs;
}
BENCHMARK(BM_NewspaperClosedEarly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The breeding report's figures for one sire: 2,000 conceptions with a dam as the game draws one.
void BM_BreedingReportSurvey(benchmark::State& state) {
    SeededRandom r(99, 2);
    const std::string dam = drawDamCode(r);
    const int sire = 5;
    for (auto _ : state) {
        const ConceptionSurvey s =
            surveyConceptions(sire, dam, kReportFoals, surveySeed(sire, dam));
        benchmark::DoNotOptimize(s.abilities[0].median);
    }
}
BENCHMARK(BM_BreedingReportSurvey)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pekorina
