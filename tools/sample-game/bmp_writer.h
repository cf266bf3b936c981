#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

// Windows bitmap files as the player's loader reads them: a 14-byte file head, a 40-byte
// information head, bottom-up rows padded to four bytes.
struct BmpColour {
    uint8_t r = 0, g = 0, b = 0;
};
using BmpPalette = std::array<BmpColour, 256>;

// 8 bits per pixel with a full 256-entry colour table; pixels row-major, top row first.
bool WriteBmp8(const std::filesystem::path& path, int width, int height,
               const std::vector<uint8_t>& pixels, const BmpPalette& palette);

// 24 bits per pixel; pixels row-major, top row first, three bytes per pixel in red, green, blue
// order (written as blue, green, red as the format stores them).
bool WriteBmp24(const std::filesystem::path& path, int width, int height,
                const std::vector<uint8_t>& rgb);
