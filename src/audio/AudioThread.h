#pragma once
// The one thread that owns the sound objects (the music output and the cue player). The event
// thread only posts requests to it, so a slow device or a SoundFont being loaded never holds up
// a paint, and a waiting cue can block the event thread while the sound plays on.

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace pekorina {

class AudioThread {
  public:
    // The running audio thread; started by the first device that asks for it, ended when the
    // last device holding it is gone.
    static std::shared_ptr<AudioThread> get();
    ~AudioThread();
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // Runs the task on the audio thread later, in the order posted.
    void post(std::function<void()> task);
    // Runs the task on the audio thread and returns once it has run.
    void call(const std::function<void()>& task);
    QObject* context() const { return context_; }

  private:
    AudioThread();
    QThread thread_;
    QObject* context_;
};

// Qt Multimedia and the sound server complain on stderr when the machine has no audio device;
// the game runs on in silence instead, so those few messages are dropped (all others pass on).
void muteNoDeviceMessages();

}  // namespace pekorina
