#pragma once

#include <optional>
#include <span>

#include "platform/gfx/bitmap_decoder.h"

namespace platform {

// PNG content through libpng, bounded by the bitmap size limits: reads back
// the frame captures the player writes. Game pictures are bitmaps only
// (DecodeBitmap).
std::optional<DecodedBitmap> DecodePngImage(std::span<const uint8_t> data, BitmapError* error);

}  // namespace platform
