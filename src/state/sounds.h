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

}  // namespace pekorina
