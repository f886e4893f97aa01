// The race clock's budget: one step with its drawing against a plain copy of one course frame.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstring>

#include "race/race.h"
#include "race/ui/RaceDrawing.h"
#include "state/random.h"

namespace pekorina {
namespace {

// A long race of the demo's field run on until the camera follows the leader along the final
// straight: all six runners in view, the post drawn, spurts about.
struct FinalStraight {
    GameState g;
    RaceField f;
    ClockRandom random{7};

    FinalStraight() {
        g.rank = 3;
        g.demoMode = 1;
        g.raceDistance = 2;
        makeField(g, f, random);
        g.demoMode = 0;  // no credit lines: the text is the demo's extra, not the race's
        startRace(g, f);
        while (f.cameraStage < 6) raceStep(g, f, random);
    }
};

void BM_RaceStepWithDrawing(benchmark::State& state) {
    const FinalStraight start;
    GameState g = start.g;
    RaceField f = start.f;
    ClockRandom random{11};
    QImage layer = ui::makeLayer();
    for (auto _ : state) {
        const StepResult r = raceStep(g, f, random);
        ui::drawScene(layer, g, f);
        benchmark::DoNotOptimize(layer.constBits());
        if (r.ended || f.finishedCount > 0) {
            state.PauseTiming();
            f = start.f;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RaceStepWithDrawing)->Unit(benchmark::kMicrosecond);

// The floor: the clear alone, one straight copy of the course picture into the layer.
void BM_CourseFrameCopy(benchmark::State& state) {
    const QImage& course = ui::coursePicture();
    QImage layer = ui::makeLayer();
    for (auto _ : state) {
        std::memcpy(layer.bits(), course.constBits(), static_cast<size_t>(course.sizeInBytes()));
        benchmark::DoNotOptimize(layer.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CourseFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pekorina
