#pragma once
// How pekorina-sim gives its results: numbers that read back exactly, and an output whose loss is
// reported rather than passed over.

#include <string>
#include <string_view>

#include "state/text.h"

namespace pekorina::sim {

// Ends a run that returned `status`: flushes standard output, and when anything written to it was
// lost (a full disk, a closed output, a pipe nobody reads) tells so in one line on standard error
// and returns kExitWriteFailed instead.
int finishOutput(int status);

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped.
std::string jsonString(std::string_view text);

// Columns a text takes on a terminal: the wide East Asian ranges take two, the rest one.
int displayWidth(std::string_view utf8);
// The text and blanks after it up to `width` columns.
std::string padded(const std::string& text, int width);

}  // namespace pekorina::sim
