/*
 * Synthesises the system sound effects and writes them as 16-bit wave files. Each effect is a
 * float buffer into which tones are added, then clamped and converted to samples. The results are
 * collected in a fixed order that serves as their numbering, and the writer walks that list. There
 * is no outside randomness, so repeated runs give the same samples.
 */
#include "sound_assets.h"

#include <algorithm>
#include <cmath>

#include "wav_writer.h"

namespace sample_game {
namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { kSine, kSquare, kTriangle, kNoise };

// A buffer of float samples that tones are mixed into.
class Mix {
public:
    // The length is rounded down to whole samples: 0.05 s gives 1102, not 1102.5.
    explicit Mix(double seconds) : m_s(static_cast<size_t>(seconds * kWaveRate), 0.0f) {}

    // A tone from `start` for `length` seconds sliding from f0 to f1 Hz, with a short attack and
    // an exponential decay (`decay` per second).
    void Tone(double start, double length, double f0, double f1, Wave wave, double level,
              double decay) {
        const size_t first = static_cast<size_t>(start * kWaveRate);
        const size_t n = static_cast<size_t>(length * kWaveRate);
        double phase = 0.0;
        // A tone that would run past the buffer is cut there instead of growing it.
        for (size_t i = 0; i < n && first + i < m_s.size(); ++i) {
            const double t = static_cast<double>(i) / kWaveRate;
            const double f = f0 + (f1 - f0) * t / length;
            // Phase is summed in cycles, sample by sample, so a slide stays continuous. Using f *
            // t instead would overshoot: a slide from 1800 to 200 Hz would end at -1400 Hz.
            phase += f / kWaveRate;
            double v = 0.0;
            switch (wave) {
                case Wave::kSine:
                    v = std::sin(2 * kPi * phase);
                    break;
                case Wave::kSquare:
                    v = std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6;
                    break;
                case Wave::kTriangle:
                    // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
                    v = 4.0 * std::fabs(std::fmod(phase, 1.0) - 0.5) - 1.0;
                    break;
                case Wave::kNoise:
                    // The state runs on between noise tones of one buffer, but each new buffer
                    // starts from the same seed.
                    m_noise = m_noise * 1103515245u + 12345u;
                    v = ((m_noise >> 16) & 0x7FFF) / 16384.0 - 1.0;
                    break;
            }
            // Ramps of 4 ms at the start and 10 ms at the end keep the tone from clicking.
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (length - t) / 0.01);
            m_s[first + i] +=
                static_cast<float>(v * level * attack * release * std::exp(-decay * t));
        }
    }

    std::vector<int16_t> Pcm() const {
        std::vector<int16_t> out(m_s.size());
        // Overlapping tones can add up beyond 1, so the sum is clamped first; an unclamped 1.3
        // would give 39000, which does not fit 16 bits.
        for (size_t i = 0; i < m_s.size(); ++i)
            out[i] = static_cast<int16_t>(std::clamp(m_s[i], -1.0f, 1.0f) * 30000.0f);
        return out;
    }

private:
    std::vector<float> m_s;
    uint32_t m_noise = 12345u;
};

}  // namespace

// The position in the list is the effect's number, so new effects must not be inserted in the
// middle.
std::vector<SystemWave> MakeSystemWaves() {
    std::vector<SystemWave> waves;
    auto add = [&waves](const char* name, Mix mix) { waves.push_back({name, mix.Pcm()}); };
    {
        Mix m(0.05);
        m.Tone(0, 0.05, 1400, 1400, Wave::kSquare, 0.35, 30);
        add("カーソル移動.wav", m);
    }
    {
        Mix m(0.16);
        m.Tone(0, 0.06, 880, 880, Wave::kSquare, 0.4, 10);
        m.Tone(0.06, 0.10, 1320, 1320, Wave::kSquare, 0.4, 15);
        add("決定.wav", m);
    }
    {
        Mix m(0.16);
        m.Tone(0, 0.06, 660, 660, Wave::kTriangle, 0.6, 10);
        m.Tone(0.06, 0.10, 440, 440, Wave::kTriangle, 0.6, 15);
        add("キャンセル.wav", m);
    }
    {
        Mix m(0.22);
        // Two tones 7 Hz apart beat against each other, which makes the buzz rough.
        m.Tone(0, 0.22, 140, 120, Wave::kSquare, 0.5, 4);
        m.Tone(0, 0.22, 147, 127, Wave::kSquare, 0.3, 4);
        add("エラー.wav", m);
    }
    {
        Mix m(0.2);
        m.Tone(0, 0.2, 2100, 2100, Wave::kSine, 0.4, 25);
        m.Tone(0, 0.2, 3150, 3150, Wave::kSine, 0.25, 30);
        m.Tone(0, 0.02, 0, 0, Wave::kNoise, 0.3, 100);
        add("装備.wav", m);
    }
    {
        Mix m(0.08);
        m.Tone(0, 0.08, 990, 990, Wave::kTriangle, 0.5, 20);
        add("メッセージ.wav", m);
    }
    {
        Mix m(0.25);
        m.Tone(0, 0.08, 1568, 1568, Wave::kSine, 0.5, 12);
        // Starts 10 ms before the first note ends, so the two overlap without a gap.
        m.Tone(0.07, 0.18, 2093, 2093, Wave::kSine, 0.5, 12);
        add("売買.wav", m);
    }
    {
        Mix m(0.9);
        const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
        // Each note enters 0.12 s after the last and rings to the end, building up a chord.
        for (int k = 0; k < 4; ++k)
            m.Tone(k * 0.12, 0.9 - k * 0.12, notes[k], notes[k], Wave::kSquare, 0.22, 3);
        add("クリア.wav", m);
    }
    {
        Mix m(0.18);
        m.Tone(0, 0.18, 0, 0, Wave::kNoise, 0.7, 22);
        m.Tone(0, 0.1, 300, 90, Wave::kSine, 0.6, 20);
        add("攻撃.wav", m);
    }
    {
        Mix m(0.35);
        m.Tone(0, 0.35, 0, 0, Wave::kNoise, 0.7, 10);
        m.Tone(0, 0.3, 1800, 200, Wave::kSquare, 0.3, 6);
        add("必殺.wav", m);
    }
    {
        Mix m(0.6);
        const double notes[5] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
        for (int k = 0; k < 5; ++k)
            m.Tone(k * 0.07, 0.6 - k * 0.07, notes[k], notes[k] * 1.004, Wave::kSine, 0.3, 5);
        add("回復.wav", m);
    }
    return waves;
}

bool WriteSystemWaves(const std::filesystem::path& folder) {
    bool ok = true;
    // The write stands left of the && so that the remaining files are still attempted after one
    // fails.
    for (const SystemWave& w : MakeSystemWaves())
        ok = WriteWav16(folder / "wave" / w.fileName, kWaveRate, w.samples) && ok;
    return ok;
}

}  // namespace sample_game
