#pragma once

#include <cstdint>
#include <vector>

#include "pixel_canvas.h"

namespace sample_game {

// "bmp\MapChip.bmp", 256 x 64, opaque: terrain chip c is the 32 x 32 cell
// ((c % 8) * 32, (c / 8) * 32), 8 chips a row.
PixelCanvas DrawMapChipSheet();
// "bmp\WorldMapChip.bmp", 160 x 64, keyed: world chip c at ((c % 5) * 32, (c / 5) * 32).
PixelCanvas DrawWorldMapChipSheet();
// "bmp\WorldEvent.bmp", 64 x 256, keyed: icon n at (0, n * 32), its cleared form at (32, n * 32).
PixelCanvas DrawWorldEventSheet();
// "bmp\Event.bmp", 128 x 480, keyed: graphic g's two frames at ((g / 15) * 64 + f * 32,
// (g % 15) * 32).
PixelCanvas DrawEventSheet();
// "bmp\WorldBack.bmp", 640 x 480, 24 bits (red, green, blue per pixel): sea and land.
std::vector<uint8_t> DrawWorldBackPicture();

// A repeatable pseudo-random value 0..255 for texture.
int Speckle(int x, int y, int seed);

}  // namespace sample_game
