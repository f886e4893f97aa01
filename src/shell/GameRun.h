#pragma once
// One run of the game with the real sound devices: what the program starts.

#include <memory>
#include <string>

#include "audio/Cues.h"
#include "audio/MidiControl.h"
#include "audio/Music.h"
#include "shell/Game.h"
#include "shell/Shell.h"

namespace pekorina {

class GameRun {
  public:
    GameRun();
    ~GameRun();
    // Start-up in the game's order (the random source is seeded already), then the main window.
    void start(const std::string& exeDir);
    Shell& shell() { return *shell_; }

  private:
    ClockRandom random_;
    std::unique_ptr<MidiControl> midi_;
    std::unique_ptr<CuePlayer> cues_;
    Game game_;
    Music music_;
    std::unique_ptr<Shell> shell_;
};

}  // namespace pekorina
