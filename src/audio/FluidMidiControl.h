#pragma once
// The MIDI sequencer on FluidSynth. The synthesiser is rendered into a Qt audio sink on the audio
// thread; the player's clock is the rendered samples, so a track advances exactly as fast as it is
// heard, and a test can drive it by rendering without any device.

#include <fluidsynth/types.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "audio/AudioThread.h"
#include "audio/MidiControl.h"

namespace pekorina {

enum class MidiOutput {
    Device,   // the default audio output; silent when the machine has none
    Offline,  // no output: samples come only from render()
};

class FluidMidiControl final : public MidiControl {
  public:
    FluidMidiControl(const std::string& soundFontPath, MidiOutput output);
    ~FluidMidiControl() override;

    void setFileName(const std::string& path) override;
    std::string fileName() const override;
    void command(const std::string& cmd) override;
    bool stopped() const override;

    // Blocks until the background start (SoundFont, output) has finished; true when the
    // synthesiser is there to play.
    bool waitUntilReady();
    // Renders frames of stereo sound (interleaved left, right) as the output would hear them;
    // silence when there is no synthesiser.
    std::vector<float> render(int frames);

    static constexpr int kSampleRate = 44100;
    // The music's level: the synthesiser's output gain. The tracks are balanced among
    // themselves in their files; this sets them all against the cues.
    static constexpr double kMusicGain = 0.75;

  private:
    class Source;
    void start(const std::string& soundFontPath, MidiOutput output);
    void openPlayer();  // with mutex_ held and the synthesiser ready
    void dropPlayer();  // with mutex_ held
    void renderLocked(float* interleaved, int frames);

    std::shared_ptr<AudioThread> thread_;
    mutable std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::string file_;
    std::string openedFile_;   // the file name at the time of "open"
    bool ready_ = false;       // the background start has finished
    bool opened_ = false;      // "open" took, or waits for the start to take
    bool playWanted_ = false;  // "play" since the last "stop" or "close"
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;  // null when the SoundFont or the output is missing
    fluid_player_t* player_ = nullptr;
    long quietFrames_ = 0;  // frames rendered with no voice and no track playing
    // Owned by the audio thread.
    QObject* sink_ = nullptr;
    Source* source_ = nullptr;
};

}  // namespace pekorina
