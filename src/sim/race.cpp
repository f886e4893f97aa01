// pekorina-sim race: the odds of a private race. The six registered mice race the same private race
// many times over, each race from its own stream of the seed, and the places are counted.

#include "race/race.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/registration.h"
#include "privaterace/privateRace.h"
#include "race/odds.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/options.h"
#include "sim/output.h"
#include "state/random.h"
#include "state/text.h"

namespace pekorina::sim {

namespace {

constexpr long kDefaultRuns = 20'000;
// The refusal text of --runs spells this number out, so the two have to change together.
constexpr long kMaxRuns = 10'000'000;
constexpr int kTopPlaces = 3;

// Each initial value is what a run gets when its option is absent. The seed is the exception:
// while seedGiven stays false, runRace replaces the zero with one from the clock.
struct Options {
    int distance = 1;
    long runs = kDefaultRuns;
    bool seedGiven = false;
    std::uint64_t seed = 0;
    long jobs = 0;  // 0: every core
    bool json = false;
    std::vector<std::string> files;
};

// Hands back the status of refuse, so a caller can report and return in one expression.
int fail(const std::string& message) {
    return refuse("race: " + message);
}

// Parses the command line; returns kExitOk or the status of a bad argument.
int parseOptions(const std::vector<std::string>& args, Options& o) {
    const std::vector<Option> options = {
        wholeOption("--distance", o.distance, 0, 2,
                    "--distance must be 0 (short), 1 (middle) or 2 (long)"),
        wholeOption("--runs", o.runs, 1L, kMaxRuns,
                    "--runs must be a whole number from 1 to 10000000"),
        seedOption(o.seed, o.seedGiven),
        jobsOption(o.jobs),
        flagOption("--json", o.json),
    };
    if (int status = parseArguments("race", args, options, o.files); status != kExitOk)
        return status;
    // runRace indexes the files by slot without a further check, so any other count has to stop
    // here.
    if (o.files.size() != kPrivateEntries)
        return fail("needs six registration files, one per slot, got " +
                    std::to_string(o.files.size()));
    return kExitOk;
}

// What the table and the JSON show for one slot.
struct SlotOdds {
    std::string name;
    std::array<Mark, 4> marks{};
    long wins = 0;
    double winPercent = 0;
    Interval winInterval;  // percent
    long topThree = 0;
    double topThreePercent = 0;
    double meanPlace = 0;
    std::array<long, kRunnerCount> places{};
};

// Turns the counts of each slot into shares of all races. It divides by t.races, which therefore
// must not be zero; --runs starts at 1 for that reason.
std::array<SlotOdds, kRunnerCount> slotOdds(const RaceField& f, const OddsTally& t) {
    const Forecast forecast = makeForecast(f);
    const double races = static_cast<double>(t.races);
    std::array<SlotOdds, kRunnerCount> out;
    for (int s = 0; s < kRunnerCount; ++s) {
        SlotOdds& o = out[s];
        o.name = f.runners[s].name;
        o.marks = forecast.marks[s];
        o.places = t.places[s];
        o.wins = o.places[0];
        // Index p holds the races ended in place p + 1, so each count is weighted by p + 1. With 4
        // wins and 6 third places in 10 races the sum is 4 * 1 + 6 * 3 = 22, the mean place 2.2
        // and the top three share 100 percent.
        double placeSum = 0;
        for (int p = 0; p < kRunnerCount; ++p) {
            if (p < kTopPlaces) o.topThree += o.places[p];
            placeSum += static_cast<double>(p + 1) * static_cast<double>(o.places[p]);
        }
        o.winPercent = 100.0 * static_cast<double>(o.wins) / races;
        const Interval w = wilsonInterval(o.wins, t.races);
        // The interval ends where the count does: rounding leaves a few 1e-17 beside 0 and 1.
        o.winInterval = {o.wins == 0 ? 0 : 100 * w.low, o.wins == t.races ? 100 : 100 * w.high};
        o.topThreePercent = 100.0 * static_cast<double>(o.topThree) / races;
        o.meanPlace = placeSum / races;
    }
    return out;
}

// Indexes the names without a check: d has to be 0, 1 or 2, which the range of --distance ensures.
const char* distanceName(int d) {
    static const char* const kNames[] = {"短距離", "中距離", "長距離"};
    return kNames[d];
}

void printTable(const Options& o, const std::array<SlotOdds, kRunnerCount>& odds,
                const OddsTally& t) {
    std::printf("プライベートレース %s %ld回 シード %llu\n\n", distanceName(o.distance), t.races,
                static_cast<unsigned long long>(o.seed));
    // Starts from the heading, so the column fits it even when every name is shorter. Names are
    // measured in their printable form because that is the form the rows print.
    int nameWidth = displayWidth("名前");
    for (const SlotOdds& s : odds) nameWidth = std::max(nameWidth, displayWidth(printable(s.name)));
    // The marks come last: their width differs between terminals.
    std::printf("枠  %s     勝率         95%%区間  3着内率  平均着順  予想\n",
                padded("名前", nameWidth).c_str());
    for (int s = 0; s < kRunnerCount; ++s) {
        const SlotOdds& r = odds[s];
        std::string marks;
        for (Mark m : r.marks)
            marks += std::string(marks.empty() ? "" : " ") + (m == Mark::None ? "-" : markText(m));
        // The two ends are joined first so that the row can right-align them as one column. The
        // widest case, "100.00-100.00%", fills its 14 characters exactly.
        char interval[64];
        std::snprintf(interval, sizeof interval, "%.2f-%.2f%%", r.winInterval.low,
                      r.winInterval.high);
        std::printf("%2d  %s  %6.2f%%  %14s  %6.2f%%  %8.2f  %s\n", s,
                    padded(printable(r.name), nameWidth).c_str(), r.winPercent, interval,
                    r.topThreePercent, r.meanPlace, marks.c_str());
    }
    std::printf("\n打ち切りで決着したレース %ld回\n", t.endedByLimit);
}

// Gathers the whole object in one string and writes it once. Names go through jsonString rather
// than printable, so a reader gets the text itself, and the numbers are not rounded to two
// decimals as in the table.
void printJson(const Options& o, const std::array<SlotOdds, kRunnerCount>& odds,
               const OddsTally& t) {
    std::string s = "{\n";
    s += "  \"distance\": " + std::to_string(o.distance) + ",\n";
    s += "  \"runs\": " + std::to_string(t.races) + ",\n";
    s += "  \"seed\": " + std::to_string(o.seed) + ",\n";
    s += "  \"endedByLimit\": " + std::to_string(t.endedByLimit) + ",\n";
    s += "  \"runners\": [\n";
    for (int slot = 0; slot < kRunnerCount; ++slot) {
        const SlotOdds& r = odds[slot];
        s += "    {\"slot\": " + std::to_string(slot) + ", \"name\": " + jsonString(r.name);
        s += ", \"marks\": [";
        // Mark::None is written as markText gives it; the "-" belongs to the table alone.
        for (int k = 0; k < 4; ++k) s += (k ? ", " : "") + jsonString(markText(r.marks[k]));
        s += "], \"wins\": " + std::to_string(r.wins);
        s += ", \"winPercent\": " + shortest(r.winPercent);
        s += ", \"winLow\": " + shortest(r.winInterval.low);
        s += ", \"winHigh\": " + shortest(r.winInterval.high);
        s += ", \"topThree\": " + std::to_string(r.topThree);
        s += ", \"topThreePercent\": " + shortest(r.topThreePercent);
        s += ", \"meanPlace\": " + shortest(r.meanPlace);
        s += ", \"places\": [";
        for (int p = 0; p < kRunnerCount; ++p) s += (p ? ", " : "") + std::to_string(r.places[p]);
        s += "]}";
        // JSON allows no comma after the last element, so the last slot ends with a bare line
        // break.
        s += slot + 1 < kRunnerCount ? ",\n" : "\n";
    }
    s += "  ]\n}\n";
    std::fputs(s.c_str(), stdout);
}

// A bar on standard error while the races run, redrawn when a whole percent more is done.
class ProgressBar {
  public:
    explicit ProgressBar(long total) : total_(total) {}
    void show(long done) {
        // Multiplying before the whole-number division keeps the percent: 5000 of 20000 gives
        // 500000 / 20000 = 25, where dividing first would give 0. At kMaxRuns the product is
        // 1000000000, which still fits a 32-bit long.
        const int percent = static_cast<int>(100 * done / total_);
        if (percent == shown_) return;
        shown_ = percent;
        constexpr int kWidth = 40;
        // Rounds down, so 37 percent fills 37 * 40 / 100 = 14 cells, and the bar is full only at
        // 100 percent.
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '.').c_str(), percent);
        std::fflush(stderr);
    }
    // Returns to the start of the line and erases it with a terminal control sequence, so the
    // results don't begin behind the bar. This belongs on a terminal only, which runRace checks
    // before it picks the bar.
    void clear() {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }

