#include "state/random.h"

#include <chrono>
#include <cmath>
#include <sstream>

namespace pekorina {

ClockRandom::ClockRandom()
    : engine_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

double ClockRandom::next() {
    // 53 random bits: every double in [0, 1) on the grid 2^-53, never 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double ReplayRandom::next() {
    if (pos_ >= numbers_.size()) throw RandomExhausted();
    return numbers_[pos_++];
}

bool parseRandomStream(const std::string& text, std::vector<double>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        auto last = line.find_last_not_of(" \t");
        std::string field = line.substr(first, last - first + 1);
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(field, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != field.size() || !std::isfinite(v)) {
            error = "line " + std::to_string(lineNo) + ": not a number: " + field;
            return false;
        }
        if (v < 0.0 || v >= 1.0) {
            error = "line " + std::to_string(lineNo) + ": outside [0, 1): " + field;
            return false;
        }
        out.push_back(v);
    }
    return true;
}

}  // namespace pekorina
