// The player's book: saving one act (on the disk, and in memory), opening a book of 10,000 mice
// against an empty one, listing them in the stud-book window, and taking up a kept career from
// the menu to the week window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "book/book.h"
#include "book/keeper.h"
#include "book/ui/BookWindows.h"
#include "flow/flow.h"
#include "shell/Game.h"
#include "shell/GameRun.h"
#include "shell/Shell.h"
#include "support/mice.h"

namespace pekorina {
namespace {

// A book on the disk the game keeps its files on (the build's folder), not in memory.
std::string bookFolder() {
    static QTemporaryDir dir(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/bench-XXXXXX"));
    return dir.path().toStdString() + "/";
}

// A book of `mice` retired mice with `racesEach` races each, made once per size.
std::string bookOf(int mice, int racesEach) {
    const std::string path = bookFolder() + "book-" + std::to_string(mice) + ".db";
    if (QFile::exists(QString::fromStdString(path))) return path;
    Book book(path);
    RaceStart start;
    start.randomState = SeededRandom(1, 1).state();
    for (Runner& r : start.field.runners) r.name = "ベンチマークチュウ";
    const std::string startText = encodeRaceStart(start);
    Book::Batch batch(book);
    for (int m = 0; m < mice; ++m) {
        KeptCareer k;
        k.records = test::withMouse({.name = "チュウ" + std::to_string(m),
                                     .week = 48,
                                     .races = static_cast<double>(racesEach),
                                     .wins = m % 12,
                                     .topSpeed = 10.0 + m % 17});
        k.records.pedigreeCode = std::string(45, '1');
        k.records.damCode = std::string(45, '2');
        book.startCareer(k);
        for (int r = 0; r < racesEach; ++r) {
            const BookRace race{0, r, "短距離戦", 0, 1 + r % 6, startText};
            book.saveCareer(k, &race);
        }
        book.retireCareer(k);
    }
    batch.commit();
    return path;
}

// One act kept: the career row and, for a race, its start; on the disk, synchronously (the
// second argument 0), or in a book in memory (1), which leaves only the work of the save itself.
void BM_SaveOneAct(benchmark::State& state) {
    const std::string path = bookFolder() + "save.db";
    std::optional<Book> book;
    if (state.range(1) == 0)
        book.emplace(path);
    else
        book.emplace();
    GameState g;
    RaceField f;
    SeededRandom random(3, 0);
    Random* r = &random;
    Flow flow(g, f, r);
    BookKeeper keeper(*book);
    flow.setKeeper(&keeper);
    flow.resetGame();
    flow.newGame();
    flow.acceptDam();
    flow.pickSire(0);
    flow.confirmMating();
    flow.nameFoal("ハヤテ");
    const bool race = state.range(0) == 1;
    for (auto _ : state) {
        if (race)
            keeper.keep(flow, KeepMoment::Raced);
        else
            keeper.keep(flow, KeepMoment::Trained);
    }
}
BENCHMARK(BM_SaveOneAct)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SaveOneAct)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// Start-up to the idle main window with the book opened (the integrity check included).
void BM_StartUpWithBook(benchmark::State& state) {
    const std::string path = bookOf(static_cast<int>(state.range(0)), 24);
    const std::string dir = path.substr(0, path.find_last_of('/'));
    const std::string folder = bookFolder() + "start-" + std::to_string(state.range(0));
    QDir().mkpath(QString::fromStdString(folder));
    QFile::remove(QString::fromStdString(folder + "/" + kBookFile));
    QFile::copy(QString::fromStdString(path), QString::fromStdString(folder + "/" + kBookFile));
    for (auto _ : state) {
        GameRun run;
        run.start(QCoreApplication::applicationDirPath().toStdString(), folder);
        benchmark::DoNotOptimize(run.shell().isVisible());
    }
    (void)dir;
}
BENCHMARK(BM_StartUpWithBook)
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The stud-book window of 10,000 mice, from the menu to its list painted.
void BM_StudBookList(benchmark::State& state) {
    const std::string path = bookOf(10000, 24);
    const std::string folder = bookFolder() + "list";
    QDir().mkpath(QString::fromStdString(folder));
    QFile::remove(QString::fromStdString(folder + "/" + kBookFile));
    QFile::copy(QString::fromStdString(path), QString::fromStdString(folder + "/" + kBookFile));
    GameRun run;
    run.start(QCoreApplication::applicationDirPath().toStdString(), folder);
    for (auto _ : state) {
        run.shell().action(Menu::BOOK)->trigger();
        run.shell().frame(Win::MEIKAN)->repaint();
        state.PauseTiming();
        run.shell().close(Win::MEIKAN);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StudBookList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// 続きから: from the menu item to the week window shown.
void BM_ResumeCareer(benchmark::State& state) {
    const std::string folder = bookFolder() + "resume";
    QDir().mkpath(QString::fromStdString(folder));
    GameRun run;
    run.start(QCoreApplication::applicationDirPath().toStdString(), folder);
    Shell& shell = run.shell();
    shell.action(Menu::NEW)->trigger();
    Flow& flow = run.game().flow();
    flow.acceptDam();
    flow.pickSire(0);
    flow.confirmMating();
    flow.nameFoal("ハヤテ");
    for (auto _ : state) {
        state.PauseTiming();
        flow.resetGame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        shell.action(Menu::CONTINUE)->trigger();
        shell.frame(Win::MAIN)->repaint();
    }
}
BENCHMARK(BM_ResumeCareer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace pekorina
