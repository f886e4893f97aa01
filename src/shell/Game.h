#pragma once
// Everything one run of the game shares: the records, the random source, the Flow of the game,
// the sound and the shell that holds the windows and the menu. Windows get a Game& and nothing
// else.

#include <cstdint>

#include "flow/flow.h"
#include "race/RaceField.h"
#include "state/GameState.h"
#include "state/random.h"
#include "state/sounds.h"

namespace pekorina {

class Book;
class Shell;

struct Game {
    GameState state;
    RaceField field;
    Random* random = nullptr;
    Sound* sound = nullptr;
    Shell* shell = nullptr;
    // The player's book: the career kept after every act, the stud book. Open from start-up on.
    Book* book = nullptr;
    // Where the player is and the acts that move the game on; the shell shows what it asks.
    Flow flow{state, field, random};
};

}  // namespace pekorina
