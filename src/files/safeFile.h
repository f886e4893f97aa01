#pragma once
// Reading files another player may have made, and writing ours so that a failure never leaves a
// half-written file or destroys the one that was there.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace pekorina {

// Our files are a few short lines; anything longer is not one of them. A file of at most 64 KiB
// is read, one byte more is refused: capping the read keeps memory bounded whatever a player
// hands us.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

inline constexpr const char* kWriteFailedMessage = "ファイルを書き込めませんでした";

// What became of reading or writing one of our files. The message is one line for the player:
// the message box after a write, either way, or the reason a file could not be read.
struct FileResult {
    // The tool words the reading failures in its own language, so it needs to tell them apart;
    // refused covers contents the game will not take, whether read from a file or about to be
    // written to one.
    enum class Kind { ok, cannotOpen, notRegularFile, tooLarge, refused, cannotWrite };

    Kind kind = Kind::ok;
    std::string message;
    int systemError = 0;  // errno when a file could not be opened or read

    bool ok() const { return kind == Kind::ok; }

    static FileResult done(std::string message = {}) { return {Kind::ok, std::move(message)}; }
    static FileResult refusal(std::string message) { return {Kind::refused, std::move(message)}; }
};

// Reads a whole regular file of at most maxBytes, maxBytes itself included. A FIFO, device or
// directory is refused before a byte is read, so opening a hostile "file" can never block or
// stream forever.
FileResult readBoundedFile(const std::string& path, std::string& out,
                           std::size_t maxBytes = kMaxFileBytes);

// Writes a temporary file next to `path`, flushes it to disk and renames it over `path`. On any
// failing step (cannotWrite) the earlier file at `path` is untouched and no temporary is left.
FileResult writeFileAtomically(const std::string& path, std::string_view bytes);

// True for a name that stays a single file inside its directory: not empty, not "." or "..",
// valid UTF-8 without "/", "\" or control characters.
bool isPlainFileName(std::string_view utf8);

}  // namespace pekorina
