#pragma once
// The MIDI sequencer as the game drives it: a file name and the commands open, play, stop and
// close, plus whether the device has stopped (the end of a track included).

#include <memory>
#include <string>

namespace pekorina {

// The only commands there are: a command the device does not know cannot even be written.
enum class MidiCommand { Open, Play, Stop, Close };

// "open", "play", "stop" or "close": the command as logs and tests spell it.
constexpr const char* commandName(MidiCommand cmd) {
    switch (cmd) {
        case MidiCommand::Open:
            return "open";
        case MidiCommand::Play:
            return "play";
        case MidiCommand::Stop:
            return "stop";
        case MidiCommand::Close:
            return "close";
    }
    return "";
}

class MidiControl {
  public:
    virtual ~MidiControl() = default;
    virtual void setFileName(const std::string& path) = 0;
    virtual std::string fileName() const = 0;
    // A command that fails is ignored: a missing or broken file leaves the device silent.
    virtual void command(MidiCommand cmd) = 0;
    // True in the stopped mode: after Stop, after a track has played to its end, or when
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
