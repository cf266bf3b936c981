/*
 * Reads a surface into 0xAARRGGBB values and writes those values out as a PNG. The writer gets its
 * pixels from the reader, so a palette affects both in the same way.
 */
#include "platform/gfx/pixel_readback.h"

#include <png.h>

#include <cstdio>

namespace platform {

std::vector<uint32_t> ReadArgbPixels(const PixelSurface& surface,
                                     const std::array<uint32_t, 256>* palette) {
    std::vector<uint32_t> out;
    out.reserve(size_t(surface.Width()) * size_t(surface.Height()));
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const uint32_t p = surface.PixelAt(x, y);
            // A palette entry's top byte is ignored and the pixel made opaque: 0x00102030 comes
            // out as 0xFF102030.
            if (surface.Format() == PixelFormat::kP8 && palette)
                out.push_back((*palette)[p & 255] | 0xFF000000u);
            else
                out.push_back(UnpackArgb(surface.Format(), p));
        }
    return out;
}

bool WritePngFile(const PixelSurface& surface, const std::filesystem::path& path,
                  const std::array<uint32_t, 256>* palette) {
    if (surface.Empty()) return false;
    const std::vector<uint32_t> argb = ReadArgbPixels(surface, palette);
    std::vector<uint8_t> rgba(argb.size() * 4);
    // PNG wants the bytes in the order R, G, B, A. Shifts give that order on any host: 0x80102030
    // becomes 10 20 30 80.
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4 + 0] = uint8_t(argb[i] >> 16);
        rgba[i * 4 + 1] = uint8_t(argb[i] >> 8);
        rgba[i * 4 + 2] = uint8_t(argb[i]);
        rgba[i * 4 + 3] = uint8_t(argb[i] >> 24);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.Width());
    image.height = png_uint_32(surface.Height());
    image.format = PNG_FORMAT_RGBA;
    // The zero stride tells libpng that the rows are tightly packed, which holds because rgba has
    // no row padding.
    const bool ok =
        png_image_write_to_file(&image, path.string().c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace platform
