#pragma once
// The MIDI sequencer on FluidSynth. The synthesiser is rendered into a Qt audio sink on the audio
// thread; the player's clock is the rendered samples, so a track advances exactly as fast as it is
// heard, and a test can drive it by rendering without any device.

#include <fluidsynth/types.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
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
    void command(MidiCommand cmd) override;
    bool stopped() const override;

    // Blocks until the background start (SoundFont, output) has finished; true when the
    // synthesiser is there to play.
    bool waitUntilReady();
    // Renders frames of stereo sound (interleaved left, right) as the output would hear them;
    // silence when there is no synthesiser.
    std::vector<float> render(int frames);

    // A track file larger than this is refused: ours are a few kilobytes.
    static constexpr std::size_t kMaxTrackBytes = 1024 * 1024;
    static constexpr int kSampleRate = 44100;
    // The music's level: the synthesiser's output gain. The tracks are balanced among
    // themselves in their files; this sets them all against the cues.
    static constexpr double kMusicGain = 0.75;

  private:
    class Source;
    // Hands each FluidSynth object back to its own delete function.
    struct FluidDelete {
        void operator()(fluid_settings_t* settings) const;
        void operator()(fluid_synth_t* synth) const;
        void operator()(fluid_player_t* player) const;
    };
    using SettingsPtr = std::unique_ptr<fluid_settings_t, FluidDelete>;
    using SynthPtr = std::unique_ptr<fluid_synth_t, FluidDelete>;
    using PlayerPtr = std::unique_ptr<fluid_player_t, FluidDelete>;

    void start(const std::string& soundFontPath, MidiOutput output);
    void openPlayer();  // with mutex_ held and the synthesiser ready
    void dropPlayer();  // with mutex_ held
    // Open took: a player is open, or one will be once the start has finished. With mutex_ held.
    bool isOpen() const { return openPending_ || player_; }
    void renderLocked(float* interleaved, int frames);

    std::shared_ptr<AudioThread> thread_;
    mutable std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::string file_;
    std::string openedFile_;    // the file name at the time of Open
    bool ready_ = false;        // the background start has finished
    bool openPending_ = false;  // Open came before the start had finished
    bool playWanted_ = false;   // Play since the last Stop or Close
    // Declared in the order they depend on each other, so that they go player first; the
    // destructor lets them go by hand anyway, under the lock the audio thread renders with.
    SettingsPtr settings_;
    SynthPtr synth_;        // null when the SoundFont or the output is missing
    PlayerPtr player_;      // null while no file is open
    long quietFrames_ = 0;  // frames rendered with no voice and no track playing
    // Owned by the audio thread.
    QObject* sink_ = nullptr;
    Source* source_ = nullptr;
};

}  // namespace pekorina
