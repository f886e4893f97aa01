#include "privaterace/privateRace.h"

#include "state/text.h"

namespace pekorina {

void beginPrivateRace(GameState& g) {
    g.musicTrack = Track::Gaisen;
    g.entryCount = 0;
    g.raceDistance = 1;
}

RegistrationView openRegistration(GameState& g) {
    g.entryAccepted = 0;
    RegistrationView v;
    v.directory = g.useRegistrationDir ? g.registrationDir : g.appDir;
    v.caption = str(g.entryCount + 1) + "匹目登録中";
    // Only the three race distances have an option; "no race" never reaches this window.
    v.distance = g.raceDistance >= 0 && g.raceDistance <= 2 ? g.raceDistance : 1;
    return v;
}

bool readEntryFile(GameState& g, RaceField& f, const std::string& dir, const std::string& fileName,
                   RegisteredMouse& mouse) {
    g.registrationDir = dir;
    if (g.registrationDir.empty() || g.registrationDir.back() != '/') g.registrationDir += '/';
    RegisteredMouse read;
    if (!readRegistrationFile(g.registrationDir + fileName, read).ok()) return false;
    if (!enterMouse(g, f, read)) return false;
    mouse = std::move(read);
    return true;
}

bool enterMouse(GameState& g, RaceField& f, const RegisteredMouse& mouse) {
    // A complete field has no slot left; the window is closed by then, but never write past it.
    if (g.entryCount < 0 || g.entryCount >= kPrivateEntries) return false;
    Runner& r = f.runners[static_cast<std::size_t>(g.entryCount)];
    r.name = mouse.name;
    setAbilities(r, mouse.abilities);
    return true;
}

bool registerEntry(GameState& g, int distance) {
    g.useRegistrationDir = 1;
    if (distance >= 0 && distance <= 2) g.raceDistance = static_cast<std::int16_t>(distance);
    g.entryAccepted = 1;
    if (g.entryCount < kPrivateEntries) ++g.entryCount;
    if (g.entryCount < kPrivateEntries) return false;
    g.courseVariant = 1;
    return true;
}

void setUpPrivateRace(GameState& g, RaceField& f,
                      const std::array<RegisteredMouse, kPrivateEntries>& mice, int distance) {
    // The reset that starts every private race.
    resetRecords(g);
    beginPrivateRace(g);
    for (const RegisteredMouse& m : mice) {
        openRegistration(g);
        enterMouse(g, f, m);
        registerEntry(g, distance);
    }
}

}  // namespace pekorina
