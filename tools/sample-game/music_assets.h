#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sample_game {

// A generated tune: notes at ticks of 480 a quarter, in 4/4, every part ending on the last
// bar line so the tune loops cleanly.
struct TuneNote {
    uint32_t tick, length;
    int channel, key, velocity;
};
struct Tune {
    const char* fileName;  // under "bgm"
    int bpm;
    int bars;
    int programs[3];  // melody, chords, bass (General MIDI); drums on channel 10
    std::vector<TuneNote> notes;
    uint32_t EndTick() const { return static_cast<uint32_t>(bars) * 4 * 480; }
    double Seconds() const { return bars * 4 * 60.0 / bpm; }
};

// Title, WorldMap, Stage and Battle, in this order.
std::vector<Tune> MakeTunes();

// Writes the four MIDI tunes and "Title.ogg" (the title tune rendered) into folder/bgm.
bool WriteMusic(const std::filesystem::path& folder);

// Renders a tune with simple additive voices (mono, -1..1).
std::vector<float> RenderTune(const Tune& tune, int sampleRate);

}  // namespace sample_game
