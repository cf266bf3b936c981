/*
 * Parses arbitrary bytes as a wave file; the sample buffer must match nSize even when the load
 * fails.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/sound/wave_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveData wave;
    LoadWaveBytes("fuzz.wav", std::string_view(reinterpret_cast<const char*>(data), size), wave);
    if (wave.samples.size() != wave.nSize) __builtin_trap();
    return 0;
}
