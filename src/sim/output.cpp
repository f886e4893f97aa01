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

}  // namespace pekorina::sim
