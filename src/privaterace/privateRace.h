#pragma once
// The private race: six registered mice race each other with no career behind them. These are
// its rules on the records; the registration window shows them and forwards its clicks here.

#include <array>
#include <string>

#include "files/registration.h"
#include "race/RaceField.h"
#include "state/GameState.h"

namespace pekorina {

inline constexpr int kPrivateEntries = kRunnerCount;

// After the reset that starts a private race: the victory track, no entries yet and the middle
// distance preselected. Starting the track is the caller's.
void beginPrivateRace(GameState& g);

// What a registration window shows as it opens.
struct RegistrationView {
    std::string directory;  // where the directory and file lists start
    std::string caption;    // lblNOW: " 1匹目登録中" .. " 6匹目登録中"
    int distance = 1;       // the distance option selected
};

// Opening the window for the next mouse: nothing is registered by this window yet. The first
// window of a race starts in the application directory, later ones where the last file was picked.
RegistrationView openRegistration(GameState& g);

// A file picked in the window: dir is the directory on show, fileName the file's name in it. The
// directory is remembered whether or not the file reads; a good mouse goes into the next runner
// slot (name and abilities) and is returned in `mouse`. False for a broken file, which leaves
// the field untouched.
bool readEntryFile(GameState& g, RaceField& f, const std::string& dir, const std::string& fileName,
                   RegisteredMouse& mouse);

// A mouse read from a file becomes the runner of the next slot: its name and its four abilities
// as read, nothing scaled. False when the field is already complete.
bool enterMouse(GameState& g, RaceField& f, const RegisteredMouse& mouse);

// The mouse read last is registered for the chosen distance (0..2). True once the sixth is in:
// the field is complete and the race goes on to the newspaper.
bool registerEntry(GameState& g, int distance);

// The records as six registrations leave them, one mouse per slot in order and the given distance
// (0..2), for a private race run without its windows. Starts with the reset that starts one.
void setUpPrivateRace(GameState& g, RaceField& f,
                      const std::array<RegisteredMouse, kPrivateEntries>& mice, int distance);

// Whether the registration window closing now ends the private race: it was closed without
// registering (its close box, or a reset).
inline bool cancelsPrivateRace(const GameState& g) {
    return g.entryAccepted == 0;
}

}  // namespace pekorina
