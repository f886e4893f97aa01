#pragma once
// What the Flow asks of the program around it: the shell in the game, nothing in the tool, a
// recorder in the tests.

#include "flow/phase.h"
#include "flow/win.h"
#include "state/sounds.h"

namespace pekorina {

// Every call has a default that does nothing, so a tool without windows or sound listens only to
// what it needs.
class FlowOutput {
  public:
    virtual ~FlowOutput() = default;
    // Opens the window if it is closed (fresh, from its design values, placed), then shows what
    // the records and the Flow hold for it. Showing an open window brings it up to date.
    virtual void show(Win) {}
    // Brings the window up to date if it is open; a closed window stays closed.
    virtual void update(Win) {}
    // Closes the window if it is open.
    virtual void close(Win) {}
    // The window moves to the workspace's top-left corner.
    virtual void moveToCorner(Win) {}
    virtual void modeChanged(Mode) {}
    virtual void playTrack(Track) {}
    virtual void stopMusic() {}
    virtual void playCue(Cue) {}
    // The cue sounding ends and nothing takes its place.
    virtual void silenceCues() {}
};

}  // namespace pekorina
