// Fuzzing the two readers of files that come from other players, and the promise of the writer
// that whatever name it accepts comes back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/homeMadeDam.h"
#include "files/registration.h"
#include "state/tables.h"

using namespace pekorina;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void registration(const std::string& bytes) {
    RegisteredMouse m;
    if (const FileResult r = parseRegistrationFile(bytes, m); !r.ok()) {
        require(!r.message.empty());
        return;
    }
    require(!recordText(m).empty());
    for (double a : {m.topSpeed, m.stamina, m.acceleration, m.spurt})
        require(a >= 0 && a <= 3276.7);
}

void homeMadeDam(const std::string& bytes) {
    std::string code;
    if (!parseHomeMadeDam(bytes, code).ok()) return;
    for (int k = 0; k < kPedigreeGroups; ++k) {
        const int row = codeGroup(code, k);
        require(row >= 0 && row < kAncestorRows);
    }
    // What the game would write back for this dam must load as the same dam.
    std::string again;
    require(parseHomeMadeDam(code + "\r\n", again).ok() && again == code);
}

void nameRoundTrip(const std::string& name) {
    GameState g;
    g.mouseName = name;
    g.races = 48;
    g.wins = 20;
    g.topSpeed = 9.87;
    g.stamina = 15;
    g.acceleration = 0.5;
    g.spurt = 3.25;
    g.pedigreeCode = "016";
    std::string file;
    if (const FileResult made = makeRegistrationFile(g, file); !made.ok()) {
        require(!made.message.empty());
        return;
    }
    RegisteredMouse m;
    require(parseRegistrationFile(file, m).ok());
    require(m.name == name && m.races == 48 && m.wins == 20 && m.topSpeed == 9.8);
    require(m.sireName == ancestorTable[16].ancestorName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    registration(bytes);
    homeMadeDam(bytes);
    if (size <= 64) nameRoundTrip(bytes);
    return 0;
}
