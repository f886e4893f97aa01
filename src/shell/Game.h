#pragma once
// Everything one run of the game shares: the records, the random source, the sound and the
// shell that holds the windows and the menu. Windows get a Game& and nothing else.

#include <string>

#include "audio/Cues.h"
#include "audio/Music.h"
#include "race/RaceField.h"
#include "state/GameState.h"
#include "state/random.h"

namespace pekorina {

class Shell;

struct Game {
    GameState state;
    RaceField field;
    Random* random = nullptr;
    Music* music = nullptr;
    CuePlayer* cues = nullptr;
    Shell* shell = nullptr;

    double rnd() { return random->next(); }
    void playTrack() { music->playTrack(); }
    void stopMusic() { music->stopMusic(); }
    void playCue(const CueSpec& cue) { cues->play(state.dataDir, cue.file, cue.flags); }
};

}  // namespace pekorina
