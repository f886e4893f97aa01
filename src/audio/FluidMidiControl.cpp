#include "audio/FluidMidiControl.h"

#include <fluidsynth.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>

#include "files/safeFile.h"

namespace pekorina {

namespace {
// Sound stays this long after the last voice or track before rendering gives way to plain
// zeros: the reverb tail, and an idle player costs no synthesis.
constexpr long kQuietFrames = 2L * FluidMidiControl::kSampleRate;
// About 120 ms of output buffered: enough against a late tick of the audio thread, short enough
// that "stop" is heard at once.
constexpr int kBufferFrames = FluidMidiControl::kSampleRate * 12 / 100;

void silenceFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}
}  // namespace

void FluidMidiControl::FluidDelete::operator()(fluid_settings_t* settings) const {
    delete_fluid_settings(settings);
}
void FluidMidiControl::FluidDelete::operator()(fluid_synth_t* synth) const {
    delete_fluid_synth(synth);
}
void FluidMidiControl::FluidDelete::operator()(fluid_player_t* player) const {
    delete_fluid_player(player);
}

// Pulled by the audio sink: every read renders fresh samples from the synthesiser.
class FluidMidiControl::Source final : public QIODevice {
  public:
    Source(FluidMidiControl& control, QAudioFormat::SampleFormat format)
        : control_(control), format_(format) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return (1 << 20) + QIODevice::bytesAvailable(); }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const int bytesPerSample = format_ == QAudioFormat::Float ? 4 : 2;
        const int frames = static_cast<int>(maxSize / (2 * bytesPerSample));
        if (frames <= 0) return 0;
        buffer_.resize(2 * static_cast<size_t>(frames));
        {
            std::lock_guard lock(control_.mutex_);
            control_.renderLocked(buffer_.data(), frames);
        }
        if (format_ == QAudioFormat::Float) {
            std::memcpy(data, buffer_.data(), buffer_.size() * sizeof(float));
        } else {
            for (size_t i = 0; i < buffer_.size(); ++i) {
                const float v = std::clamp(buffer_[i], -1.0f, 1.0f);
                const qint16 s = static_cast<qint16>(v * 32767.0f);
                std::memcpy(data + 2 * i, &s, 2);
            }
        }
        return static_cast<qint64>(frames) * 2 * bytesPerSample;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    FluidMidiControl& control_;
    QAudioFormat::SampleFormat format_;
    std::vector<float> buffer_;
};

FluidMidiControl::FluidMidiControl(const std::string& soundFontPath, MidiOutput output)
    : thread_(AudioThread::get()) {
    silenceFluidLog();
    muteNoDeviceMessages();
    thread_->post([this, soundFontPath, output] { start(soundFontPath, output); });
}

FluidMidiControl::~FluidMidiControl() {
    // Queued after the start, so the start has finished by the time this runs.
    thread_->call([this] {
        if (sink_) static_cast<QAudioSink*>(sink_)->stop();
        delete sink_;
        delete source_;
        sink_ = nullptr;
        source_ = nullptr;
    });
    // The player needs its synthesiser, the synthesiser its settings.
    std::lock_guard lock(mutex_);
    dropPlayer();
    synth_.reset();
    settings_.reset();
}

void FluidMidiControl::start(const std::string& soundFontPath, MidiOutput output) {
    QAudioDevice device;
    QAudioFormat format;
    if (output == MidiOutput::Device) {
        device = QMediaDevices::defaultAudioOutput();
        format.setSampleRate(kSampleRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isNull() && !device.isFormatSupported(format))
            format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isNull() && !device.isFormatSupported(format)) device = QAudioDevice();
    }
    // Without a device nothing would ever hear the synthesiser: it is not even made.
    const bool wanted = output == MidiOutput::Offline || !device.isNull();

    SettingsPtr settings;
    SynthPtr synth;
    if (wanted) {
        settings.reset(new_fluid_settings());
        fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
        fluid_settings_setnum(settings.get(), "synth.gain", kMusicGain);
        // The track's clock is the rendered sound, not the wall clock.
        fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
        if (settings) synth.reset(new_fluid_synth(settings.get()));
        if (synth && fluid_synth_sfload(synth.get(), soundFontPath.c_str(), 1) == FLUID_FAILED)
            synth.reset();
        if (!synth) settings.reset();
    }
    const bool haveSynth = synth != nullptr;

    {
        std::lock_guard lock(mutex_);
        settings_ = std::move(settings);
        synth_ = std::move(synth);
        ready_ = true;
        // Commands that came while the SoundFont loaded take effect now.
        if (openPending_) {
            openPending_ = false;
            if (synth_) openPlayer();
        }
        if (!player_) playWanted_ = false;
    }
    readyChanged_.notify_all();

    if (haveSynth && output == MidiOutput::Device) {
        auto* sink = new QAudioSink(device, format);
        sink->setBufferSize(kBufferFrames * format.bytesPerFrame());
        source_ = new Source(*this, format.sampleFormat());
        source_->open(QIODevice::ReadOnly);
        sink->start(source_);
        sink_ = sink;
    }
}

