// Feeds arbitrary bytes to the bitmap decoder (Windows bitmaps; anything else is refused) and
// draws what it accepts through the GDI-like copy into a small surface.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/gdi_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bmp = platform::DecodeBitmap(std::span<const uint8_t>(data, size));
    if (!bmp) return 0;
    if (bmp->pixels.size() != size_t(bmp->width) * size_t(bmp->height)) __builtin_trap();
    if (bmp->IsIndexed() && bmp->indices.size() != bmp->pixels.size()) __builtin_trap();
    platform::PixelSurface s(16, 16, platform::PixelFormat::kR5G6B5);
    platform::StretchBitmap(s, 15, 0, -16, 16, *bmp, 0, 0, bmp->width, bmp->height);
    return 0;
}
