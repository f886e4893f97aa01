#pragma once
// The one source of random numbers. Every draw of the game goes through a Random&, so a test or
// a tool can replay an exact stream of numbers.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pekorina {

class Random {
  public:
    virtual ~Random() = default;
    // A uniform number in [0, 1).
    virtual double next() = 0;
    // Where the generator stands, as one short line of text: a saved career or a replayed race
    // goes on from it with exactly the numbers it would have drawn. restoreState takes back what
    // state() gave (of a generator of the same kind) and refuses anything else, changing nothing.
    // A generator that cannot say where it stands gives an empty text.
    virtual std::string state() const { return {}; }
    virtual bool restoreState(const std::string&) { return false; }
};

// A small, fast generator (xoshiro256**) whose whole state is four words. Stream `stream` of a seed
// is a sequence of its own, so run k of a batch draws the same numbers whichever thread runs it.
class SeededRandom : public Random {
  public:
    SeededRandom(std::uint64_t seed, std::uint64_t stream);
    double next() override;
    std::string state() const override;  // "xoshiro256 " and the four words in hex
    bool restoreState(const std::string& text) override;

  private:
    std::uint64_t s_[4];
};

// Run `run` of a survey over many runs, drawn so that the runs together cover every draw position
// evenly: the k-th draw of run n is the fractional part of shift_k + n × alpha_k, alpha_k the
// fractional part of the square root of the k-th prime and shift_k taken from the seed (a Weyl
// sequence with a random shift). Shares and percentiles over the runs settle with far fewer runs
// than independent numbers need, and stay unbiased. One run's numbers are tied to the next run's:
// this is for surveys, never for the game.
class WeylRandom final : public Random {
  public:
    WeylRandom(std::uint64_t seed, std::uint64_t run) : seed_(seed), run_(run) {}
    double next() override;

  private:
    std::uint64_t seed_;
    std::uint64_t run_;
    std::uint64_t draw_ = 0;
};

// A seed read from the clock, for runs that need not be repeated.
std::uint64_t clockSeed();

// The game's own generator, seeded from the clock at start-up.
class ClockRandom final : public SeededRandom {
  public:
    ClockRandom();
    explicit ClockRandom(std::uint64_t seed) : SeededRandom(seed, 0) {}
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
    // The position in the list ("replay " and the numbers used); the list itself is the caller's.
    std::string state() const override;
    bool restoreState(const std::string& text) override;

  private:
    std::vector<double> numbers_;
    std::size_t pos_ = 0;
};

// Parses a stream file: one decimal number in [0, 1) per line, blank lines skipped.
// Returns false with a one-line reason on a malformed line or a number outside [0, 1).
bool parseRandomStream(const std::string& text, std::vector<double>& out, std::string& error);

}  // namespace pekorina
