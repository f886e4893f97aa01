#pragma once
// Sound cues: WAV files played one at a time; a new cue ends the one playing.

#include <memory>
#include <string>

#include "state/sounds.h"

namespace pekorina {

struct CueFlags {
    bool wait = false;             // return only when the sound has finished
    bool loop = false;             // repeat until the next cue starts
    bool silentIfMissing = false;  // else a missing or unplayable file gives the default sound
};

struct CueSound {
    const char* file;
    CueFlags flags;
};

// The game's cues, by their file names in the program's directory.
inline constexpr CueSound kCuePeople1{"people1.wav", {false, true, true}};
inline constexpr CueSound kCuePeople2{"people2.wav", {false, true, true}};
inline constexpr CueSound kCuePeople3{"people3.wav", {false, true, true}};
inline constexpr CueSound kCueFanfare1{"fanfale1.wav", {false, false, true}};
inline constexpr CueSound kCueFanfare2{"fanfale2.wav", {false, false, true}};
inline constexpr CueSound kCueStop{"Stop.wav", {false, false, false}};
inline constexpr CueSound kCueStopWait{"stop.wav", {true, false, false}};

// The file and the way of playing of each of the game's cues.
constexpr const CueSound& cueSound(Cue cue) {
    switch (cue) {
        case Cue::People1:
            return kCuePeople1;
        case Cue::People2:
            return kCuePeople2;
        case Cue::People3:
            return kCuePeople3;
        case Cue::Fanfare1:
            return kCueFanfare1;
        case Cue::Fanfare2:
            return kCueFanfare2;
        case Cue::Stop:
            return kCueStop;
        case Cue::StopWait:
            return kCueStopWait;
    }
    return kCueStop;
}

class CuePlayer {
  public:
    virtual ~CuePlayer() = default;
    // Plays dir + file with the flags. "Stop.wav" and "stop.wav" name one file whatever case the
    // file system keeps.
    virtual void play(const std::string& dir, const std::string& file, CueFlags flags) = 0;
    // Ends whatever plays, silently (at exit, and the end of a replayed race).
    virtual void stopAll() = 0;
};

// The real player on Qt Multimedia; silent when there is no audio device.
std::unique_ptr<CuePlayer> makeQtCuePlayer();

}  // namespace pekorina
