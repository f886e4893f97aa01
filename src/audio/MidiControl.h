#pragma once
// The MIDI sequencer as the game drives it: a file name and the commands "open", "play", "stop"
// and "close", plus whether the device has stopped (the end of a track included).

#include <memory>
#include <string>

namespace pekorina {

class MidiControl {
  public:
    virtual ~MidiControl() = default;
    virtual void setFileName(const std::string& path) = 0;
    virtual std::string fileName() const = 0;
    // One command string: "open", "play", "stop" or "close". Unknown or failing commands are
    // ignored; a missing or broken file leaves the device silent.
    virtual void command(const std::string& cmd) = 0;
    // True in the stopped mode: after "stop", after a track has played to its end, or when
    // nothing could be opened.
    virtual bool stopped() const = 0;
};

// The real sequencer: FluidSynth with the given General MIDI SoundFont, playing through an
// audio device when there is one (silent otherwise). The SoundFont loads in the background so
// that start-up does not wait for it.
std::unique_ptr<MidiControl> makeFluidMidiControl(const std::string& soundFontPath);

// Debian's General MIDI SoundFont.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

}  // namespace pekorina
