#include "state/random.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "state/text.h"

namespace pekorina {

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

namespace {

// The steps of the Weyl draws, one per draw position, in 64-bit fixed point. A conception draws
// a few dozen numbers; a position past the table reuses a step, which only the most
// inbred matings could reach.
constexpr std::size_t kWeylSteps = 512;

const std::array<std::uint64_t, kWeylSteps>& weylSteps() {
    static const std::array<std::uint64_t, kWeylSteps> steps = [] {
        std::array<std::uint64_t, kWeylSteps> out{};
        std::size_t k = 0;
        for (std::uint64_t p = 2; k < kWeylSteps; ++p) {
            bool prime = true;
            for (std::uint64_t q = 2; q * q <= p && prime; ++q) prime = p % q != 0;
            if (!prime) continue;
            const double root = std::sqrt(static_cast<double>(p));
            out[k++] = static_cast<std::uint64_t>((root - std::floor(root)) * 0x1.0p64);
        }
        return out;
    }();
    return steps;
}

}  // namespace

double WeylRandom::next() {
    const std::uint64_t k = draw_++;
    std::uint64_t mixed = k;
    std::uint64_t state = seed_ ^ splitMix(mixed);
    const std::uint64_t shift = splitMix(state);
    // Unsigned arithmetic wraps at 2^64: the fractional part comes for free.
    const std::uint64_t x = shift + run_ * weylSteps()[k % kWeylSteps];
    return static_cast<double>(x >> 11) * 0x1.0p-53;
}

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

ClockRandom::ClockRandom() : SeededRandom(clockSeed(), 0) {}

double SeededRandom::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    // 53 random bits: every double in [0, 1) on the grid 2^-53, never 1.
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

namespace {
constexpr std::string_view kXoshiroState = "xoshiro256";
constexpr std::string_view kReplayState = "replay";
}  // namespace

std::string SeededRandom::state() const {
    std::string out(kXoshiroState);
    char word[20];
    for (std::uint64_t w : s_) {
        std::snprintf(word, sizeof word, " %016llx", static_cast<unsigned long long>(w));
        out += word;
    }
    return out;
}

bool SeededRandom::restoreState(const std::string& text) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.size() != 5 || words[0] != kXoshiroState) return false;
    std::uint64_t s[4];
    for (int i = 0; i < 4; ++i) {
        const std::string_view w = words[static_cast<std::size_t>(i) + 1];
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), s[i], 16);
        if (ec != std::errc() || end != w.data() + w.size() || w.size() != 16) return false;
    }
    // xoshiro can never leave the all-zero state, so no generator was ever in it.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return false;
    std::copy(std::begin(s), std::end(s), s_);
    return true;
}

double ReplayRandom::next() {
    if (pos_ >= numbers_.size()) throw RandomExhausted();
    return numbers_[pos_++];
}

std::string ReplayRandom::state() const {
    return std::string(kReplayState) + " " + std::to_string(pos_);
}

bool ReplayRandom::restoreState(const std::string& text) {
    const std::vector<std::string_view> words = splitWords(text);
    std::size_t pos = 0;
    if (words.size() != 2 || words[0] != kReplayState || !parseWhole(words[1], pos) ||
        pos > numbers_.size())
        return false;
    pos_ = pos;
    return true;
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
