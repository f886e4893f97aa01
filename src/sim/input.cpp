#include "sim/input.h"

#include <cstdio>
#include <cstring>

#include "sim/commands.h"
#include "state/text.h"

namespace pekorina::sim {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = utf8At(text, i);
        const char32_t cp = c.codePoint;
        // A byte of no well-formed sequence is no control character (C1 is U+0080..U+009F).
        if (c.valid && (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)))
            out += '?';
        else
            out.append(text.substr(i, c.size));
        i += c.size;
    }
    return out;
}

int refuse(std::string_view message) {
    std::fprintf(stderr, "pekorina-sim: %s\n", printable(message).c_str());
    return kExitBadInput;
}

namespace {

// Tells why the file at `path` could not be read, in the tool's words; false when `read` is no
// failure to read (the file was read, whatever its contents).
bool refuseUnread(const FileResult& read, const char* what, const std::string& path,
                  std::size_t maxBytes) {
    // The tool speaks English; the result's message is the game's Japanese one.
    std::string reason;
    switch (read.kind) {
        case FileResult::Kind::notRegularFile:
            reason = "not a regular file";
            break;
        case FileResult::Kind::tooLarge:
            reason = "larger than " + std::to_string(maxBytes / 1024) + " KiB";
            break;
        case FileResult::Kind::cannotOpen:
            reason = std::strerror(read.systemError);
            break;
        default:
            return false;
    }
    refuse(std::string("cannot read ") + what + " " + path + ": " + reason);
    return true;
}

}  // namespace

bool readInput(const std::string& path, const char* what, std::string& out, std::size_t maxBytes) {
    const FileResult read = readBoundedFile(path, out, maxBytes);
    if (read.ok()) return true;
    refuseUnread(read, what, path, maxBytes);
    return false;
}

FileResult readRegistration(std::string_view command, const std::string& path,
                            RegisteredMouse& out) {
    const FileResult r = readRegistrationFile(path, out);
    if (!r.ok() && !refuseUnread(r, "registration file", path, kMaxFileBytes))
        refuse(std::string(command) + ": " + path + ": " + kBrokenFileMessage + "（" + r.message +
               "）");
    return r;
}

}  // namespace pekorina::sim
