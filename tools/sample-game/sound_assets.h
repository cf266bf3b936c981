#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sample_game {

// The eleven system sound effects, in the order of the effect table (0 cursor .. 10 heal):
// the UTF-8 name under "wave" and its short generated tone.
struct SystemWave {
    const char* fileName;
    std::vector<int16_t> samples;
};
inline constexpr int kWaveRate = 22050;
std::vector<SystemWave> MakeSystemWaves();

// Writes them into folder/wave; false when a file cannot be written.
bool WriteSystemWaves(const std::filesystem::path& folder);

}  // namespace sample_game
