#pragma once
// How pekorina-sim takes its inputs: as the game takes files from another player. Every file goes
// through the game's bounded reader, and every text that came from outside is made safe to print
// before it reaches the terminal.

#include <cstddef>
#include <string>
#include <string_view>

#include "files/registration.h"
#include "files/safeFile.h"

namespace pekorina::sim {

// A stream of random numbers is the one input longer than a game file: a race of a few thousand
// steps draws tens of thousands of numbers. Still bounded, so a device or a runaway file cannot
// fill memory, and small enough to refuse in a fraction of a second.
inline constexpr std::size_t kMaxRandomsBytes = 16 * 1024 * 1024;

// A file name or a text from outside with control characters (C0, DEL and C1) replaced by "?",
// so it cannot drive the terminal.
std::string printable(std::string_view text);

// Reads the file at `path` through the game's bounded reader. On a refusal prints one line
// "pekorina-sim: cannot read WHAT PATH: REASON" on standard error and returns false.
bool readInput(const std::string& path, const char* what, std::string& out,
               std::size_t maxBytes = kMaxFileBytes);

// Reads a registration file as the game reads one. On a refusal prints one line on standard
// error: a file that could not be read as readInput tells it, a broken one as
// "pekorina-sim: COMMAND: PATH: このファイルは形式が壊れています（REASON）".
FileResult readRegistration(std::string_view command, const std::string& path,
                            RegisteredMouse& out);

// Prints one line "pekorina-sim: MESSAGE" on standard error, made printable; returns
// kExitBadInput.
int refuse(std::string_view message);

}  // namespace pekorina::sim
