/*
 * Finds a soundfont, builds a FluidSynth synthesiser on it and keeps one shared instance for the
 * run. The shared instance is made under its own mutex, either by the first caller or ahead of
 * time by a loader thread, and later callers get the same pointer. A second mutex guards the
 * chosen soundfont path and the test override. A recording synthesiser, which logs messages
 * against a frame counter, stands in for the real one in tests.
 */
#include "platform/audio/midi_synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

#include "platform/audio/audio_output.h"
#include "platform/game_path.h"

namespace platform {
namespace {

// Guards the two variables below. The loading path takes it while already holding
// SharedSynth::mutex, so code holding this one must not call SharedFluidSynth.
std::mutex g_settingMutex;
std::filesystem::path g_soundFontSetting;
std::shared_ptr<MidiSynth> g_override;

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload turns an unreadable path into false instead of an exception.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The first .sf2 file of a folder by name, `preferred` before the rest.
std::optional<std::filesystem::path> Sf2InFolder(const std::filesystem::path& folder,
                                                 const char* preferred) {
    std::error_code ec;
    if (preferred != nullptr && IsFile(folder / preferred)) return folder / preferred;
    std::vector<std::filesystem::path> found;
    // A missing or unreadable folder sets ec and ends the loop, leaving whatever was found so far.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Only the copy of the extension is lowered, so FONT.SF2 matches and keeps its real name.
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".sf2" && IsFile(it->path())) found.push_back(it->path());
    }
    if (found.empty()) return std::nullopt;
    // Directory order is unspecified; sorting makes the choice the same on each run.
    std::sort(found.begin(), found.end());
    return found.front();
}

