#include "audio/Music.h"

namespace pekorina {

namespace {
constexpr int kStatusIntervalMs = 1000;
}

Music::Music(GameState& game, MidiControl& midi, QObject* parent)
    : QObject(parent), game_(game), midi_(midi) {
    status_.setInterval(kStatusIntervalMs);
    connect(&status_, &QTimer::timeout, this, &Music::checkStatus);
}

const char* trackFile(Track track) {
    switch (track) {
        case Track::Open:
            return "open.mid";
        case Track::Normal:
            return "normal.mid";
        case Track::Gaisen:
            return "gaisen.mid";
        case Track::Demo:
            return "demo.mid";
        case Track::Last:
            return "last.mid";
    }
    return "open.mid";
}

void Music::playTrack(Track track) {
    track_ = track;
    inTrack_ = true;
    // While the music is off a track change leaves the device as it is.
    if (game_.musicOff == 1) return;
    start();
}

void Music::stopMusic() {
    inTrack_ = false;
    halt();
}

void Music::musicOn() {
    const bool wasOff = game_.musicOff == 1;
    game_.musicOff = 0;
    // Silence until the next track change would sound like broken music.
    if (wasOff && inTrack_) start();
}

void Music::musicOff() {
    game_.musicOff = 1;
    halt();
}

void Music::start() {
    midi_.command(MidiCommand::Stop);
    midi_.command(MidiCommand::Close);
    midi_.setFileName(game_.dataDir + trackFile(track_));
    midi_.command(MidiCommand::Open);
    midi_.command(MidiCommand::Play);
    status_.start();
}

void Music::halt() {
    midi_.command(MidiCommand::Stop);
    status_.stop();
}

void Music::shutDown() {
    status_.stop();
    midi_.command(MidiCommand::Stop);
    midi_.command(MidiCommand::Close);
}

void Music::checkStatus() {
    // Every track loops: one that has reached its end starts again from the beginning.
    if (!midi_.stopped()) return;
    midi_.command(MidiCommand::Close);
    midi_.command(MidiCommand::Open);
    midi_.command(MidiCommand::Play);
}

}  // namespace pekorina
