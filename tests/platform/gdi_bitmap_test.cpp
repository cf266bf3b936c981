/*
 * Compares the library's bitmap stretching with a slow reference that handles one pixel at a time.
 * LiteralStretch maps, cuts and converts each destination pixel on its own, using LiteralNearest
 * for palette targets, and Picture supplies a repeatable source. The first test runs many extents
 * over the target formats, and the second uses enough colours to strain any memory of earlier
 * palette matches. Both copies start from equal targets, and every pixel is compared.
 */
#include "platform/gfx/gdi_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using platform::DecodedBitmap;
using platform::PixelFormat;
using platform::PixelSurface;

namespace {

// The first palette entry at the smallest squared RGB distance.
uint8_t LiteralNearest(const std::array<uint32_t, 256>& palette, uint32_t c) {
    std::array<int64_t, 256> distance;
    // The shift binds tighter than the &, so this takes one byte of the colour. It is returned
    // signed because the differences may be negative; alpha is never looked at.
    auto channel = [](uint32_t v, int shift) { return int64_t(v >> shift & 255); };
    for (size_t i = 0; i < 256; ++i) {
        distance[i] = 0;
        for (int shift : {16, 8, 0}) {
            const int64_t d = channel(c, shift) - channel(palette[i], shift);
            distance[i] += d * d;
        }
    }
    // min_element returns the first of equal minima, so a tie goes to the lowest index. The tested
    // code has to break ties the same way to match.
    return uint8_t(std::min_element(distance.begin(), distance.end()) - distance.begin());
}

// The copy one pixel at a time: every destination step of both axes mapped,
// cut and converted on its own.
void LiteralStretch(PixelSurface& dst, int dx, int dy, int dw, int dh, const DecodedBitmap& bmp,
                    int sx, int sy, int sw, int sh, const std::array<uint32_t, 256>* palette) {
    const int nx = std::abs(dw), ny = std::abs(dh);
    // With a negative extent the copy starts at dx itself and walks left: dx = 8 and dw = -7 cover
    // columns 8 down to 2.
    const int stepX = dw < 0 ? -1 : 1, stepY = dh < 0 ? -1 : 1;
    for (int i = 0; i < ny; ++i) {
        // Multiplying before dividing keeps the scale exact: for 3 source rows over 9, step 4
        // gives 4 × 3 / 9 = 1. A zero extent never gets here, so there is no division by zero.
        const int y = dy + i * stepY, srcY = sy + int(int64_t(i) * sh / ny);
        if (y < 0 || y >= dst.Height() || srcY < 0 || srcY >= bmp.height) continue;
        for (int j = 0; j < nx; ++j) {
            const int x = dx + j * stepX, srcX = sx + int(int64_t(j) * sw / nx);
            // Cut pixels are skipped but still counted, so the picture does not shift: with dx =
            // -3, column 0 shows source column 3.
            if (x < 0 || x >= dst.Width() || srcX < 0 || srcX >= bmp.width) continue;
            const uint32_t c = bmp.PixelAt(srcX, srcY);
            switch (dst.Format()) {
                case PixelFormat::kP8:
                    // A palette asks for the nearest colour; without one an indexed picture passes
                    // its indices on unchanged, and any other gives 0.
                    dst.SetPixel(x, y,
                                 palette           ? LiteralNearest(*palette, c)
                                 : bmp.IsIndexed() ? bmp.IndexAt(srcX, srcY)
                                                   : 0);
                    break;
                case PixelFormat::kR5G6B5:
                    dst.SetPixel(x, y, platform::ArgbTo565(c));
                    break;
                case PixelFormat::kA1R5G5B5:
                    // GDI copies carry no alpha, so the one-bit format is always written opaque,
                    // while the 32-bit formats below get a zero top byte.
                    dst.SetPixel(x, y, platform::ArgbTo1555(c | 0xFF000000u));
                    break;
                default:
                    dst.SetPixel(x, y, c & 0x00FFFFFFu);
                    break;
            }
        }
    }
}

// A 7 × 5 bitmap of few colours (as pictures have), indexed or not.
DecodedBitmap Picture(bool indexed) {
    DecodedBitmap bmp;
    bmp.width = 7;
    bmp.height = 5;
    bmp.bitCount = indexed ? 8 : 24;
    uint32_t seed = 5;
    for (int i = 0; i < 35; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top three bits give indices 0 to 7, and the fixed seed makes the picture the same on
        // each run. Even 7 × 0x1F2F3F stays within 24 bits, so alpha is not disturbed.
        const uint8_t index = uint8_t(seed >> 29);
        bmp.indices.push_back(index);
        bmp.pixels.push_back(0xFF000000u | index * 0x1F2F3Fu);
    }
    if (!indexed) bmp.indices.clear();
    // Shows up any conversion that lets the source alpha through to the target.
    bmp.pixels[3] = 0x00FFFFFF;  // a colour whose alpha is not full
    return bmp;
}

TEST(GdiBitmap, StretchMatchesThePixelByPixelCopy) {
    struct Extent {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    };
    // For the row at dx = 12 with dw = -7, the steps cover columns 12 down to 6. On a target 10
    // wide the first three are cut, and source columns 3 to 6 land on 9 to 6.
    const Extent extents[] = {
        {0, 0, 7, 5, 0, 0, 7, 5},    // whole picture
        {2, 1, 5, 3, 1, 1, 5, 3},    // a part, unscaled
        {-3, -2, 7, 5, 0, 0, 7, 5},  // cut at the top left
        {6, 4, 7, 5, 0, 0, 7, 5},    // cut at the bottom right
        {8, 5, -7, -5, 0, 0, 7, 5},  // mirrored both ways
        {12, 0, -7, 5, 0, 0, 7, 5},  // mirrored past the right edge
        {0, 0, 9, 9, 0, 0, 4, 3},    // enlarged
        {1, 1, 3, 2, 0, 0, 7, 5},    // shrunk
        {0, 0, -4, 6, 0, 0, 7, 5},   // mirrored onto the left edge: one column left
        {0, 0, 9, 6, -2, -1, 7, 5},  // source starting outside the picture
        {0, 0, 9, 6, 4, 3, 7, 5},    // source running past its end
        {20, 0, 5, 5, 0, 0, 7, 5},   // wholly outside the target
    };
    std::array<uint32_t, 256> palette{};
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint32_t(i * 0x0A0705u) & 0xFFFFFF;
    const PixelFormat formats[] = {PixelFormat::kP8, PixelFormat::kR5G6B5, PixelFormat::kA1R5G5B5,
                                   PixelFormat::kX8R8G8B8, PixelFormat::kA8R8G8B8};
    for (PixelFormat f : formats)
        for (bool indexed : {false, true})
            for (bool withPalette : {false, true}) {
                // Only the 8-bit target uses a palette, so other formats would just repeat the run
                // without one.
                if (withPalette && f != PixelFormat::kP8) continue;
                const DecodedBitmap bmp = Picture(indexed);
                const auto* pal = withPalette ? &palette : nullptr;
                for (const Extent& e : extents) {
                    SCOPED_TRACE(testing::Message()
                                 << "format " << int(f) << " indexed " << indexed << " palette "
                                 << withPalette << " at " << e.dx << "," << e.dy << " extent "
                                 << e.dw << "x" << e.dh);
                    PixelSurface want(10, 6, f), got(10, 6, f);
                    // Equal starting contents let the comparison also catch writes to pixels that
                    // the copy should leave alone.
                    want.FillAll(0x5A5A5A5A);
                    got.FillAll(0x5A5A5A5A);
                    LiteralStretch(want, e.dx, e.dy, e.dw, e.dh, bmp, e.sx, e.sy, e.sw, e.sh, pal);
                    platform::StretchBitmap(got, e.dx, e.dy, e.dw, e.dh, bmp, e.sx, e.sy, e.sw,
                                            e.sh, pal);
                    for (int y = 0; y < 6; ++y)
                        for (int x = 0; x < 10; ++x)
                            ASSERT_EQ(got.PixelAt(x, y), want.PixelAt(x, y)) << x << "," << y;
                }
            }
}

// More colours than a remembered nearest entry has room for, in an order
// that returns to earlier ones.
TEST(GdiBitmap, ManyColoursTakeTheNearestPaletteEntry) {
    DecodedBitmap bmp;
    bmp.width = 160;
    bmp.height = 100;
    bmp.bitCount = 24;
    uint32_t seed = 9;
    for (int i = 0; i < 16000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Two pixels in three take a pseudo-random colour. The third comes from a set of 97 and,
        // as 3 and 97 share no factor, returns to the same colour after 291 pixels, with many
        // others in between.
        bmp.pixels.push_back(0xFF000000u | (i % 3 ? seed >> 8 : uint32_t(i % 97) * 0x030201u));
    }
    std::array<uint32_t, 256> palette{};
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint32_t(i * 0x3B2917u) & 0xFFFFFF;
    PixelSurface want(160, 100, PixelFormat::kP8), got(160, 100, PixelFormat::kP8);
    LiteralStretch(want, 0, 0, 160, 100, bmp, 0, 0, 160, 100, &palette);
    // The unscaled call is held to the same reference, with source and target extents equal.
    platform::BitBltBitmap(got, 0, 0, bmp, &palette);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(got.PixelAt(x, y), want.PixelAt(x, y)) << x << "," << y;
}

}  // namespace