class FluidMidiSynth : public MidiSynth {
public:
    // Takes ownership of both pointers.
    FluidMidiSynth(fluid_settings_t* settings, fluid_synth_t* synth)
        : settings_(settings), synth_(synth) {}
    ~FluidMidiSynth() override {
        // The synthesiser goes first because it still refers to its settings.
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    void ShortMessage(uint32_t message) override {
        // Example: 0x00643C90 gives status 0x90, channel 0, key 0x3C (60) and velocity 0x64 (100),
        // a note-on.
        int status = message & 0xFF;
        int channel = status & 0x0F;
        int d1 = (message >> 8) & 0x7F;
        int d2 = (message >> 16) & 0x7F;
        switch (status & 0xF0) {
            case 0x80:
                fluid_synth_noteoff(synth_, channel, d1);
                break;
            case 0x90:
                fluid_synth_noteon(synth_, channel, d1, d2);
                break;
            case 0xA0:
                fluid_synth_key_pressure(synth_, channel, d1, d2);
                break;
            case 0xB0:
                fluid_synth_cc(synth_, channel, d1, d2);
                break;
            case 0xC0:
                fluid_synth_program_change(synth_, channel, d1);
                break;
            case 0xD0:
                fluid_synth_channel_pressure(synth_, channel, d1);
                break;
            case 0xE0:
                // Two 7-bit halves, low one first: d1 = 0 and d2 = 64 give 8192, the centre
                // position.
                fluid_synth_pitch_bend(synth_, channel, d1 | d2 << 7);
                break;
            default:
                break;  // system messages never reach the synthesiser
        }
    }
    void SysEx(const uint8_t* data, size_t size) override {
        // FluidSynth takes the length as an int, so a larger size would not survive the cast
        // below.
        if (size == 0 || size > 0x7FFFFFFF) return;
        fluid_synth_sysex(synth_, reinterpret_cast<const char*>(data), static_cast<int>(size),
                          nullptr, nullptr, nullptr, 0);
    }
    void Render(float* out, int frames) override {
        scratch_.resize(static_cast<size_t>(frames) * 2);
        // FluidSynth overwrites its buffers while the mixer needs a sum, hence the scratch buffer.
        // Offsets 0 and 1 with a stride of 2 interleave left and right.
        fluid_synth_write_float(synth_, frames, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
        for (size_t i = 0; i < scratch_.size(); ++i) out[i] += scratch_[i];
    }
    // Channel -1 means all channels.
    void NotesOff() override { fluid_synth_all_notes_off(synth_, -1); }
    void ResetAll() override { fluid_synth_system_reset(synth_); }

private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    std::vector<float> scratch_;
};

// FluidSynth may be built with OpenMP, which loads the soundfont's samples on
// a team of one thread per processor; those threads then spin for a while
// at full load. The load is short, so it runs on the calling thread alone.
void LoadOnOneThread() {
    using SetThreads = void (*)(int);
    // Looked up at run time, so nothing links against OpenMP; without it the symbol is null and
    // the call is skipped. The setting belongs to the calling thread, so this must run on the
    // thread that loads the font.
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        set(1);
}

// FluidSynth writes its complaints to stderr; errors only.
void QuietFluidLog() {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

}  // namespace

std::shared_ptr<MidiSynth> MakeFluidSynth(int polyphony) {
    QuietFluidLog();
    auto font = FindSoundFont();
    if (!font) return nullptr;
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) return nullptr;
    // The settings must be in place before new_fluid_synth, which reads them while building. The
    // rate has to equal the mixer's, since Render does no resampling.
    fluid_settings_setnum(settings, "synth.sample-rate", kOutputRate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.threadsafe-api", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Zero or a negative count becomes one voice.
    fluid_settings_setint(settings, "synth.polyphony", std::max(1, polyphony));
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (synth == nullptr) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    LoadOnOneThread();
    // The final 1 reassigns the channels' presets, so they pick up the newly loaded font.
    if (fluid_synth_sfload(synth, font->c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return nullptr;
    }
    return std::make_shared<FluidMidiSynth>(settings, synth);
}

void SetSoundFontPath(const std::filesystem::path& path) {
    std::lock_guard lock(g_settingMutex);
    g_soundFontSetting = path;
}

std::optional<std::filesystem::path> FindSoundFont() {
    {
        std::lock_guard lock(g_settingMutex);
        // A path that is unset or no longer names a file falls through to the next place instead
        // of failing.
        if (IsFile(g_soundFontSetting)) return g_soundFontSetting;
    }
    if (auto inGame = Sf2InFolder(GameFolder(), nullptr)) return inGame;
    if (fluid_settings_t* settings = new_fluid_settings()) {
        char* value = nullptr;
        std::filesystem::path fluidDefault;
        // The string is a copy that must be released with fluid_free, and it can be null even on
        // success.
        if (fluid_settings_dupstr(settings, "synth.default-soundfont", &value) == FLUID_OK &&
            value != nullptr) {
            fluidDefault = value;
            fluid_free(value);
        }
        delete_fluid_settings(settings);
        if (IsFile(fluidDefault)) return fluidDefault;
    }
    return Sf2InFolder("/usr/share/sounds/sf2", "TimGM6mb.sf2");
}

namespace {

// The synthesiser shared by every MIDI stream, and the thread that may be
// making it ahead of its first use. The thread is joined before the rest is
// destroyed at exit.
struct SharedSynth {
    std::mutex mutex;
    std::shared_ptr<MidiSynth> synth;
    // Set once an attempt starts and never cleared, so a failed load is not repeated: the shared
    // pointer stays null even if a soundfont path is set later.
    bool tried = false;
    std::thread loader;
    ~SharedSynth() {
        // Destroying a std::thread that is still joinable would terminate the program.
        if (loader.joinable()) loader.join();
    }
};

SharedSynth& TheSharedSynth() {
    static SharedSynth shared;
    return shared;
}

}  // namespace

std::shared_ptr<MidiSynth> SharedFluidSynth() {
    SharedSynth& shared = TheSharedSynth();
    // Held through the whole load, so a caller arriving while the loader works waits here and then
    // receives the finished synthesiser.
    std::lock_guard lock(shared.mutex);
    if (!shared.tried) {
        shared.tried = true;
        shared.synth = MakeFluidSynth();
    }
    return shared.synth;
}

void PreloadSharedFluidSynth() {
    SharedSynth& shared = TheSharedSynth();
    {
        std::lock_guard lock(shared.mutex);
        // A thread that has finished but was not joined still counts as joinable, so a second
        // preload stops here. Assigning over such a thread would terminate the program.
        if (shared.tried || shared.loader.joinable()) return;
    }
    try {
        shared.loader = std::thread([] {
            // Without the memory for it, MIDI music stays silent.
            try {
                // The result is dropped here because the shared state keeps it. An exception
                // escaping the thread's function would end the program.
                SharedFluidSynth();
            } catch (const std::bad_alloc&) {
            }
        });
    } catch (const std::system_error&) {
        // No thread: the first stream makes it, as without a preload.
    }
}

void SetMidiSynthOverride(std::shared_ptr<MidiSynth> synth) {
    std::lock_guard lock(g_settingMutex);
    g_override = std::move(synth);
}

std::shared_ptr<MidiSynth> MidiSynthOverride() {
    std::lock_guard lock(g_settingMutex);
    return g_override;
}

void RecordingMidiSynth::ShortMessage(uint32_t message) {
    std::lock_guard lock(mutex_);
    Entry e{frame_, {static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8)}};
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte. So 0x00643C90 is
    // stored as 90 3C 64, but 0x000005C0 as C0 05.
    int high = message & 0xF0;
    if (high != 0xC0 && high != 0xD0) e.bytes.push_back(static_cast<uint8_t>(message >> 16));
    entries_.push_back(std::move(e));
}

void RecordingMidiSynth::SysEx(const uint8_t* data, size_t size) {
    std::lock_guard lock(mutex_);
    // The F0 is put back in front but no closing F7 is added, so the entry holds size + 1 bytes.
    Entry e{frame_, {0xF0}};
    e.bytes.insert(e.bytes.end(), data, data + size);
    entries_.push_back(std::move(e));
}

void RecordingMidiSynth::Render(float*, int frames) {
    std::lock_guard lock(mutex_);
    // The output is left untouched, which adds silence. This count is the clock for entries: a
    // message sent after 512 rendered frames is stamped 512.
    frame_ += static_cast<uint64_t>(frames);
}

void RecordingMidiSynth::NotesOff() {
    std::lock_guard lock(mutex_);
    ++notesOff_;
}

// Resets leave no trace in the recording.
void RecordingMidiSynth::ResetAll() {}

std::vector<RecordingMidiSynth::Entry> RecordingMidiSynth::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while the mixer thread goes on recording.
    return entries_;
}

int RecordingMidiSynth::NotesOffCount() const {
    std::lock_guard lock(mutex_);
    return notesOff_;
}

uint64_t RecordingMidiSynth::FramesRendered() const {
    std::lock_guard lock(mutex_);
    return frame_;
}

void RecordingMidiSynth::Clear() {
    std::lock_guard lock(mutex_);
    // The frame counter is kept, so entries recorded after a clear continue on the same time line.
    entries_.clear();
    notesOff_ = 0;
}

}  // namespace platform
