#pragma once
// Subcommands of pekorina-sim. Each returns the tool's exit status.

#include <string>
#include <vector>

#include "race/RaceField.h"
#include "state/GameState.h"
#include "state/random.h"

namespace pekorina {
struct BookOpening;
}

namespace pekorina::sim {

// The tool's exit statuses, the same for every subcommand. Scripts tell a refused input from a
// race or a foal that needed more numbers than the stream held.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;      // bad arguments, or a file refused
inline constexpr int kExitStreamUsedUp = 3;  // the RANDOMS file ran out
inline constexpr int kExitWriteFailed = 4;   // standard output could not take what was written
inline constexpr int kExitBookInUse = 5;     // another writer holds the book: nothing was changed

int runBreed(const std::vector<std::string>& args);
int runPrv(const std::vector<std::string>& args);
int runTrace(const std::vector<std::string>& args);
int runForecast(const std::vector<std::string>& args);
int runRace(const std::vector<std::string>& args);
int runLeague(const std::vector<std::string>& args);
int runCareer(const std::vector<std::string>& args);
int runBook(const std::vector<std::string>& args);
int runCode(const std::vector<std::string>& args);

// The race from the field as it stands (lined up at START) to its end, a block of every runner
// for each step and then "result" with the places: what trace prints. Throws RandomExhausted.
// False, with "result" left out, when the race ran past kMostRaceSteps without ending.
bool printRace(GameState& g, RaceField& f, Random& random);
inline constexpr const char* kRaceNeverEnds = "the race runs past every limit without ending";

// What the player should hear about how the book was opened (moved aside, kept in memory only,
// in use by another writer, unreadable), or "" when it opened as it was.
std::string bookNote(const BookOpening& opening);

// For a command that writes the book: the refusal of a book it cannot write (in use by another
// writer, or one that could only be kept in memory), or kExitOk after telling on standard error
// what the opening did (moved aside).
int refuseUnwritableBook(const char* command, const BookOpening& opening);

}  // namespace pekorina::sim
