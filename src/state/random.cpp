#include "state/random.h"

#include <chrono>
#include <cmath>
#include <sstream>

#include "state/text.h"

namespace pekorina {

ClockRandom::ClockRandom()
    : engine_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

double ClockRandom::next() {
    // 53 random bits: every double in [0, 1) on the grid 2^-53, never 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

namespace {

std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed, std::uint64_t stream) {
    // Distinct streams of one seed start from distinct states: the stream number goes through a
    // bijective mix before it meets the seed. Four outputs of SplitMix64 from there fill the
    // state; they are never all zero, which xoshiro could not leave.
    std::uint64_t mixed = stream;
    std::uint64_t state = seed ^ splitMix(mixed);
    for (std::uint64_t& word : s_) word = splitMix(state);
}

double SeededRandom::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return static_cast<double>(result >> 11) * 0x1.0p-53;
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
        const std::string field(trimBlanks(line));
        if (field.empty()) continue;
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
