#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The wave format as stored in a "fmt " chunk (18 bytes, little-endian).
struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// A PCM wave read by LoadWave: its format, the bytes of the "fmt " chunk that
// were present, and the samples of its "data" chunk.
struct WaveData {
    WAVEFORMATEX wfx;
    uint32_t nFormatBytes = 0;
    std::vector<uint8_t> samples;
    uint32_t nSize = 0;  // the sample bytes actually read
};

// Reads the wave at a game path. False (with a report line for a file that is
// not a wave, has an unsupported format chunk or is not PCM) when it fails.
bool LoadWave(std::string_view path, WaveData& wave);
// The same from bytes in memory (the reader itself; `path` names it in messages).
bool LoadWaveBytes(std::string_view path, std::string_view bytes, WaveData& wave);
void FreeWave(WaveData& wave);
