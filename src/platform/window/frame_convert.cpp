/*
 * Turns frames of several pixel formats into opaque 32-bit pixels, one row at a time. Indexed
 * frames go through a table of ready-made colours, so each pixel costs one lookup.
 */
#include "platform/window/frame_convert.h"

#include "platform/gfx/pixel_format.h"

namespace platform {

std::array<uint32_t, 256> PaletteToArgb(const PaletteEntry2D* entries) {
    std::array<uint32_t, 256> argb{};
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry2D& e = entries[i];
        // The entry's flags are ignored and alpha is always full: red 0x12, green 0x34, blue 0x56
        // gives 0xFF123456.
        argb[size_t(i)] = 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
    }
    return argb;
}

bool ConvertToXrgb(const PixelSurface& src, const std::array<uint32_t, 256>& palette, uint8_t* dst,
                   int dstPitch) {
    const int width = src.Width();
    for (int y = 0; y < src.Height(); ++y) {
        // The pitch counts bytes, so the offset is added before the cast; rows may be padded
        // beyond the width.
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(dstPitch));
        switch (src.Format()) {
            case PixelFormat::kA8R8G8B8:
            case PixelFormat::kX8R8G8B8: {
                const uint32_t* in = src.RowAs<uint32_t>(y);
                for (int x = 0; x < width; ++x) out[x] = in[x] | 0xFF000000u;
                break;
            }
            case PixelFormat::kR5G6B5: {
                const uint16_t* in = src.RowAs<uint16_t>(y);
                for (int x = 0; x < width; ++x) out[x] = From565(in[x]);
                break;
            }
            case PixelFormat::kA1R5G5B5: {
                const uint16_t* in = src.RowAs<uint16_t>(y);
                for (int x = 0; x < width; ++x) out[x] = From1555(in[x]) | 0xFF000000u;
                break;
            }
            case PixelFormat::kP8: {
                const uint8_t* in = src.Row(y);
                // An 8-bit index cannot pass 255, so the 256-entry table needs no range check.
                for (int x = 0; x < width; ++x) out[x] = palette[in[x]];
                break;
            }
            default:
                // The format is the same for each row, so a refusal comes at row 0 with nothing
                // written.
                return false;
        }
    }
    return true;
}

}  // namespace platform
