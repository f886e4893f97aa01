#include "shell/GameRun.h"

namespace pekorina {

GameRun::GameRun() : sound_(makeDeviceSound(game_.state)) {
    game_.random = &random_;
    game_.sound = sound_.get();
    shell_ = std::make_unique<Shell>(game_);
    game_.shell = shell_.get();
    registerWindows(*shell_);
}

// The windows go before the sound they may still call.
GameRun::~GameRun() {
    shell_.reset();
}

void GameRun::start(const std::string& exeDir, const std::string& bookDir) {
    shell_->startUp(exeDir, bookDir);
    shell_->show();
}

}  // namespace pekorina
