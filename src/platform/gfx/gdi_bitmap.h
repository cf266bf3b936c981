#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/pixel_surface.h"

namespace platform {

// GDI-like copies of a decoded bitmap into a surface of any depth.
// Conversion: 32-bit targets take the colour; 16-bit ones truncate each
// channel; 8-bit ones take the nearest entry of `palette` (0xFFRRGGBB, 256
// entries) or, without one, an indexed bitmap's own indices.
//
// Stretch: the source rectangle (sx, sy, sw, sh) is drawn into the
// destination extent (dw, dh) from (dx, dy); a negative extent mirrors, its
// first source column landing on dx and the following ones on dx − 1, dx − 2,
// … (likewise for rows). Every write is cut to the target.
void StretchBitmap(PixelSurface& dst, int dx, int dy, int dw, int dh, const DecodedBitmap& bmp,
                   int sx, int sy, int sw, int sh,
                   const std::array<uint32_t, 256>* palette = nullptr);

inline void BitBltBitmap(PixelSurface& dst, int dx, int dy, const DecodedBitmap& bmp,
                         const std::array<uint32_t, 256>* palette = nullptr) {
    StretchBitmap(dst, dx, dy, bmp.width, bmp.height, bmp, 0, 0, bmp.width, bmp.height, palette);
}

}  // namespace platform
