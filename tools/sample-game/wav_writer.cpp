/*
 * Builds the complete wave file in memory, each number low byte first, then writes it to disk in
 * one call.
 */
#include "wav_writer.h"

#include <fstream>
#include <string>

namespace {

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool WriteWav16(const std::filesystem::path& path, int sampleRate,
                const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts everything after this field: 100 samples give 200 data bytes and a size of 236, in a
    // 244-byte file.
    Put32(out, 4 + 8 + 16 + 8 + dataBytes + (dataBytes & 1));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: one channel of two-byte samples.
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    // Negative samples keep their bit pattern: -2 becomes 0xFFFE, stored as FE FF.
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also returns false, because the stream stays in its failed state through the
    // write.
    return static_cast<bool>(file);
}
