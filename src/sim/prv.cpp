// pekorina-sim prv: shows registration files as the private race's registration window would.

#include <cstdio>
#include <string>

#include "files/registration.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/output.h"

namespace pekorina::sim {

int runPrv(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: pekorina-sim prv FILE...\n");
        return kExitBadInput;
    }
    bool anyBroken = false;
    for (const std::string& path : args) {
        RegisteredMouse m;
        std::printf("%s\n", printable(path).c_str());
        // The report stays on standard output; the refusal is told on standard error as well.
        if (const FileResult r = readRegistration("prv", path, m); !r.ok()) {
            anyBroken = true;
            std::printf("  %s（%s）\n", kBrokenFileMessage, r.message.c_str());
            continue;
        }
        std::printf("  名前 %s\n", printable(m.name).c_str());
        std::printf("  成績 %s\n", recordText(m).c_str());
        std::printf("  父 %s\n", m.sireName.c_str());
        for (const AbilityField& a : kAbilityFields)
            std::printf("  %s %s\n", a.name, shortest(m.abilities.*a.value).c_str());
    }
    return anyBroken ? kExitBadInput : kExitOk;
}

}  // namespace pekorina::sim
