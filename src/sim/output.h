#pragma once
// How pekorina-sim gives its results: numbers that read back exactly, and an output whose loss is
// reported rather than passed over.

#include <string>

namespace pekorina::sim {

// Appends the shortest text that reads back to the same double.
void appendShortest(std::string& out, double v);
std::string shortest(double v);

// Ends a run that returned `status`: flushes standard output, and when anything written to it was
// lost (a full disk, a closed output, a pipe nobody reads) tells so in one line on standard error
// and returns kExitWriteFailed instead.
int finishOutput(int status);

}  // namespace pekorina::sim
