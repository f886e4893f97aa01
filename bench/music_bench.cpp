// The music's synthesis: one second of each track rendered through the real FluidSynth device,
// as the audio output pulls it. "core_%" is the share of one core that playing the track costs,
// before the output's own overhead.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <ctime>
#include <filesystem>
#include <string>

#include "audio/FluidMidiControl.h"

namespace pekorina {
namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the audio output asks for at a time.
constexpr int kBlockFrames = 2048;

void BM_MusicTrack(benchmark::State& state, const char* track) {
    if (!std::filesystem::exists(kDefaultSoundFont)) {
        state.SkipWithError("no General MIDI SoundFont");
        return;
    }
    FluidMidiControl midi(kDefaultSoundFont, MidiOutput::Offline);
    if (!midi.waitUntilReady()) {
        state.SkipWithError("no synthesiser");
        return;
    }
    midi.setFileName(QCoreApplication::applicationDirPath().toStdString() + "/" + track + ".mid");
    const auto play = [&] {
        midi.command(MidiCommand::Close);
        midi.command(MidiCommand::Open);
        midi.command(MidiCommand::Play);
    };
    play();
    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) {
        for (int done = 0; done < FluidMidiControl::kSampleRate; done += kBlockFrames) {
            benchmark::DoNotOptimize(midi.render(kBlockFrames));
            if (midi.stopped()) play();  // every track loops
        }
    }
    // One iteration is one second of music.
    state.counters["core_%"] =
        100.0 * (threadCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_MusicTrack, open, "open")->Unit(benchmark::kMillisecond)->MinTime(10);
BENCHMARK_CAPTURE(BM_MusicTrack, normal, "normal")->Unit(benchmark::kMillisecond)->MinTime(10);
BENCHMARK_CAPTURE(BM_MusicTrack, gaisen, "gaisen")->Unit(benchmark::kMillisecond)->MinTime(10);
BENCHMARK_CAPTURE(BM_MusicTrack, demo, "demo")->Unit(benchmark::kMillisecond)->MinTime(10);
BENCHMARK_CAPTURE(BM_MusicTrack, last, "last")->Unit(benchmark::kMillisecond)->MinTime(10);

}  // namespace
}  // namespace pekorina
