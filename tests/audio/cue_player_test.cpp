// The cue player on Qt Multimedia: what each cue comes to, one cue at a time, and a waiting cue
// that holds the event thread without handling events.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/QtCuePlayer.h"
#include "audio/Wav.h"

namespace pekorina {
namespace {

using Sound = CueDecision::Sound;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string le(std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// A WAV file with the given format fields; `extra` chunks go between "fmt " and "data", and the
// data chunk may claim more bytes than it holds.
std::string wav(int format, int channels, int rate, int bits, std::uint32_t dataBytes,
                std::uint32_t claimed = 0, const std::string& extra = "") {
    std::string fmt = le(format, 2) + le(channels, 2) + le(rate, 4) +
                      le(rate * channels * bits / 8, 4) + le(channels * bits / 8, 2) + le(bits, 2);
    if (format == 0xFFFE)
        fmt += le(22, 2) + le(bits, 2) + le(0, 4) + le(3, 2) + std::string(14, 'g');
    const std::string body = "WAVEfmt " + le(fmt.size(), 4) + fmt + extra + "data" +
                             le(claimed ? claimed : dataBytes, 4) + std::string(dataBytes, '\0');
    return "RIFF" + le(body.size(), 4) + body;
}

TEST(WavDuration, ReadsTheLengthOfFilesTheSoundPlayerCanPlay) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.wav").toStdString();
    const struct {
        const char* name;
        std::string bytes;
        std::optional<int> ms;
    } cases[] = {
        {"16-bit mono", wav(1, 1, 8000, 16, 1600), 100},
        {"8-bit stereo after an odd LIST chunk",
         wav(1, 2, 11025, 8, 22050, 0, "LIST" + le(3, 4) + std::string("abc\0", 4)), 1000},
        {"float in an extensible header", wav(0xFFFE, 2, 8000, 32, 32000), 500},
        {"cut off: the file holds less than the header says", wav(1, 1, 8000, 16, 800, 16000), 50},
        {"compressed (ADPCM)", wav(2, 1, 8000, 4, 800), std::nullopt},
        {"no data chunk", wav(1, 1, 8000, 16, 0).substr(0, 36), std::nullopt},
        {"not RIFF", "hello, this is not a sound file", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        EXPECT_EQ(wavDurationMs(path), c.ms);
    }
    EXPECT_EQ(wavDurationMs(dir.filePath("missing.wav").toStdString()), std::nullopt);
}

class CuePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        appDir = QDir(dir.path()).absolutePath().toStdString() + "/";
    }
    void tone(const std::string& name, int ms) {
        ASSERT_TRUE(writeToneWav(appDir + name, 440, ms));
    }
    // The audio thread loads a file in the background; waits (without this thread's event loop)
    // until the effect plays or the bound passes.
    CueNowPlaying settle(QtCuePlayer& cues, bool playing) {
        CueNowPlaying now = cues.nowPlaying();
        for (int i = 0; i < 200 && now.playing != playing; ++i) {
            QThread::msleep(10);
            now = cues.nowPlaying();
        }
        return now;
    }

    QTemporaryDir dir;
    std::string appDir;
};

TEST_F(CuePlayerTest, EachCueComesToItsFileTheBeepOrSilence) {
    const struct {
        const char* name;
        const char* fileInDir;  // nullptr: the folder is empty
        CueSound cue;
        Sound sound;
        const char* plays;  // the file that plays, when it is the cue's own
        bool loop;
        int waitMs;
    } cases[] = {
        {"crowd loops", "people1.wav", kCuePeople1, Sound::File, "people1.wav", true, 0},
        {"fanfare once", "fanfale2.wav", kCueFanfare2, Sound::File, "fanfale2.wav", false, 0},
        {"missing crowd is silent", nullptr, kCuePeople2, Sound::Silence, "", false, 0},
        {"broken fanfare is silent", "fanfale1.wav", kCueFanfare1, Sound::Silence, "", false, 0},
        {"Stop.wav asked as stop.wav", "Stop.wav", kCueStopWait, Sound::File, "Stop.wav", false,
         300},
        {"stop.wav asked as Stop.wav", "stop.wav", kCueStop, Sound::File, "stop.wav", false, 0},
        {"missing stop beeps", nullptr, kCueStop, Sound::Beep, "", false, 0},
        {"missing stop with wait beeps and waits", nullptr, kCueStopWait, Sound::Beep, "", false,
         QtCuePlayer::kBeepMs},
        {"broken stop beeps", "Stop.wav", kCueStop, Sound::Beep, "", false, 0},
    };
    QtCuePlayer cues;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : std::filesystem::directory_iterator(appDir))
            std::filesystem::remove(f);
        if (c.fileInDir && c.sound == Sound::File) tone(c.fileInDir, 300);
        if (c.fileInDir && c.sound != Sound::File) writeBytes(appDir + c.fileInDir, "RIFF junk");

        cues.play(appDir, c.cue.file, c.cue.flags);
        const CueDecision d = cues.lastDecision();
        EXPECT_EQ(d.sound, c.sound);
        EXPECT_EQ(d.loop, c.loop);
        EXPECT_EQ(d.waitMs, c.waitMs);
        if (c.sound == Sound::File) {
            EXPECT_EQ(d.path, appDir + c.plays);
        } else if (c.sound == Sound::Silence) {
            EXPECT_EQ(d.path, "");
        } else {
            // The default sound is a file of its own that the player can play.
            EXPECT_EQ(wavDurationMs(d.path), QtCuePlayer::kBeepMs);
        }
    }
}

TEST_F(CuePlayerTest, ANewCueEndsTheOnePlayingEvenASilentOne) {
    tone("people1.wav", 300);
    tone("fanfale1.wav", 300);
    QtCuePlayer cues;

    cues.play(appDir, kCuePeople1.file, kCuePeople1.flags);
    CueNowPlaying now = settle(cues, true);
    EXPECT_TRUE(now.playing);
    EXPECT_EQ(now.path, appDir + "people1.wav");
    EXPECT_TRUE(now.loop);

    cues.play(appDir, kCueFanfare1.file, kCueFanfare1.flags);
    now = cues.nowPlaying();
    EXPECT_EQ(now.path, appDir + "fanfale1.wav");
    EXPECT_FALSE(now.loop);

    cues.play(appDir, kCuePeople1.file, kCuePeople1.flags);
    ASSERT_TRUE(settle(cues, true).playing);
    // people2.wav is missing and silent: the crowd still stops.
    cues.play(appDir, kCuePeople2.file, kCuePeople2.flags);
    now = cues.nowPlaying();
    EXPECT_FALSE(now.playing);
    EXPECT_EQ(now.path, "");

    cues.play(appDir, kCuePeople1.file, kCuePeople1.flags);
    ASSERT_TRUE(settle(cues, true).playing);
    cues.stopAll();
    EXPECT_FALSE(cues.nowPlaying().playing);
}

TEST_F(CuePlayerTest, AWaitingCueHoldsTheCallerForItsLengthWithoutHandlingEvents) {
    tone("Stop.wav", 400);
    QtCuePlayer cues;
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });

    QElapsedTimer clock;
    clock.start();
    cues.play(appDir, kCueStopWait.file, kCueStopWait.flags);
    EXPECT_FALSE(timerRan);
    EXPECT_GE(clock.elapsed(), 400);

    // The timer was due all along: it runs as soon as the event loop gets a turn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerRan);
}

}  // namespace
}  // namespace pekorina
