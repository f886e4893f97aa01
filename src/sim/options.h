#pragma once
// The command line of a subcommand: its options, each maybe with a value, and its operands.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/text.h"

namespace pekorina::sim {

struct Option {
    std::string_view name;  // "--runs"
    bool takesValue = true;
    // Takes the value ("" for an option without one); returns why it is refused, or "".
    std::function<std::string(const std::string& value)> take;
    std::string missing;    // the refusal when the value is missing
    bool* given = nullptr;  // set when the option was taken

    Option&& noting(bool& taken) && {
        given = &taken;
        return std::move(*this);
    }
};

// An option whose value is a whole number from lo to hi. A bad value is refused as
// "REFUSAL: VALUE", a missing one as `missing`, or REFUSAL when that is empty.
template <typename T>
Option wholeOption(std::string_view name, T& out, T lo, T hi, const std::string& refusal,
                   std::string missing = {}) {
    Option o;
    o.name = name;
    o.missing = missing.empty() ? refusal : std::move(missing);
    o.take = [&out, lo, hi, refusal](const std::string& v) -> std::string {
        T n{};
        if (parseWhole(v, n) && n >= lo && n <= hi) {
            out = n;
            return {};
        }
        return v.empty() ? refusal : refusal + ": " + v;
    };
    return o;
}

// --seed S: the seed of a run's random streams, any 64-bit number; `given` tells whether it was.
inline Option seedOption(std::uint64_t& seed, bool& given) {
    return wholeOption("--seed", seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
                       "--seed must be a whole number from 0 to 18446744073709551615")
        .noting(given);
}

// --jobs J: how many threads run the races.
inline constexpr long kMaxJobs = 1024;
inline Option jobsOption(long& jobs) {
    return wholeOption("--jobs", jobs, 1L, kMaxJobs,
                       "--jobs must be a whole number from 1 to " + std::to_string(kMaxJobs));
}

// An option whose value is any text, refused as `missing` when there is none.
inline Option textOption(std::string_view name, std::string& out, std::string missing) {
    Option o;
    o.name = name;
    o.missing = std::move(missing);
    o.take = [&out](const std::string& v) {
        out = v;
        return std::string();
    };
    return o;
}

// An option without a value that sets `flag`.
inline Option flagOption(std::string_view name, bool& flag) {
    Option o;
    o.name = name;
    o.takesValue = false;
    o.take = [&flag](const std::string&) {
        flag = true;
        return std::string();
    };
    return o;
}

// Walks the arguments of `command` in order: a known option takes the next argument as its value
// when it has one; any other argument that starts with "-" is an unknown option; the rest are
// the operands, in order. A refusal is one line "COMMAND: WHY" on standard error. Returns
// kExitOk or kExitBadInput.
int parseArguments(std::string_view command, const std::vector<std::string>& args,
                   const std::vector<Option>& options, std::vector<std::string>& operands);

}  // namespace pekorina::sim
