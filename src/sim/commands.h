#pragma once
// Subcommands of pekorina-sim. Each returns the exit status: 0 ok, 2 bad arguments or input,
// 3 random stream used up.

#include <string>
#include <vector>

namespace pekorina::sim {

int runBreed(const std::vector<std::string>& args);
int runPrv(const std::vector<std::string>& args);
int runTrace(const std::vector<std::string>& args);
int runForecast(const std::vector<std::string>& args);

}  // namespace pekorina::sim
