#include "sim/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sim/commands.h"
#include "sim/input.h"

namespace pekorina::sim {

int finishOutput(int status) {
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

}  // namespace pekorina::sim
