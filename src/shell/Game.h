#pragma once
// Everything one run of the game shares: the records, the random source, the Flow of the game,
// the sound and the shell that holds the windows and the menu. Windows get a Game& and nothing
// else, and see of the Flow only the acts of their own kind (breeding(), career(), ...), so a
// change to the Flow's insides rebuilds none of them.

#include <cstdint>
#include <memory>

#include "flow/phase.h"
#include "flow/win.h"
#include "race/RaceField.h"
#include "state/GameState.h"
#include "state/random.h"
#include "state/sounds.h"

namespace pekorina {

class Book;
class BookView;
class BookActs;
class BreedingActs;
class CareerActs;
class Flow;
class MenuActs;
class PrivateRaceActs;
class RaceActs;
class Shell;

struct Game {
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameState state;
    RaceField field;
    Random* random = nullptr;
    Sound* sound = nullptr;
    Shell* shell = nullptr;
    // The player's book: the career kept after every act, the stud book. Open from start-up on.
    // Windows read it through bookView() (book/view.h), and write to it only through the Book.
    Book* book = nullptr;
    BookView bookView() const;

    // Where the player is and the acts that move the game on; the shell shows what it asks. The
    // whole Flow is for the shell, the book's keeper and tests that play it step by step.
    Flow& flow() { return *flow_; }
    const Flow& flow() const { return *flow_; }
    Phase phase() const;
    Mode mode() const;
    // The player closed window `w` with its close box.
    bool windowClosed(Win w);

    MenuActs& menu();
    BreedingActs& breeding();
    CareerActs& career();
    RaceActs& race();
    PrivateRaceActs& privateRace();
    BookActs& bookActs();

  private:
    std::unique_ptr<Flow> flow_;
};

}  // namespace pekorina
