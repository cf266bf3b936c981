#pragma once

#include <cstdint>

namespace platform {

// Pixel formats of surfaces and textures. Packed values are little-endian
// integers of 1, 2 or 4 bytes.
enum class PixelFormat : uint8_t {
    kUnknown,
    kA8R8G8B8,
    kX8R8G8B8,
    kR5G6B5,
    kA1R5G5B5,
    kP8,  // 8-bit palette indices
};

// Channel bit masks of a format, as a display reports them.
struct ChannelMasks {
    uint32_t red = 0, green = 0, blue = 0, alpha = 0;
    int bitCount = 0;
};

int BytesPerPixel(PixelFormat format);
ChannelMasks MasksOf(PixelFormat format);
bool HasAlpha(PixelFormat format);

// 0xAARRGGBB → a packed pixel of `format`, by truncating each channel to the
// format's precision (alpha of A1R5G5B5 set from bit 7). P8 takes the low byte.
uint32_t PackArgb(PixelFormat format, uint32_t argb);
// A packed pixel → 0xAARRGGBB, widening each channel by bit replication;
// formats without alpha read as opaque. P8 gives the index as a grey level.
uint32_t UnpackArgb(PixelFormat format, uint32_t pixel);

// Fast per-format conversions used by the inner loops.
inline uint16_t ArgbTo565(uint32_t c) {
    return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}
inline uint16_t ArgbTo1555(uint32_t c) {
    return uint16_t(((c >> 16) & 0x8000) | ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) |
                    ((c >> 3) & 0x001F));
}
inline uint32_t Expand5(uint32_t v) {
    return (v << 3) | (v >> 2);
}
inline uint32_t Expand6(uint32_t v) {
    return (v << 2) | (v >> 4);
}
inline uint32_t From565(uint16_t p) {
    return 0xFF000000u | Expand5(p >> 11) << 16 | Expand6((p >> 5) & 63) << 8 | Expand5(p & 31);
}
inline uint32_t From1555(uint16_t p) {
    return ((p & 0x8000) ? 0xFF000000u : 0u) | Expand5((p >> 10) & 31) << 16 |
           Expand5((p >> 5) & 31) << 8 | Expand5(p & 31);
}

}  // namespace platform
