#include "shell/GameRun.h"

namespace pekorina {

GameRun::GameRun()
    : midi_(makeFluidMidiControl(kDefaultSoundFont)),
      cues_(makeQtCuePlayer()),
      music_(game_.state, *midi_) {
    game_.random = &random_;
    game_.music = &music_;
    game_.cues = cues_.get();
    shell_ = std::make_unique<Shell>(game_);
    game_.shell = shell_.get();
    registerWindows(*shell_);
}

// The windows go before the sound devices they may still call.
GameRun::~GameRun() {
    shell_.reset();
}

void GameRun::start(const std::string& exeDir) {
    shell_->startUp(exeDir);
    shell_->show();
}

}  // namespace pekorina
