#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A mono 16-bit PCM wave file: RIFF "WAVE" with a 16-byte "fmt " chunk and a "data" chunk.
bool WriteWav16(const std::filesystem::path& path, int sampleRate,
                const std::vector<int16_t>& samples);
