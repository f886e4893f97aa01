#include "sim/input.h"

#include <cstdio>
#include <cstring>

#include "sim/commands.h"

namespace pekorina::sim {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += '?';
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += '?';  // U+0080..U+009F in UTF-8
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int refuse(std::string_view message) {
    std::fprintf(stderr, "pekorina-sim: %s\n", printable(message).c_str());
    return kExitBadInput;
}

bool readInput(const std::string& path, const char* what, std::string& out, std::size_t maxBytes) {
    const FileResult read = readBoundedFile(path, out, maxBytes);
    if (read.ok()) return true;
    // The tool speaks English; the result's message is the game's Japanese one.
    std::string reason;
    if (read.kind == FileResult::Kind::notRegularFile)
        reason = "not a regular file";
    else if (read.kind == FileResult::Kind::tooLarge)
        reason = "larger than " + std::to_string(maxBytes / 1024) + " KiB";
    else
        reason = std::strerror(read.systemError);
    refuse(std::string("cannot read ") + what + " " + path + ": " + reason);
    return false;
}

}  // namespace pekorina::sim
