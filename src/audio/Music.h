#pragma once
// Background music: one track at a time, looping, switchable off from the menu.

#include <QObject>
#include <QTimer>

#include "audio/MidiControl.h"
#include "state/GameState.h"
#include "state/sounds.h"

namespace pekorina {

// The MIDI file of a track, in the data folder: "open.mid" for Track::Open.
const char* trackFile(Track track);

class Music : public QObject {
    Q_OBJECT
  public:
    Music(GameState& game, MidiControl& midi, QObject* parent = nullptr);

    // Plays the track, unless the music is off; either way it is the track the game is in from
    // now on.
    void playTrack(Track track);
    // Stops the music; the device keeps its file, the status checks end. The game is in no
    // track until the next playTrack.
    void stopMusic();
    // The music menu: on (after off) starts the track the game is in from its beginning, if it
    // is in one; off stops at once.
    void musicOn();
    void musicOff();
    // At exit: "stop", then "close".
    void shutDown();

    bool statusChecksRunning() const { return status_.isActive(); }
    // One status check, as the 1000 ms timer runs it: a track that has ended starts again.
    void checkStatus();

  private:
    void start();  // the device to the game's track, from its beginning
    void halt();   // the device stopped, the status checks with it

    GameState& game_;
    MidiControl& midi_;
    QTimer status_;
    // The game is in a track: from playTrack, even with the music off, to stopMusic (the
    // newspaper, for one, is read in silence).
    bool inTrack_ = false;
    Track track_ = Track::Open;
};

}  // namespace pekorina
