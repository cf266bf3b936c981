/*
 * Stateless per-format switches describe a pixel's layout and convert single pixels between packed
 * form and 0xAARRGGBB. The 16-bit cases use the header's inline helpers, so loops calling those
 * directly get identical bits. Packing then unpacking can lose low bits, while unpacking then
 * packing restores every used bit of a known format.
 */
#include "platform/gfx/pixel_format.h"

namespace platform {

int BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::kA8R8G8B8:
        case PixelFormat::kX8R8G8B8:
            return 4;
        case PixelFormat::kR5G6B5:
        case PixelFormat::kA1R5G5B5:
            return 2;
        case PixelFormat::kP8:
            return 1;
        // Zero means no known pixel size, so callers must not divide by it.
        default:
            return 0;
    }
}

ChannelMasks MasksOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::kA8R8G8B8:
            return {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 32};
        case PixelFormat::kX8R8G8B8:
            return {0x00FF0000, 0x0000FF00, 0x000000FF, 0, 32};
        case PixelFormat::kR5G6B5:
            return {0xF800, 0x07E0, 0x001F, 0, 16};
        case PixelFormat::kA1R5G5B5:
            return {0x7C00, 0x03E0, 0x001F, 0x8000, 16};
        case PixelFormat::kP8:
            // Indices carry no colour channels, hence empty masks with a real bit count.
            return {0, 0, 0, 0, 8};
        default:
            return {};
    }
}

bool HasAlpha(PixelFormat format) {
    return format == PixelFormat::kA8R8G8B8 || format == PixelFormat::kA1R5G5B5;
}

uint32_t PackArgb(PixelFormat format, uint32_t argb) {
    switch (format) {
        case PixelFormat::kA8R8G8B8:
            return argb;
        case PixelFormat::kX8R8G8B8:
            return argb & 0x00FFFFFF;
        case PixelFormat::kR5G6B5:
            // 0xFF8040C0 packs to 0x8218: red 16, green 16, blue 24.
            return ArgbTo565(argb);
        case PixelFormat::kA1R5G5B5:
            return ArgbTo1555(argb);
        case PixelFormat::kP8:
            return argb & 0xFF;
        default:
            return 0;
    }
}

uint32_t UnpackArgb(PixelFormat format, uint32_t pixel) {
    switch (format) {
        case PixelFormat::kA8R8G8B8:
            return pixel;
        case PixelFormat::kX8R8G8B8:
            return pixel | 0xFF000000u;
        case PixelFormat::kR5G6B5:
            // 0x8218 widens to 0xFF8441C6.
            return From565(uint16_t(pixel));
        case PixelFormat::kA1R5G5B5:
            return From1555(uint16_t(pixel));
        case PixelFormat::kP8: {
            uint32_t i = pixel & 0xFF;
            // Index 0x2A gives 0xFF2A2A2A, whose low byte PackArgb turns back into 0x2A.
            return 0xFF000000u | i << 16 | i << 8 | i;
        }
        default:
            return 0;
    }
}

}  // namespace platform
