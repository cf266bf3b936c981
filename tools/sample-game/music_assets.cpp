/*
 * Composes four looping tunes from a table of styles, writes each as a MIDI file and renders the
 * first as audio too. Compose builds one flat list of notes, which both TuneTracks and RenderTune
 * read, so the MIDI and the sound come from the same notes. The channel number ties a note to its
 * part in both: 0 melody, 1 chords, 2 bass, 9 drums. Fixed seeds make each run compose the same
 * tunes.
 */
#include "music_assets.h"

#include <algorithm>
#include <cmath>

#include "midi_writer.h"
#include "ogg_writer.h"

namespace sample_game {
namespace {

constexpr uint32_t kQuarter = 480;
constexpr uint32_t kBar = 4 * kQuarter;
// General MIDI's percussion channel 10, counted from zero.
constexpr int kDrums = 9;

struct Style {
    const char* fileName;
    int bpm, bars;
    int tonic;  // MIDI key of the tonic
    bool minor;
    int progression[8];  // scale degree (0-based) of each bar's chord, repeated
    int programs[3];
    int drive;  // 0 calm, 1 march, 2 fast
    uint32_t seed;
};

// The order matters: WriteMusic renders the first tune as "Title.ogg". The bar counts are
// multiples of four, so the last bar also closes a four-bar phrase.
constexpr Style kStyles[] = {
    {"Title.mid", 84, 12, 62, false, {0, 4, 5, 3, 0, 3, 4, 4}, {48, 89, 32}, 0, 11},
    {"WorldMap.mid", 100, 16, 65, false, {0, 5, 3, 4, 0, 5, 1, 4}, {73, 0, 33}, 0, 23},
    {"Stage.mid", 120, 16, 57, true, {0, 5, 2, 6, 0, 3, 4, 4}, {56, 48, 33}, 1, 37},
    {"Battle.mid", 152, 16, 52, true, {0, 0, 5, 6, 0, 3, 4, 4}, {30, 81, 38}, 2, 51},
};

// Degrees may be negative or pass an octave, so the division rounds down instead of towards zero.
// Degree -3 gives octave -1 and step 4, which is 7 - 12 = 5 semitones below the tonic in either
// scale.
int ScaleKey(const Style& s, int degree) {
    static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int d = degree - octave * 7;
    return s.tonic + 12 * octave + (s.minor ? kMinor : kMajor)[d];
}

Tune Compose(const Style& s) {
    Tune t{s.fileName, s.bpm, s.bars, {s.programs[0], s.programs[1], s.programs[2]}, {}};
    uint32_t rng = s.seed;
    // Returns 0 to n - 1 from the upper bits, since the low bits of such a generator repeat after
    // short periods. Adding, removing or reordering a call changes the rest of the tune.
    auto next = [&rng](int n) {
        rng = rng * 1103515245u + 12345u;
        return static_cast<int>((rng >> 16) % static_cast<uint32_t>(n));
    };
    // Melody rhythms of one bar, in eighths; the phrase's last bar holds one long note.
    static constexpr int kRhythms[4][8] = {{2, 2, 2, 2, 0, 0, 0, 0},
                                           {3, 1, 2, 2, 0, 0, 0, 0},
                                           {1, 1, 2, 1, 1, 2, 0, 0},
                                           {2, 1, 1, 4, 0, 0, 0, 0}};
    int melodyDegree = 7;  // one octave up from the tonic
    for (int bar = 0; bar < s.bars; ++bar) {
        const uint32_t base = static_cast<uint32_t>(bar) * kBar;
        const bool last = bar == s.bars - 1;
        // The last bar goes to the tonic chord whatever the progression says, so the tune comes to
        // rest before it loops.
        const int root = last ? 0 : s.progression[bar % 8];
        // Chords: a triad per bar (two per bar when driven), a hair short of the bar line.
        const int hits = s.drive == 0 ? 1 : 2;
        // Steps of two degrees from the root stack the triad. A bar is 1920 ticks: one hit lasts
        // 1896, while two start at 0 and 960 and last 936 each.
        for (int h = 0; h < hits; ++h)
            for (int k = 0; k < 3; ++k)
                t.notes.push_back(
                    {base + h * kBar / hits, kBar / hits - 24, 1, ScaleKey(s, root + 2 * k), 64});
        // Bass: root notes on the beats (eighths when fast).
        const uint32_t step = s.drive == 2 ? kQuarter / 2 : kQuarter;
        for (uint32_t tick = 0; tick < kBar; tick += step) {
            // The bass sits an octave below the chord root. On driven tunes the third of every
            // four steps moves up four degrees to the chord's fifth: beat three at quarter steps,
            // steps 2 and 6 of a bar in eighths.
            const int degree = root - 7 + ((tick / step) % 4 == 2 && s.drive > 0 ? 4 : 0);
            t.notes.push_back({base + tick, step - 30, 2, ScaleKey(s, degree), 88});
        }
        // Melody: a walk over the scale that leans on chord tones at the strong beats.
        if (last || bar % 4 == 3) {
            const int target = last ? 7 : root + 7;
            t.notes.push_back({base, kBar - 60, 0, ScaleKey(s, target), 96});
            melodyDegree = target;
        } else {
            const int* rhythm = kRhythms[next(4)];
            uint32_t tick = 0;
            // A zero ends a rhythm row early. Each row adds up to eight eighths, so the notes fill
            // the bar exactly; a new row must do the same.
            for (int k = 0; k < 8 && rhythm[k] != 0; ++k) {
                // The bar opens on the chord's root or third, an octave up; later notes move at
                // most two degrees either way. The clamp also affects openings: root 6 with the
                // third gives 15, which becomes 13.
                if (k == 0)
                    melodyDegree = root + 7 + 2 * next(2);
                else
                    melodyDegree += next(5) - 2;
                melodyDegree = std::clamp(melodyDegree, 4, 13);
                const uint32_t len = static_cast<uint32_t>(rhythm[k]) * kQuarter / 2;
                t.notes.push_back(
                    {base + tick, len - 20, 0, ScaleKey(s, melodyDegree), 90 + next(16)});
                tick += len;
            }
        }
        // Drums (not on a calm tune's first bar).
        if (s.drive > 0 || bar > 0) {
            for (uint32_t beat = 0; beat < 4; ++beat) {
                const uint32_t at = base + beat * kQuarter;
                if (s.drive == 0) {
                    if (beat % 2 == 0) t.notes.push_back({at, 60, kDrums, 42, 50});  // closed hat
                    continue;
                }
                if (beat % 2 == 0)
                    t.notes.push_back({at, 60, kDrums, 36, 100});  // kick
                else
                    t.notes.push_back({at, 60, kDrums, s.drive == 1 ? 38 : 40, 96});  // snare
                t.notes.push_back({at, 60, kDrums, 42, 64});
                if (s.drive == 2) t.notes.push_back({at + kQuarter / 2, 60, kDrums, 42, 56});
            }
            // Each fourth bar gets an accent half a beat before the next bar line, at tick 1680 of
            // the bar.
            if (bar % 4 == 3)
                t.notes.push_back({base + 3 * kQuarter + kQuarter / 2, 120, kDrums, 49, 90});
        }
    }
    return t;
}

std::vector<MidiTrack> TuneTracks(const Tune& tune) {
    std::vector<MidiTrack> tracks(5);
    tracks[0].Name(tune.fileName);
    tracks[0].TimeSignature(0, 4, 2);
    // The integer division drops the fraction: 84 beats a minute gives 714285 microseconds a
    // quarter.
    tracks[0].Tempo(0, static_cast<uint32_t>(60000000 / tune.bpm));
    static constexpr const char* kNames[4] = {"Melody", "Chords", "Bass", "Drums"};
    static constexpr int kChannels[4] = {0, 1, 2, kDrums};
    static constexpr int kVolumes[4] = {100, 72, 96, 90};
    for (int p = 0; p < 4; ++p) {
        MidiTrack& track = tracks[p + 1];
        track.Name(kNames[p]);
        // The drum part gets no program change; its keys pick the instruments.
        if (p < 3) track.Program(0, kChannels[p], tune.programs[p]);
        track.Controller(0, kChannels[p], 7, kVolumes[p]);
        for (const TuneNote& n : tune.notes)
            if (n.channel == kChannels[p])
                track.Note(n.tick, n.length, n.channel, n.key, n.velocity);
    }
    for (MidiTrack& track : tracks) track.End(tune.EndTick());
    return tracks;
}

}  // namespace

std::vector<Tune> MakeTunes() {
    std::vector<Tune> tunes;
    for (const Style& s : kStyles) tunes.push_back(Compose(s));
    return tunes;
}

// Adds each note into one mono buffer of the tune's exact length. Release tails that run past the
// end are cut, not wrapped round to the start.
std::vector<float> RenderTune(const Tune& tune, int sampleRate) {
    const double secondsPerTick = 60.0 / tune.bpm / kQuarter;
    std::vector<float> out(static_cast<size_t>(tune.Seconds() * sampleRate), 0.0f);
    for (const TuneNote& n : tune.notes) {
        const size_t first = static_cast<size_t>(n.tick * secondsPerTick * sampleRate);
        const double length = n.length * secondsPerTick;
        // Chords get a lower level because three of their notes sound at once.
        const double level = n.velocity / 127.0 * (n.channel == 1 ? 0.05 : 0.09);
        const double f = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
        const size_t count = static_cast<size_t>((length + 0.05) * sampleRate);
        uint32_t noise = 777u + n.tick;
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // A 10 ms rise and a 50 ms linear release avoid clicks at the note edges. Halfway
            // through the release, 25 ms after the note's length, the factor is 0.5.
            const double env = std::min(1.0, t / 0.01) *
                               (t < length ? 1.0 : std::max(0.0, 1.0 - (t - length) / 0.05));
            double v;
            if (n.channel == 9) {
                noise = noise * 1103515245u + 12345u;
                // Maps 15 random bits to -1 up to just under 1, then fades them out quickly. Key
                // 36 fades more slowly and gains a 60 Hz sine for its thump; the noise seed comes
                // from the tick, so rendering is repeatable.
                v = (((noise >> 16) & 0x7FFF) / 16384.0 - 1.0) *
                    std::exp(-t * (n.key == 36 ? 12 : 30)) * 0.6;
                if (n.key == 36) v += std::sin(2 * 3.14159265 * 60 * t) * std::exp(-t * 10);
            } else {
                const double w = 2 * 3.14159265 * f * t;
                v = std::sin(w) + 0.3 * std::sin(2 * w) + 0.15 * std::sin(3 * w);
                v *= n.channel == 0 ? std::exp(-t * 1.5) : 1.0;
            }
            out[first + i] += static_cast<float>(v * level * env);
        }
    }
    // Overlapping voices can add up beyond full scale.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

// The "bgm" folder must already exist, since the writers only open files. Each call stands left of
// "&& ok", so a failed file does not stop the others from being written.
bool WriteMusic(const std::filesystem::path& folder) {
    bool ok = true;
    const std::vector<Tune> tunes = MakeTunes();
    for (const Tune& tune : tunes)
        ok = WriteMidiFile(folder / "bgm" / tune.fileName, kQuarter, TuneTracks(tune)) && ok;
    ok = WriteOggVorbis(folder / "bgm" / "Title.ogg", 22050, RenderTune(tunes[0], 22050), 0.2f) &&
         ok;
    return ok;
}

}  // namespace sample_game
