#include <cstdio>

#include "sim/commands.h"

namespace pekorina::sim {

int runTrace(const std::vector<std::string>&) {
    std::fprintf(stderr, "pekorina-sim: trace is not available yet\n");
    return 2;
}

}  // namespace pekorina::sim
