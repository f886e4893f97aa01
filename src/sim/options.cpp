/*
 * Matches each argument by exact name and lets the option found write straight into the caller's
 * variables, so values taken before a refusal stay set and a repeated option keeps its last value.
 */
#include "sim/options.h"

#include <algorithm>

#include "sim/commands.h"
#include "sim/input.h"

namespace pekorina::sim {

int parseArguments(std::string_view command, const std::vector<std::string>& args,
                   const std::vector<Option>& options, std::vector<std::string>& operands) {
    const auto fail = [&](const std::string& why) {
        return refuse(std::string(command) + ": " + why);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto known = std::find_if(options.begin(), options.end(),
                                        [&](const Option& o) { return o.name == a; });
        if (known == options.end()) {
            // A lone "-" counts as an operand.
            if (a.size() > 1 && a[0] == '-') return fail("unknown option: " + a);
            operands.push_back(a);
            continue;
        }
        std::string value;
        if (known->takesValue) {
            if (i + 1 >= args.size()) return fail(known->missing);
            // The next argument is the value whatever it looks like: --db --json names a book
            // "--json".
            value = args[++i];
        }
        if (const std::string why = known->take(value); !why.empty()) return fail(why);
        if (known->given) *known->given = true;
    }
    return kExitOk;
}

}  // namespace pekorina::sim
