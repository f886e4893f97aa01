#pragma once
// The game's sound on a MIDI device and a cue player.

#include <memory>

#include "audio/Cues.h"
#include "audio/Music.h"
#include "state/GameState.h"
#include "state/sounds.h"

namespace pekorina {

// Tracks go to the music (which knows the music menu), cues to the cue player by their files in
// the data folder.
class GameSound : public Sound {
  public:
    GameSound(GameState& g, Music& music, CuePlayer& cues) : g_(g), music_(music), cues_(cues) {}

    void playTrack(Track track) override { music_.playTrack(track); }
    void stopMusic() override { music_.stopMusic(); }
    void playCue(Cue cue) override {
        const CueSound& sound = cueSound(cue);
        cues_.play(g_.dataDir, sound.file, sound.flags);
    }
    void silenceCues() override { cues_.stopAll(); }
    void setMusicOff(bool off) override {
        if (off)
            music_.musicOff();
        else
            music_.musicOn();
    }
    void shutDown() override { music_.shutDown(); }

  private:
    GameState& g_;
    Music& music_;
    CuePlayer& cues_;
};

// The real devices: FluidSynth with the system's General MIDI SoundFont, and Qt Multimedia.
std::unique_ptr<Sound> makeDeviceSound(GameState& g);

}  // namespace pekorina
