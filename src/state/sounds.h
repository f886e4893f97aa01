#pragma once
// The music and the sound cues by what they are for. The rules decide which one sounds when; the
// audio layer knows their files and how they play.

namespace pekorina {

// The background tracks; one plays at a time and loops.
enum class Track {
    Open,    // the title: start-up and every return to idle
    Normal,  // the breeding and the career weeks
    Gaisen,  // the private race
    Demo,
    Last,  // retirement
};

// The WAV cues; a new one ends the one sounding.
enum class Cue {
    People1,   // the crowd as the race starts (loops)
    People2,   // the crowd from the far turn (loops)
    People3,   // the crowd on the final straight (loops)
    Fanfare1,  // ranks D to A, and the demo
    Fanfare2,  // rank S and the private race
    Stop,      // results, ending a game, closing the main window
    StopWait,  // the demo's last sound, which the game waits for
};

// The one cue the game waits for: nothing else happens until it has sounded.
constexpr bool isWaitedFor(Cue cue) {
    return cue == Cue::StopWait;
}

// What the game asks of its sound: the track it is in, silence, a cue. The audio layer plays it
// on the devices it has; a test records it.
class Sound {
  public:
    virtual ~Sound() = default;
    virtual void playTrack(Track track) = 0;
    virtual void stopMusic() = 0;
    virtual void playCue(Cue cue) = 0;
    // The cue sounding (a looping one included) ends, and no other starts.
    virtual void silenceCues() = 0;
    // The music menu: off silences the music at once and keeps it silent until it is on again.
    virtual void setMusicOff(bool off) = 0;
    // The program ends: the music device stops and closes.
    virtual void shutDown() = 0;
};

}  // namespace pekorina
