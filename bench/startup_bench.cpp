// Start-up of the game to the idle main window painted, in process: the same steps as main().
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStyleFactory>
#include <fstream>
#include <string>

#include "shell/GameRun.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

namespace pekorina {
namespace {

// Sees the shell's events before the shell does and returns false, so each one still reaches it
// and the paint goes ahead.
class PaintWatch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Each turn of the loop reads a line's first word and skips the rest: "VmRSS: 51200 kB" gives
// 51200, which the benchmark reports as 50 MiB. Without such a line the result is 0.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void BM_StartUpToFirstPaint(benchmark::State& state) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(gothicFont());
    for (auto _ : state) {
        GameRun run;
        Shell& shell = run.shell();
        PaintWatch watch;
        // Installed before the start, so a paint made during run.start() is seen too and the loop
        // below doesn't wait for one already past.
        shell.installEventFilter(&watch);
        run.start(QCoreApplication::applicationDirPath().toStdString());
        while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        shell.removeEventFilter(&watch);
        state.counters["rss_MiB"] = residentKiB() / 1024.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

}  // namespace
}  // namespace pekorina
