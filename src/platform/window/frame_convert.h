#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/device_2d.h"
#include "platform/gfx/pixel_surface.h"

namespace platform {

// 256 palette entries {red, green, blue, flags} as opaque 0xFFRRGGBB.
std::array<uint32_t, 256> PaletteToArgb(const PaletteEntry2D* entries);

// Writes `src` as opaque 0xFFRRGGBB pixels into rows of `dstPitch` bytes
// (at least src.Width() × 4). 32-bit formats drop their alpha, A1R5G5B5 is
// shown as X1R5G5B5, and 8-bit indices go through `palette`. False for a
// format it cannot show.
bool ConvertToXrgb(const PixelSurface& src, const std::array<uint32_t, 256>& palette, uint8_t* dst,
                   int dstPitch);

}  // namespace platform
