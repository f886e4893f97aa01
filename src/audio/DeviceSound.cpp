/*
 * Builds the MIDI control, the cue player and the music, and joins them with the game's sound into
 * one Sound.
 */
#include "audio/GameSound.h"
#include "audio/MidiControl.h"

namespace pekorina {

namespace {

struct Devices {
    explicit Devices(GameState& g)
        : midi(makeFluidMidiControl(kDefaultSoundFont)), cues(makeQtCuePlayer()), music(g, *midi) {}
    // Declared before music, which is built on *midi and so must be destroyed first.
    std::unique_ptr<MidiControl> midi;
    std::unique_ptr<CuePlayer> cues;
    Music music;
};

// The devices are made first and go last.
class DeviceSound final : private Devices, public GameSound {
  public:
    explicit DeviceSound(GameState& g) : Devices(g), GameSound(g, music, *cues) {}
};

}  // namespace

std::unique_ptr<Sound> makeDeviceSound(GameState& g) {
    return std::make_unique<DeviceSound>(g);
}

}  // namespace pekorina
