#include <cstdio>

#include "sim/commands.h"

namespace pekorina::sim {

int runBreed(const std::vector<std::string>&) {
    std::fprintf(stderr, "pekorina-sim: breed is not available yet\n");
    return 2;
}

}  // namespace pekorina::sim
