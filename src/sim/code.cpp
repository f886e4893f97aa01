// code: a registration file as a line of text for a chat, and back to the file byte for byte.

#include "files/code.h"

#include <cstdio>
#include <string>
#include <vector>

#include "files/registration.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/options.h"

namespace pekorina::sim {

int runCode(const std::vector<std::string>& args) {
    bool read = false;
    std::vector<std::string> operands;
    if (int status = parseArguments("code", args, {flagOption("--read", read)}, operands);
        status != kExitOk)
        return status;
    if (operands.size() != (read ? 2u : 1u)) {
        std::fprintf(stderr, "usage: pekorina-sim code FILE | code --read CODE OUT\n");
        return kExitBadInput;
    }
    RegisteredMouse m;
    if (!read) {
        std::string bytes;
        if (!readInput(operands[0], "registration file", bytes)) return kExitBadInput;
        // Only a mouse travels: a file the game would call broken gets no code.
        if (const FileResult r = parseRegistrationFile(bytes, m); !r.ok())
            return refuse("code: " + operands[0] + ": " + kBrokenFileMessage + "（" + r.message +
                          "）");
        std::printf("%s\n", encodeCode(bytes).c_str());
        return kExitOk;
    }
    std::string bytes;
    if (const FileResult r = decodeCode(operands[0], bytes); !r.ok())
        return refuse("code: " + r.message);
    if (const FileResult r = parseRegistrationFile(bytes, m); !r.ok())
        return refuse("code: " + std::string(kBrokenFileMessage) + "（" + r.message + "）");
    if (!writeFileAtomically(operands[1], bytes).ok())
        return refuse("code: cannot write " + operands[1]);
    return kExitOk;
}

}  // namespace pekorina::sim
