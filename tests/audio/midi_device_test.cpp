// The music device on real FluidSynth, rendered offline: no sound card needed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/FluidMidiControl.h"
#include "audio/Music.h"
#include "state/GameState.h"

namespace pekorina {
namespace {

constexpr int kRate = FluidMidiControl::kSampleRate;

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// One track, 96 ticks a quarter at the default 120 bpm: a quarter note (0.5 s) of `key`.
std::vector<unsigned char> oneNoteSmf(unsigned char key = 60) {
    const std::vector<unsigned char> track = {0x00, 0x90, key,  0x64, 0x60, 0x80,
                                              key,  0x00, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<unsigned char> smf = {
        'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(track.size())};
    for (unsigned char b : track) smf.push_back(b);
    return smf;
}

// Below -80 dB: what is left of a reverb tail, inaudible.
constexpr float kSilence = 1e-4f;
// A General MIDI piano note at the default gain peaks well above this.
constexpr float kSound = 0.01f;

float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

// Renders in 0.1 s blocks until the device reports stopped; false if it never does within
// `seconds` of sound.
bool renderUntilStopped(FluidMidiControl& midi, double seconds) {
    for (int block = 0; block < seconds * 10; ++block) {
        if (midi.stopped()) return true;
        midi.render(kRate / 10);
    }
    return midi.stopped();
}

// Two one-note tracks in a folder of their own.
class MidiTracks : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        appDir = QDir(dir.path()).absolutePath().toStdString() + "/";
        writeBytes(appDir + "open.mid", oneNoteSmf(60));
        writeBytes(appDir + "normal.mid", oneNoteSmf(67));
        state.dataDir = appDir;
        state.musicTrack = Track::Open;
    }

    QTemporaryDir dir;
    std::string appDir;
    GameState state;
};

// The tracks played through the installed SoundFont.
class MidiDevice : public MidiTracks {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDefaultSoundFont))
            GTEST_SKIP() << "no General MIDI SoundFont";
        MidiTracks::SetUp();
    }
};

TEST_F(MidiDevice, OpenAndPlayBeforeTheSoundFontIsInStartOnceItIs) {
    FluidMidiControl midi(kDefaultSoundFont, MidiOutput::Offline);
    midi.setFileName(appDir + "open.mid");
    midi.command(MidiCommand::Open);
    midi.command(MidiCommand::Play);
    EXPECT_FALSE(midi.stopped());
    ASSERT_TRUE(midi.waitUntilReady());
    EXPECT_FALSE(midi.stopped());
    EXPECT_GT(peak(midi.render(kRate / 5)), kSound);
}

TEST_F(MidiDevice, TrackEndReportsStoppedAndTheStatusCheckPlaysItAgain) {
    FluidMidiControl midi(kDefaultSoundFont, MidiOutput::Offline);
    ASSERT_TRUE(midi.waitUntilReady());
    Music music(state, midi);
    music.playTrack(Track::Open);
    EXPECT_TRUE(music.statusChecksRunning());
    EXPECT_GT(peak(midi.render(kRate / 5)), kSound);
    // The note lasts 0.5 s: the end is reported with its last tick, not after the reverb has
    // died away, so the loop comes round without a gap.
    ASSERT_TRUE(renderUntilStopped(midi, 0.5));

    music.checkStatus();
    EXPECT_FALSE(midi.stopped());
    EXPECT_EQ(midi.fileName(), appDir + "open.mid");
    EXPECT_GT(peak(midi.render(kRate / 5)), kSound);
    // And again at the next end: every track loops.
    ASSERT_TRUE(renderUntilStopped(midi, 10));
    music.checkStatus();
    EXPECT_GT(peak(midi.render(kRate / 5)), kSound);
}

