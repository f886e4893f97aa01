#pragma once
// How pekorina-sim gives its results: numbers that read back exactly.

#include <string>

namespace pekorina::sim {

// Appends the shortest text that reads back to the same double.
void appendShortest(std::string& out, double v);
std::string shortest(double v);

}  // namespace pekorina::sim
