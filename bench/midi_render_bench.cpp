// Offline render of a multi-track MIDI through the stream and FluidSynth,
// with four effect voices, reported as a real-time factor (of the elapsed
// time and of the processor time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/sound/ds_sound.h"
#include "media/sound/midi.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/sound_buffer.h"
#include "platform/game_path.h"

namespace {

// Builds a MIDI file byte by byte, plays it through the offline audio back-end together with
// looping restarts of four noise buffers, and measures how fast 30 seconds of sound are rendered.
// The song goes to a temporary game folder, which must be set before the song is opened by name.
// Each iteration opens and restarts the song, then pulls audio in fixed chunks between two pairs
// of clock readings. The sums of those readings give the two counters at the end.
std::string Vlq(uint32_t v) {
    // The lowest seven bits come last with the top bit clear; earlier bytes have it set. 240
    // becomes 81 70, while 120 stays the single byte 78.
    std::string out(1, static_cast<char>(v & 0x7F));
    while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return out;
}
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// Eight tracks of chords and runs at 120 bpm, 480 ticks a quarter, 40 s long.
std::string MakeSong() {
    // Format 1, eight tracks, 0x01E0 = 480 ticks a quarter. The explicit length keeps the zero
    // bytes, at which a plain literal would end.
    std::string file = "MThd" + Be32(6) + std::string("\x00\x01\x00\x08\x01\xE0", 6);
    const int programs[8] = {0, 33, 48, 25, 73, 56, 11, 0};
    for (int t = 0; t < 8; ++t) {
        int channel = t == 7 ? 9 : t;
        std::string ev;
        ev += Vlq(0) + static_cast<char>(0xC0 | channel) + static_cast<char>(programs[t]);
        int step = t == 7 ? 120 : 240;
        // Two quarters a second for 40 s make 38400 ticks: 160 notes of 240 ticks, or 320 of 120.
        // The song thus outlasts the 30 s rendered.
        int notes = 40 * 2 * 480 / step;
        for (int i = 0; i < notes; ++i) {
            // Steps of 5 modulo 12 reach all twelve semitones before repeating; the highest key is
            // 48 + 18 + 11 = 77.
            int key = t == 7 ? 36 + (i % 3) * 2 : 48 + t * 3 + (i * 5) % 12;
            ev += Vlq(i == 0 ? 0 : 0) + static_cast<char>(0x90 | channel) + static_cast<char>(key) +
                  '\x60';
            ev += Vlq(step) + static_cast<char>(0x80 | channel) + static_cast<char>(key) + '\x00';
        }
        ev += std::string("\x00\xFF\x2F\x00", 4);
        file += "MTrk" + Be32(static_cast<uint32_t>(ev.size())) + ev;
    }
    return file;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_MidiRender30s(benchmark::State& state) {
    if (!platform::FindSoundFont()) {
        state.SkipWithError("no soundfont");
        return;
    }
    auto folder = std::filesystem::temp_directory_path() / "quillfen_midi_bench";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened for playing.
    std::ofstream(folder / "song.mid", std::ios::binary) << MakeSong();
    platform::SetGameFolder(folder);
    platform::OpenAudio(platform::AudioBackend::Offline);
    std::vector<uint8_t> noise(22050);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37);
    std::vector<std::unique_ptr<platform::SoundBuffer>> voices;
    for (int i = 0; i < 4; ++i)
        voices.push_back(platform::SoundBuffer::Create({1, 8, 22050}, noise.data(), noise.size()));

    const int kFrames = 30 * platform::kOutputRate;
    const int kChunk = 1024;
    std::vector<float> out(kChunk * 2);
    double seconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        Midi midi("song.mid");
        midi.Restart();
        const double cpuStart = ProcessCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < kFrames; done += kChunk) {
            // True at the first chunk and then every 65536 frames, when the four voices start over
            // together.
            if (done % (kChunk * 64) == 0)
                for (auto& v : voices) {
                    v->SetPosition(0);
                    v->Play();
                }
            platform::RenderAudio(out.data(), kChunk);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        benchmark::DoNotOptimize(out.data());
        midi.Close();
    }
    // Three iterations taking 1.5 s in total give 30 * 3 / 1.5 = 60.
    state.counters["realtime_factor"] = 30.0 * state.iterations() / seconds;
    // The same against the processor time spent, which other load on the
    // machine does not stretch.
    state.counters["realtime_factor_cpu"] = 30.0 * state.iterations() / cpuSeconds;
    voices.clear();
    platform::CloseAudio();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MidiRender30s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
