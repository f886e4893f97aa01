#pragma once
// Sound cues on Qt Multimedia. One QSoundEffect on the audio thread plays them one at a time;
// the event thread decides what to play and only posts the request, except for a waiting cue,
// where it sleeps through the sound without handling any event.

#include <QTemporaryFile>
#include <memory>
#include <mutex>

#include "audio/AudioThread.h"
#include "audio/Cues.h"

class QSoundEffect;

namespace pekorina {

// What a cue came to.
struct CueDecision {
    enum class Sound { File, Beep, Silence };
    Sound sound = Sound::Silence;
    std::string path;  // the file played: the cue's own or the beep's; empty for silence
    bool loop = false;
    int waitMs = 0;  // how long play() held the caller
};

// What the sound effect holds at the moment.
struct CueNowPlaying {
    std::string path;  // empty when no cue has been started since the last stop
    bool loop = false;
    bool playing = false;
};

// The file dir + name, or the one file in dir whose name differs from it only in case; empty
// when there is neither.
std::string resolveCueFile(const std::string& dir, const std::string& name);

class QtCuePlayer final : public CuePlayer {
  public:
    QtCuePlayer();
    ~QtCuePlayer() override;

    void play(const std::string& dir, const std::string& file, CueFlags flags) override;
    void stopAll() override;

    CueDecision lastDecision() const;
    CueNowPlaying nowPlaying() const;

    // The longest a waiting cue holds the game, whatever its file says.
    static constexpr int kMaxWaitMs = 10000;
    static constexpr int kBeepHz = 880;
    static constexpr int kBeepMs = 150;

  private:
    CueDecision decide(const std::string& dir, const std::string& file, CueFlags flags);
    std::string beepFile();
    void start(const std::string& path, bool loop);  // on the audio thread

    std::shared_ptr<AudioThread> thread_;
    QSoundEffect* effect_ = nullptr;  // lives on the audio thread
    bool started_ = false;            // audio thread: a cue was started since the last stop
    QTemporaryFile beep_;
    bool beepWritten_ = false;
    mutable std::mutex decisionMutex_;
    CueDecision last_;
};

}  // namespace pekorina
