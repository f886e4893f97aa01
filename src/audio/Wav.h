#pragma once
// The little the cue player needs to know of WAV files without playing them.

#include <optional>
#include <string>

namespace pekorina {

// The playing time of a WAV file the sound player can play (integer PCM of 8 to 32 bits or
// 32-bit float, plain or extensible), in milliseconds; nullopt for a missing file or anything
// else.
std::optional<int> wavDurationMs(const std::string& path);

// Writes a sine tone as 16-bit mono PCM; false when the file cannot be written.
bool writeToneWav(const std::string& path, int hz, int ms, int sampleRate = 22050);

}  // namespace pekorina
