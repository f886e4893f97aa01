#pragma once
// The one source of random numbers. Every draw of the game goes through a Random&, so a test or
// a tool can replay an exact stream of numbers.

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pekorina {

class Random {
  public:
    virtual ~Random() = default;
    // A uniform number in [0, 1).
    virtual double next() = 0;
};

// Seeded from the clock at start-up.
class ClockRandom final : public Random {
  public:
    ClockRandom();
    explicit ClockRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override;

  private:
    std::mt19937_64 engine_;
};

// A small, fast generator for many independent runs (xoshiro256**). Stream `stream` of a seed is a
// sequence of its own, so run k of a batch draws the same numbers whichever thread runs it.
class SeededRandom final : public Random {
  public:
    SeededRandom(std::uint64_t seed, std::uint64_t stream);
    double next() override;

  private:
    std::uint64_t s_[4];
};

// Thrown by ReplayRandom when the stream is used up.
struct RandomExhausted : std::runtime_error {
    RandomExhausted() : std::runtime_error("random stream exhausted") {}
};

// Hands out a given list of numbers in order.
class ReplayRandom final : public Random {
  public:
    explicit ReplayRandom(std::vector<double> numbers) : numbers_(std::move(numbers)) {}
    double next() override;
    std::size_t used() const { return pos_; }
    std::size_t remaining() const { return numbers_.size() - pos_; }

  private:
    std::vector<double> numbers_;
    std::size_t pos_ = 0;
};

// Parses a stream file: one decimal number in [0, 1) per line, blank lines skipped.
// Returns false with a one-line reason on a malformed line or a number outside [0, 1).
bool parseRandomStream(const std::string& text, std::vector<double>& out, std::string& error);

}  // namespace pekorina
