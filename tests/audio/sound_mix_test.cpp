// The balance between the music and the cues: every track rendered offline through the game's
// own music device, set against the cue files the game plays, all from the program's directory.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "audio/FluidMidiControl.h"
#include "audio/Music.h"
#include "state/GameState.h"

namespace pekorina {
namespace {

constexpr int kRate = FluidMidiControl::kSampleRate;

struct Level {
    double rmsDb = -200;   // over every sample of every channel, dB below full scale
    double peakDb = -200;  // the largest sample
    double peak = 0;       // the same as a fraction of full scale
    double seconds = 0;
};

double toDb(double v) {
    return v > 0 ? 20 * std::log10(v) : -200;
}

Level levelOf(const std::vector<float>& interleaved, int channels, int rate) {
    double sum = 0, top = 0;
    for (float s : interleaved) {
        sum += static_cast<double>(s) * s;
        top = std::max(top, static_cast<double>(std::fabs(s)));
    }
    Level l;
    if (!interleaved.empty()) l.rmsDb = toDb(std::sqrt(sum / interleaved.size()));
    l.peakDb = toDb(top);
    l.peak = top;
    l.seconds = static_cast<double>(interleaved.size()) / channels / rate;
    return l;
}

// The samples of a 16-bit PCM WAV as fractions of full scale; empty for anything else.
std::vector<float> readWav16(const std::string& path, int& channels, int& rate) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    auto le = [&](size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
        return v;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return {};
    int bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const size_t size = le(at + 4, 4);
        const size_t body = at + 8;
        if (!std::memcmp(b.data() + at, "fmt ", 4) && size >= 16 && body + 16 <= b.size()) {
            format = static_cast<int>(le(body, 2));
            channels = static_cast<int>(le(body + 2, 2));
            rate = static_cast<int>(le(body + 4, 4));
            bits = static_cast<int>(le(body + 14, 2));
        } else if (!std::memcmp(b.data() + at, "data", 4)) {
            if (format != 1 || bits != 16 || channels < 1) return {};
            const size_t n = std::min(size, b.size() - body) / 2;
            std::vector<float> out(n);
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<std::int16_t>(le(body + 2 * i, 2)) / 32768.0f;
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

// One full loop of a track as the game plays it, from playTrack to the end of its sound (the
// device reports the end with the track's last tick; any silence before it is not music).
std::vector<float> renderLoop(GameState& state, FluidMidiControl& midi, Track track) {
    Music music(state, midi);
    music.playTrack(track);
    std::vector<float> all;
    constexpr int kBlock = kRate / 10;
    for (int block = 0; block < 300 * 10 && !midi.stopped(); ++block) {
        const std::vector<float> part = midi.render(kBlock);
        all.insert(all.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(midi.stopped()) << trackFile(track) << " never came to its end";
    music.stopMusic();
    // Below -80 dBFS: inaudible.
    const auto lastSound =
        std::find_if(all.rbegin(), all.rend(), [](float s) { return std::fabs(s) > 1e-4f; });
    const auto heard = static_cast<size_t>(all.rend() - lastSound);
    all.resize((heard + 1) / 2 * 2);  // whole frames
    return all;
}

const Track kTracks[] = {Track::Open, Track::Normal, Track::Gaisen, Track::Demo, Track::Last};
const char* const kCues[] = {"fanfale1.wav", "fanfale2.wav", "Stop.wav",
                             "people1.wav",  "people2.wav",  "people3.wav"};

TEST(SoundMix, MusicAndCuesSitAtOneLevelWithoutClipping) {
    if (!std::filesystem::exists(kDefaultSoundFont)) GTEST_SKIP() << "no General MIDI SoundFont";
    const std::string dir = QCoreApplication::applicationDirPath().toStdString() + "/";
    GameState state;
    state.dataDir = dir;
    FluidMidiControl midi(kDefaultSoundFont, MidiOutput::Offline);
    ASSERT_TRUE(midi.waitUntilReady());

    std::map<std::string, Level> music, cue;
    std::printf("%-14s %9s %9s %8s\n", "sound", "rms dBFS", "peak dBFS", "seconds");
    for (const Track track : kTracks) {
        const Level l = levelOf(renderLoop(state, midi, track), 2, kRate);
        music[trackFile(track)] = l;
        std::printf("%-14s %9.1f %9.1f %8.1f\n", trackFile(track), l.rmsDb, l.peakDb, l.seconds);
    }
    for (const char* name : kCues) {
        int channels = 0, rate = 0;
        const std::vector<float> samples = readWav16(dir + name, channels, rate);
        ASSERT_FALSE(samples.empty()) << name << " is not a 16-bit PCM WAV";
        const Level l = levelOf(samples, channels, rate);
        cue[name] = l;
        std::printf("%-14s %9.1f %9.1f %8.1f\n", name, l.rmsDb, l.peakDb, l.seconds);
    }

    double loudest = -200, quietest = 0;
    for (const auto& [track, l] : music) {
        SCOPED_TRACE(track);
        // A few seconds of a track is no loop: the render stopped early.
        EXPECT_GT(l.seconds, 30);
        loudest = std::max(loudest, l.rmsDb);
        quietest = std::min(quietest, l.rmsDb);
        EXPECT_LT(l.peak, 1.0) << "a rendered sample at full scale";
    }
    std::printf("music spread %.1f dB\n", loudest - quietest);
    EXPECT_LE(loudest - quietest, 4.0) << "the tracks differ too much in loudness";

    for (const char* name : {"fanfale1.wav", "fanfale2.wav", "Stop.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_LE(cue[name].rmsDb, loudest + 3.0);
        EXPECT_LE(cue[name].rmsDb, quietest + 6.0);
    }
    EXPECT_LT(cue["people1.wav"].rmsDb, cue["people2.wav"].rmsDb);
    EXPECT_LT(cue["people2.wav"].rmsDb, cue["people3.wav"].rmsDb);
    EXPECT_LE(cue["people3.wav"].rmsDb, cue["fanfale1.wav"].rmsDb);
    EXPECT_LE(cue["people3.wav"].rmsDb, cue["fanfale2.wav"].rmsDb);
    for (const auto& [name, l] : cue) EXPECT_LE(l.peakDb, -1.0) << name;
}

}  // namespace
}  // namespace pekorina
