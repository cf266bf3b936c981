#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

// A Windows bitmap file built in memory for tests. `pixels` holds one value
// per pixel, top row first: palette indices for 1, 4 and 8 bits, 0xRRGGBB
// for 24 and 32 bits. `palette` (0xRRGGBB) is written as the colour table,
// with its length as the used-colour count.
struct BmpSpec {
    int width = 0, height = 0, bitCount = 24;
    bool topDown = false;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> palette;
};

std::vector<uint8_t> MakeBmp(const BmpSpec& spec);

// Little-endian fields appended to a file being built.
void Put16(std::vector<uint8_t>& b, uint32_t v);
void Put32(std::vector<uint8_t>& b, uint32_t v);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace testing_support
