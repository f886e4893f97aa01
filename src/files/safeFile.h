#pragma once
// Reading files another player may have made, and writing ours so that a failure never leaves a
// half-written file or destroys the one that was there.

#include <cstddef>
#include <string>
#include <string_view>

namespace pekorina {

// Our files are a few short lines; anything longer is not one of them. Capping the read keeps
// memory bounded whatever a player hands us.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

enum class ReadStatus { ok, cannotOpen, notRegularFile, tooLarge };

// Reads a whole regular file of at most maxBytes. A FIFO, device or directory is refused before
// a byte is read, so opening a hostile "file" can never block or stream forever. cannotOpen
// leaves errno at its cause.
ReadStatus readBoundedFile(const std::string& path, std::string& out,
                           std::size_t maxBytes = kMaxFileBytes);

// Writes a temporary file next to `path`, flushes it to disk and renames it over `path`. False
// when any step fails; the earlier file at `path` is then untouched and no temporary is left.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// True for a name that stays a single file inside its directory: not empty, not "." or "..",
// valid UTF-8 without "/", "\" or control characters.
bool isPlainFileName(std::string_view utf8);

}  // namespace pekorina
