// The race rules alone, without drawing: one step, and whole races.

#include <benchmark/benchmark.h>

#include <vector>

#include "race/race.h"
#include "support/mice.h"

namespace {

using namespace pekorina;

// A fixed-seed stream read round and round, so the measurement is the rules, not the generator.
class CycleRandom final : public Random {
  public:
    explicit CycleRandom(std::uint64_t seed) : numbers_(1 << 16) {
        ClockRandom source(seed);
        for (double& v : numbers_) v = source.next();
    }
    double next() override {
        const double v = numbers_[pos_];
        pos_ = (pos_ + 1) & (numbers_.size() - 1);
        return v;
    }

  private:
    std::vector<double> numbers_;
    std::size_t pos_ = 0;
};

// A rank A mouse at week 10.
GameState careerRace(int distance) {
    GameState g = test::withMouse({});
    g.raceDistance = static_cast<std::int16_t>(distance);
    return g;
}

void BM_RaceStep(benchmark::State& state) {
    GameState g = careerRace(static_cast<int>(state.range(0)));
    RaceField f;
    CycleRandom r(7);
    makeField(g, f, r);
    const RaceField fresh = f;
    startRace(g, f);
    for (auto _ : state) {
        if (raceStep(g, f, r).ended) {
            state.PauseTiming();
            f = fresh;
            startRace(g, f);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(f.runners[0].x);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaceStep)->Arg(0)->Arg(1)->Arg(2);

// Whole races, each set up by `setUp`; counts the steps a race takes.
template <typename SetUp>
void wholeRaces(benchmark::State& state, const GameState& g, RaceField& f, Random& r, SetUp setUp) {
    long steps = 0;
    for (auto _ : state) {
        setUp();
        startRace(g, f);
        while (!raceStep(g, f, r).ended) ++steps;
        benchmark::DoNotOptimize(f.runners[0].placing);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps/race"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}

void BM_WholeRace(benchmark::State& state) {
    GameState g = careerRace(static_cast<int>(state.range(0)));
    RaceField f;
    CycleRandom r(11);
    wholeRaces(state, g, f, r, [&] { makeField(g, f, r); });
}
BENCHMARK(BM_WholeRace)->Arg(0)->Arg(1)->Arg(2);

// Six mice with every ability at the most a registration file can carry, on the long course: each
// runner makes some twenty thousand one-pixel attempts a step. Arg: course variant.
void BM_SixGiants(benchmark::State& state) {
    GameState g;
    g.raceDistance = 2;
    g.courseVariant = static_cast<std::uint8_t>(state.range(0));
    RaceField f;
    for (Runner& runner : f.runners)
        runner.topSpeed = runner.stamina = runner.acceleration = runner.spurt = 3276.7;
    const RaceField fresh = f;
    CycleRandom r(13);
    wholeRaces(state, g, f, r, [&] { f = fresh; });
}
BENCHMARK(BM_SixGiants)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
