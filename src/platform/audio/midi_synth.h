#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// What a MIDI stream drives: a General MIDI synthesiser. The stream calls it
// with its own lock held, from the mixer thread or the caller's thread.
class MidiSynth {
public:
    virtual ~MidiSynth() = default;
    // A channel message (status 0x80..0xEF in the low byte, data above it).
    virtual void ShortMessage(uint32_t message) = 0;
    // A system-exclusive message without its F0 and closing F7.
    virtual void SysEx(const uint8_t* data, size_t size) = 0;
    // Adds `frames` stereo frames at the output rate into `out`.
    virtual void Render(float* out, int frames) = 0;
    // Releases every sounding note at once.
    virtual void NotesOff() = 0;
    // Back to the power-on state (programs, controllers).
    virtual void ResetAll() = 0;
};

// The soundfont the synthesiser loads, searched in order: the path set here,
// a .sf2 file in the game folder, FluidSynth's default soundfont, and the
// system folder /usr/share/sounds/sf2/ (TimGM6mb.sf2 first). nullopt: none.
void SetSoundFontPath(const std::filesystem::path& path);
std::optional<std::filesystem::path> FindSoundFont();

// Voices the synthesiser renders at once. The music of these games (three
// parts and drums) needs up to 63 with the General MIDI soundfont; each
// voice slot past what sounds costs nothing, but a dense song beyond it gives
// up its quietest releasing voices first instead of rendering them all.
constexpr int kSynthPolyphony = 64;

// A new FluidSynth synthesiser with this polyphony; nullptr when no
// soundfont can be found or loaded.
std::shared_ptr<MidiSynth> MakeFluidSynth(int polyphony = kSynthPolyphony);
// The FluidSynth synthesiser, made on first use and kept for the whole run.
std::shared_ptr<MidiSynth> SharedFluidSynth();
// Starts making it on a thread of its own, so that the first MIDI tune does
// not wait the tens of milliseconds its soundfont takes to load (a stream
// opened before then waits for the rest). Nothing once it is made or started.
void PreloadSharedFluidSynth();

// Tests: MIDI streams opened from now on drive this synthesiser instead
// (nullptr returns to FluidSynth).
void SetMidiSynthOverride(std::shared_ptr<MidiSynth> synth);
std::shared_ptr<MidiSynth> MidiSynthOverride();

// A synthesiser that records what it was sent with the output frame at which
// it arrived, and renders silence (tests).
class RecordingMidiSynth : public MidiSynth {
public:
    struct Entry {
        uint64_t frame;
        std::vector<uint8_t> bytes;  // a short message's status and data, or F0 + sysex data
    };
    void ShortMessage(uint32_t message) override;
    void SysEx(const uint8_t* data, size_t size) override;
    void Render(float* out, int frames) override;
    void NotesOff() override;
    void ResetAll() override;

    std::vector<Entry> Entries() const;
    int NotesOffCount() const;
    uint64_t FramesRendered() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    uint64_t frame_ = 0;
    int notesOff_ = 0;
};

}  // namespace platform
