#pragma once

#include <optional>
#include <span>

#include "platform/gfx/bitmap_decoder.h"

namespace platform {

// PNG and JPEG content through libpng and libjpeg, bounded by the bitmap
// size limits. Used by DecodeBitmap.
std::optional<DecodedBitmap> DecodePngImage(std::span<const uint8_t> data, BitmapError* error);
std::optional<DecodedBitmap> DecodeJpegImage(std::span<const uint8_t> data, BitmapError* error);

}  // namespace platform
