// Fuzzing the two readers of files that come from other players and the codes that carry them,
// the promise of the writer that whatever name it accepts comes back unchanged, and the readers
// of the tool's race set-ups and streams of random numbers: what they accept, written again
// plainly, reads back the same. The kept race's text, read back from a book, is held to the same,
// and a race it accepts as START left it ends within the step limit; the career script reads back
// as it was written.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/code.h"
#include "files/homeMadeDam.h"
#include "files/registration.h"
#include "race/race.h"
#include "race/replay.h"
#include "sim/script.h"
#include "state/random.h"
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
    for (const AbilityField& a : kAbilityFields)
        require(m.abilities.*a.value >= 0 && m.abilities.*a.value <= 3276.7);
}

// A pasted code is refused with a message or gives bytes that travel again unchanged; any file's
// bytes come back from their code.
void codes(const std::string& bytes) {
    std::string file;
    if (const FileResult r = decodeCode(bytes, file); !r.ok()) {
        require(!r.message.empty());
    } else {
        std::string again;
        require(decodeCode(encodeCode(file), again).ok() && again == file);
    }
    std::string back;
    require(decodeCode(encodeCode(bytes), back).ok() && back == bytes);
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
    require(m.name == name && m.races == 48 && m.wins == 20 && m.abilities.topSpeed == 9.8);
    require(m.sireName == ancestorTable[16].ancestorName);
}

std::string numberText(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void oneLineError(const std::string& error) {
    require(!error.empty() && error.find('\n') == std::string::npos);
}

void raceSetup(const std::string& bytes) {
    RaceSetup s;
    std::string error;
    if (!parseRaceSetup(bytes, s, error)) return oneLineError(error);
    std::string again = "distance " + std::to_string(s.distance) + "\nvariant " +
                        std::to_string(s.variant) + "\ndemo " + std::to_string(s.demo) + "\n";
    for (int slot = 0; slot < kRunnerCount; ++slot) {
        const Runner& r = s.runners[slot];
        again += "runner " + std::to_string(slot);
        for (double a : {r.topSpeed, r.stamina, r.acceleration, r.spurt}) {
            require(a >= 0 && a <= 3276.7);
            again += " " + numberText(a);
        }
        again += (r.name.empty() ? "" : " " + r.name) + "\nframe " + std::to_string(slot) + " " +
                 std::to_string(r.frame) + "\n";
    }
    RaceSetup back;
    require(parseRaceSetup(again, back, error));
    require(back.distance == s.distance && back.variant == s.variant && back.demo == s.demo);
    for (int slot = 0; slot < kRunnerCount; ++slot) {
        const Runner &a = s.runners[slot], &b = back.runners[slot];
        require(a.name == b.name && a.frame == b.frame && abilitiesOf(a) == abilitiesOf(b));
    }
}

void randomStream(const std::string& bytes) {
    std::vector<double> numbers;
    std::string error;
    if (!parseRandomStream(bytes, numbers, error)) {
        oneLineError(error);
        return require(error.rfind("line ", 0) == 0);
    }
    std::string again;
    for (double v : numbers) {
        require(v >= 0 && v < 1);
        again += numberText(v) + "\n";
    }
    std::vector<double> back;
    require(parseRandomStream(again, back, error) && back == numbers);
}

void keptRace(const std::string& bytes) {
    RaceStart s;
    std::string error;
    if (!decodeRaceStart(bytes, s, error)) return oneLineError(error);
    for (const Runner& r : s.field.runners)
        for (double v :
             {r.topSpeed, r.stamina, r.acceleration, r.spurt, r.vx, r.vy, r.crowd, r.finishMark})
            require(std::isfinite(v));
    const std::string again = encodeRaceStart(s);
    if (again.size() <= kMaxRaceStartBytes) {
        RaceStart back;
        require(decodeRaceStart(again, back, error));
        require(back.field == s.field && back.randomState == s.randomState &&
                back.distance == s.distance && back.variant == s.variant && back.demo == s.demo);
    }
    if (!isRaceAtStart(s, error)) return oneLineError(error);
    // A race START left ends by the limit, whatever its runners.
    GameState g;
    RaceField f;
    applyRaceStart(s, g, f);
    SeededRandom random(bytes.size(), 0);
    while (!raceStep(g, f, random).ended) require(f.stepCount <= kRaceStepLimit + 1);
}

void careerScript(const std::string& bytes) {
    std::vector<sim::Act> acts;
    std::string error;
    if (!sim::parseScript(bytes, acts, error)) {
        oneLineError(error);
        return require(error.rfind("line ", 0) == 0);
    }
    std::string again;
    for (const sim::Act& a : acts) {
        again += sim::actWord(a.kind);
        switch (a.kind) {
            case sim::ActKind::Sire:
                require(a.number >= 0 && a.number < kSireCount);
                again += " " + std::to_string(a.number);
                break;
            case sim::ActKind::Train:
                require(a.number >= 0 && a.number <= 3);
                again += " " + std::to_string(a.number);
                break;
            case sim::ActKind::DamHome:
            case sim::ActKind::Name:
                again += " " + a.text;
                break;
            default:
                break;
        }
        again += "\n";
    }
    std::vector<sim::Act> back;
    require(sim::parseScript(again, back, error) && back.size() == acts.size());
    for (std::size_t i = 0; i < acts.size(); ++i)
        require(back[i].kind == acts[i].kind && back[i].number == acts[i].number &&
                back[i].text == acts[i].text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    registration(bytes);
    codes(bytes);
    homeMadeDam(bytes);
    if (size <= 64) nameRoundTrip(bytes);
    raceSetup(bytes);
    randomStream(bytes);
    keptRace(bytes);
    careerScript(bytes);
    return 0;
}
