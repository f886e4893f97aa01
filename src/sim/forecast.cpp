#include <cstdio>

#include "sim/commands.h"

namespace pekorina::sim {

int runForecast(const std::vector<std::string>&) {
    std::fprintf(stderr, "pekorina-sim: forecast is not available yet\n");
    return 2;
}

}  // namespace pekorina::sim
