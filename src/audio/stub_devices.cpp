// Placeholder devices until the real ones land: silent.
#include "audio/Cues.h"
#include "audio/MidiControl.h"

namespace pekorina {

namespace {
class SilentMidi final : public MidiControl {
public:
    void setFileName(const std::string& p) override { file_ = p; }
    std::string fileName() const override { return file_; }
    void command(const std::string&) override {}
    // Nothing is ever open here, and MidiControl counts that as stopped.
    bool stopped() const override { return true; }

private:
    std::string file_;
};
class SilentCues final : public CuePlayer {
public:
    // Returns at once even when the flags ask to wait, so a caller is never held.
    void play(const std::string&, const std::string&, CueFlags) override {}
    void stopAll() override {}
};
}  // namespace

std::unique_ptr<MidiControl> makeFluidMidiControl(const std::string&) {
    // The SoundFont path is ignored, so no such file has to exist.
    return std::make_unique<SilentMidi>();
}
std::unique_ptr<CuePlayer> makeQtCuePlayer() { return std::make_unique<SilentCues>(); }

}  // namespace pekorina