TEST_F(MidiDevice, MusicOffSilencesAndBackOnPlaysTheTrackChosenMeanwhile) {
    FluidMidiControl midi(kDefaultSoundFont, MidiOutput::Offline);
    ASSERT_TRUE(midi.waitUntilReady());
    Music music(state, midi);
    music.playTrack(Track::Open);
    midi.render(kRate / 10);

    music.musicOff();
    EXPECT_TRUE(midi.stopped());
    EXPECT_FALSE(music.statusChecksRunning());
    midi.render(3 * kRate);  // past any reverb tail
    EXPECT_LT(peak(midi.render(kRate / 10)), kSilence);

    music.playTrack(Track::Normal);
    EXPECT_EQ(midi.fileName(), appDir + "open.mid");
    EXPECT_LT(peak(midi.render(kRate / 10)), kSilence);

    // Back on, the track the game went to while off plays.
    music.musicOn();
    EXPECT_EQ(midi.fileName(), appDir + "normal.mid");
    EXPECT_FALSE(midi.stopped());
    EXPECT_GT(peak(midi.render(kRate / 5)), kSound);
}

// Whatever lies under a track's name, the device opens it at once and stays silent unless it is
// a playable track of at most kMaxTrackBytes in a regular file.
TEST_F(MidiDevice, UnplayableFilesLeaveTheDeviceSilentAndStopped) {
    std::vector<unsigned char> cutTrack = oneNoteSmf();
    cutTrack.resize(cutTrack.size() - 6);  // the track promises more than is there
    // A good track with trailing bytes that bring it over the limit.
    std::vector<unsigned char> oversized = oneNoteSmf();
    oversized.resize(FluidMidiControl::kMaxTrackBytes + 1);
    const auto file = [](std::vector<unsigned char> bytes) {
        return [bytes](const std::string& path) { writeBytes(path, bytes); };
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"missing", [](const std::string&) {}},
        {"text", file({'n', 'o', 't', ' ', 'a', ' ', 'M', 'I', 'D', 'I', ' ', 'f', 'i', 'l', 'e'})},
        {"cut-off track", file(cutTrack)},
        {"header only", file({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96})},
        {"over the size limit", file(oversized)},
        // Opening either used to hang the game or fill its memory.
        {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/zero",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    FluidMidiControl midi(kDefaultSoundFont, MidiOutput::Offline);
    ASSERT_TRUE(midi.waitUntilReady());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = appDir + "bad.mid";
        std::filesystem::remove(path);
        c.make(path);
        midi.command(MidiCommand::Close);
        midi.setFileName(path);
        midi.command(MidiCommand::Open);
        midi.command(MidiCommand::Play);
        EXPECT_TRUE(renderUntilStopped(midi, 5));
        EXPECT_LT(peak(midi.render(kRate / 10)), kSilence);
    }
    // The device still plays a good file afterwards.
    midi.command(MidiCommand::Close);
    midi.setFileName(appDir + "open.mid");
    midi.command(MidiCommand::Open);
    midi.command(MidiCommand::Play);
    EXPECT_GT(peak(midi.render(kRate / 5)), kSound);
}

TEST_F(MidiTracks, MissingSoundFontIsSilentAndStopped) {
    FluidMidiControl midi(appDir + "none.sf2", MidiOutput::Offline);
    midi.setFileName(appDir + "open.mid");
    midi.command(MidiCommand::Open);
    midi.command(MidiCommand::Play);
    EXPECT_FALSE(midi.waitUntilReady());
    EXPECT_TRUE(midi.stopped());
    EXPECT_LT(peak(midi.render(kRate / 10)), kSilence);
    // The status check keeps trying without harm.
    Music music(state, midi);
    music.checkStatus();
    EXPECT_TRUE(midi.stopped());
}

TEST_F(MidiDevice, WithoutAnAudioOutputTheRealDeviceStaysSilent) {
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this machine has an output";
    FluidMidiControl midi(kDefaultSoundFont, MidiOutput::Device);
    midi.setFileName(appDir + "open.mid");
    midi.command(MidiCommand::Open);
    midi.command(MidiCommand::Play);
    EXPECT_FALSE(midi.waitUntilReady());
    EXPECT_TRUE(midi.stopped());
}

}  // namespace
}  // namespace pekorina
