#include <cstdio>

#include "sim/commands.h"

namespace pekorina::sim {

int runPrv(const std::vector<std::string>&) {
    std::fprintf(stderr, "pekorina-sim: prv is not available yet\n");
    return 2;
}

}  // namespace pekorina::sim
