#pragma once
// What the game menu may ask of the Flow: games begun, ended and taken up, and the windows that
// stand beside them. The shell's menu and the tests that play from the title use only this.

#include <cstdint>
#include <string>

#include "flow/phase.h"
#include "flow/win.h"

namespace pekorina {

struct GameState;
struct RaceField;

class MenuActs {
  public:
    virtual bool newGame() = 0;
    virtual bool endCurrentGame() = 0;
    virtual bool startPrivateRace() = 0;
    virtual bool startDemo() = 0;
    virtual bool showPedigree() = 0;
    virtual bool resetGame() = 0;
    virtual bool resumeCareer(const GameState& kept, const RaceField& field, Phase phase,
                              const std::string& randomState) = 0;
    virtual bool giveUpCareer() = 0;
    virtual bool showStudBook() = 0;
    virtual bool showLeague() = 0;
    virtual bool showBeside(Win w) = 0;

  protected:
    ~MenuActs() = default;
};

}  // namespace pekorina
