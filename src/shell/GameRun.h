#pragma once
// One run of the game with the real sound devices: what the program starts.

#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "state/random.h"

class QTranslator;

namespace pekorina {

struct Game;
struct GameState;
class Shell;
class Sound;

// The real sound devices (FluidSynth and Qt Multimedia), made by the audio layer.
std::unique_ptr<Sound> makeDeviceSound(GameState& g);

// Qt's own texts (its file dialogs, the standard buttons of its boxes) in Japanese, from Qt's
// translations installed with the system; the translator, owned by the application, or nullptr
// when they are not installed.
QTranslator* installQtTranslations();

class GameRun {
  public:
    GameRun();
    ~GameRun();
    // Start-up in the game's order (the random source is seeded already), then the main window.
    // The player's book lies in the game's folder unless bookDir names another. Returns the
    // program's exit status when this start ends at once (another game on the book took its
    // command line); nothing when the event loop is to run.
    std::optional<int> start(const std::string& exeDir, const std::string& bookDir = {},
                             const QStringList& commandLine = {});
    Shell& shell() { return *shell_; }
    Game& game() { return *game_; }

  private:
    ClockRandom random_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<Shell> shell_;
};

}  // namespace pekorina
