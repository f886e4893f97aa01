/*
 * Ends a run's printing and measures or escapes text for it. finishOutput flushes standard output
 * and turns a failed write into kExitWriteFailed in place of the command's own status, so it must
 * come after the last print. displayWidth counts terminal columns, which padded uses to align
 * tables, while jsonString works byte by byte.
 */
#include "sim/output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sim/commands.h"
#include "sim/input.h"

namespace pekorina::sim {

int finishOutput(int status) {
    // A successful fflush need not reset errno; cleared first, it speaks for this flush alone.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int cause = errno;
    if (flushed && !std::ferror(stdout)) return status;
    // A failed write empties the buffer, so an early failure leaves nothing for the last flush to
    // report: its cause is gone by then.
    refuse(std::string("cannot write the output: ") +
           (flushed || cause == 0 ? "an earlier write failed" : std::strerror(cause)));
    return kExitWriteFailed;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // char may be signed: without the cast the bytes of UTF-8 text would be negative, test
        // below 0x20 and be escaped.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int displayWidth(std::string_view utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = utf8At(utf8, i);
        const char32_t cp = c.codePoint;
        const bool wide =
            c.valid && ((cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                        (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                        (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                        (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000);
        // 順位 gives 4 and μ gives 1.
        width += wide ? 2 : 1;
        i += c.size;
    }
    return width;
}

std::string padded(const std::string& text, int width) {
    return text +
           std::string(static_cast<std::size_t>(std::max(0, width - displayWidth(text))), ' ');
}

}  // namespace pekorina::sim
