#pragma once
// The home-made dam file "MData.dat": a retired mouse's pedigree kept as the next dam.

#include <string>

#include "files/registration.h"
#include "state/GameState.h"

namespace pekorina {

inline constexpr const char* kHomeMadeDamFile = "MData.dat";
inline constexpr const char* kHomeMadeDamWrittenMessage = "自家製母チュウとして繁殖入りしました";
inline constexpr const char* kHomeMadeDamBrokenMessage = "データファイルが存在しないか壊れています";

// Writes pedigreeCode to appDir + "MData.dat" atomically.
WriteResult writeHomeMadeDam(const GameState& g);

// Reads appDir + "MData.dat"; on success sets damCode and sirePage = 0 and returns true. On any
// failure changes nothing and returns false (the caller shows kHomeMadeDamBrokenMessage).
bool loadHomeMadeDam(GameState& g);

// The code a home-made dam file holds, tested; false when the file cannot serve as a dam.
bool readHomeMadeDamCode(const std::string& path, std::string& code);
bool parseHomeMadeDam(const std::string& bytes, std::string& code);

}  // namespace pekorina