  private:
    long total_;
    // No percent is -1, so the first call draws even at 0 percent.
    int shown_ = -1;
};

// Where standard error is no terminal (a log, a pipe), a long run says how far it is in one line
// every few seconds instead; a run that ends within the first few says nothing.
class ProgressLines {
  public:
    explicit ProgressLines(long total) : total_(total), next_(Clock::now() + kEvery) {}
    void show(long done) {
        const Clock::time_point now = Clock::now();
        // The last report is dropped even when it is due, as the results follow at once.
        if (done >= total_ || now < next_) return;
        // Counts from now rather than from the missed due time, so a late call is not followed by
        // a burst of lines.
        next_ = now + kEvery;
        std::fprintf(stderr, "pekorina-sim: race: %ld of %ld races run (%ld%%)\n", done, total_,
                     100 * done / total_);
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kEvery{5};
    long total_;
    Clock::time_point next_;
};

}  // namespace

int runRace(const std::vector<std::string>& args) {
    Options o;
    // Relies on kExitOk being zero: any other status ends the run here.
    if (int status = parseOptions(args, o)) return status;

    std::array<RegisteredMouse, kPrivateEntries> mice;
    // The order of the files on the command line is the order of the slots. The first file that
    // cannot be read ends the run, before any race.
    for (int s = 0; s < kPrivateEntries; ++s)
        if (!readRegistration("race", o.files[s], mice[s]).ok()) return kExitBadInput;
    GameState g;
    RaceField f;
    setUpPrivateRace(g, f, mice, o.distance);

    // Kept in the options so that both outputs show the seed used, and the same races can be asked
    // for again.
    if (!o.seedGiven) o.seed = clockSeed();
    // hardware_concurrency may return 0 when the number of cores is unknown; the lower bound of 1
    // still leaves one thread to work.
    const int jobs = o.jobs > 0
                         ? static_cast<int>(o.jobs)
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    OddsTally tally;
    // Asks about standard error, where the progress goes, not standard output: with the results
    // sent to a file, the bar still shows on the terminal.
    if (::isatty(STDERR_FILENO)) {
        ProgressBar bar(o.runs);
        tally = runRacesInParallel(g, f, o.seed, o.runs, jobs, [&](long done) { bar.show(done); });
        bar.clear();
    } else {
        ProgressLines lines(o.runs);
        tally =
            runRacesInParallel(g, f, o.seed, o.runs, jobs, [&](long done) { lines.show(done); });
    }

    const auto odds = slotOdds(f, tally);
    if (o.json)
        printJson(o, odds, tally);
    else
        printTable(o, odds, tally);
    return kExitOk;
}

}  // namespace pekorina::sim
