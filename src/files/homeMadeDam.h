#pragma once
// The home-made dam file "MData.dat": a retired mouse's pedigree kept as the next dam.

#include <string>

#include "files/safeFile.h"
#include "state/GameState.h"

namespace pekorina {

inline constexpr const char* kHomeMadeDamFile = "MData.dat";
inline constexpr const char* kHomeMadeDamWrittenMessage = "自家製母チュウとして繁殖入りしました";
inline constexpr const char* kHomeMadeDamBrokenMessage = "データファイルが存在しないか壊れています";

// Writes pedigreeCode to appDir + "MData.dat" atomically. The message is the one to show either
// way.
FileResult writeHomeMadeDam(const GameState& g);

// Reads appDir + "MData.dat"; on success sets damCode and sirePage = 0. On any failure changes
// nothing, and the message is kHomeMadeDamBrokenMessage.
FileResult loadHomeMadeDam(GameState& g);
// The same from the file at `path`.
FileResult loadHomeMadeDam(GameState& g, const std::string& path);

// The code a home-made dam file holds, tested; a failure when the file cannot serve as a dam,
// with kHomeMadeDamBrokenMessage whatever the cause.
FileResult readHomeMadeDamCode(const std::string& path, std::string& code);
FileResult parseHomeMadeDam(const std::string& bytes, std::string& code);

}  // namespace pekorina