bool FluidMidiControl::waitUntilReady() {
    std::unique_lock lock(mutex_);
    readyChanged_.wait(lock, [this] { return ready_; });
    return synth_ != nullptr;
}

void FluidMidiControl::setFileName(const std::string& path) {
    std::lock_guard lock(mutex_);
    file_ = path;
}

std::string FluidMidiControl::fileName() const {
    std::lock_guard lock(mutex_);
    return file_;
}

void FluidMidiControl::command(MidiCommand cmd) {
    std::lock_guard lock(mutex_);
    switch (cmd) {
        case MidiCommand::Open:
            if (isOpen()) return;
            openedFile_ = file_;
            if (!ready_) {
                openPending_ = true;
            } else if (synth_) {
                openPlayer();
            }
            return;
        case MidiCommand::Play:
            if (!isOpen()) return;
            playWanted_ = true;
            if (player_) fluid_player_play(player_.get());
            return;
        case MidiCommand::Stop:
            playWanted_ = false;
            if (player_) fluid_player_stop(player_.get());
            if (synth_) fluid_synth_all_sounds_off(synth_.get(), -1);
            return;
        case MidiCommand::Close:
            playWanted_ = false;
            openPending_ = false;
            dropPlayer();
            return;
    }
}

bool FluidMidiControl::stopped() const {
    std::lock_guard lock(mutex_);
    if (!playWanted_) return true;
    if (!ready_) return false;  // plays as soon as the SoundFont is in
    if (!player_ || fluid_player_get_status(player_.get()) != FLUID_PLAYER_PLAYING) return true;
    // The player itself reports its end only once the last voices and the reverb have died away,
    // seconds of silence in every loop; the track is over when its last tick has played.
    const int lastTick = fluid_player_get_total_ticks(player_.get());
    return lastTick > 0 && fluid_player_get_current_tick(player_.get()) >= lastTick;
}

void FluidMidiControl::openPlayer() {
    // Only a regular file of track size that starts like a MIDI file is opened; anything else
    // (a FIFO that would block, a device that never ends) leaves the device closed.
    std::string bytes;
    if (!readBoundedFile(openedFile_, bytes, kMaxTrackBytes).ok()) return;
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return;
    player_.reset(new_fluid_player(synth_.get()));
    if (!player_) return;
    if (fluid_player_add_mem(player_.get(), bytes.data(), bytes.size()) != FLUID_OK) {
        dropPlayer();
        return;
    }
    if (playWanted_) fluid_player_play(player_.get());
}

void FluidMidiControl::dropPlayer() {
    if (player_) {
        fluid_player_stop(player_.get());
        player_.reset();
    }
    if (synth_) fluid_synth_all_sounds_off(synth_.get(), -1);
}

std::vector<float> FluidMidiControl::render(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)));
    std::lock_guard lock(mutex_);
    renderLocked(out.data(), frames);
    return out;
}

void FluidMidiControl::renderLocked(float* interleaved, int frames) {
    if (frames <= 0) return;
    const bool playing = player_ && fluid_player_get_status(player_.get()) == FLUID_PLAYER_PLAYING;
    const bool idle =
        !synth_ || (!playing && fluid_synth_get_active_voice_count(synth_.get()) == 0);
    if (!synth_ || (idle && quietFrames_ >= kQuietFrames)) {
        std::fill(interleaved, interleaved + 2 * static_cast<size_t>(frames), 0.0f);
        return;
    }
    quietFrames_ = idle ? quietFrames_ + frames : 0;
    fluid_synth_write_float(synth_.get(), frames, interleaved, 0, 2, interleaved, 1, 2);
}

std::unique_ptr<MidiControl> makeFluidMidiControl(const std::string& soundFontPath) {
    return std::make_unique<FluidMidiControl>(soundFontPath, MidiOutput::Device);
}

}  // namespace pekorina
