/*
 * Compares DecodeBitmap with a slow, literal reader over generated bitmap files of different
 * depths, masks, widths and row orders. A Format describes the file; MakeFile writes it with
 * repeatable noise, and LiteralDecode reads the same bytes back using the same description. Both
 * work out row length and table position on their own, so a change to the layout in one has to be
 * made in the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bitmap_decoder.h"
#include "support/bitmap_writer.h"

using platform::DecodeBitmap;
using testing_support::Put16;
using testing_support::Put32;

namespace {

// Builds the value byte by byte, so neither alignment nor the host's byte order matters.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Format {
    int bitCount;
    std::vector<uint32_t> masks;  // empty: no bit fields
    uint32_t colours;             // colour-table entries given (indexed depths)
};

// A bitmap file with a 40-byte header, written field by field: bit-field
// masks after the header, a colour table, then rows of noise (padding too).
std::vector<uint8_t> MakeFile(const Format& f, int width, int height, bool topDown, uint32_t seed) {
    // Rows are rounded up to whole 32-bit units: three 24-bit pixels are 72 bits, so (72 + 31) /
    // 32 * 4 gives 12 bytes, three of them padding.
    const size_t stride = (size_t(width) * size_t(f.bitCount) + 31) / 32 * 4;
    // Pixels follow the 14-byte file header, the 40-byte header, the masks and the table. With
    // three masks and no colours that is 54 + 12 = 66.
    const uint32_t offBits = uint32_t(14 + 40 + 4 * f.masks.size() + 4 * f.colours);
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, uint32_t(offBits + stride * size_t(height)));  // file size
    Put32(b, 0);                                            // reserved
    Put32(b, offBits);
    Put32(b, 40);  // header size
    Put32(b, uint32_t(width));
    // A negative height marks rows stored from the top down.
    Put32(b, uint32_t(topDown ? -height : height));
    Put16(b, 1);  // planes
    Put16(b, uint32_t(f.bitCount));
    Put32(b, f.masks.empty() ? 0 : 3);  // compression: none or bit fields
    Put32(b, uint32_t(stride * size_t(height)));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, f.colours);  // colours used
    Put32(b, 0);          // colours important
    for (uint32_t m : f.masks) Put32(b, m);
    // Each call advances the seed, with unsigned wraparound, so equal arguments give an identical
    // file. The callers below shift the low bits away, as these repeat soonest in such a
    // generator.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (uint32_t i = 0; i < f.colours; ++i) Put32(b, next() >> 8);
    for (size_t i = 0; i < stride * size_t(height); ++i) b.push_back(uint8_t(next() >> 13));
    return b;
}

// The pixels of such a file, read one pixel at a time with a division per
// channel: the decoder's first version, kept as the reference.
struct Literal {
    // Pixels are opaque ARGB with the top row first. Indices stay empty above 8 bits a pixel.
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> indices;
};
Literal LiteralDecode(const std::vector<uint8_t>& file, const Format& f, int width, int height,
                      bool topDown) {
    const uint8_t* d = file.data();
    const uint32_t offBits = Le32(d + 10);
    const size_t stride = (size_t(width) * size_t(f.bitCount) + 31) / 32 * 4;
    // Full size for the depth and opaque black to begin with, so an index beyond the colours given
    // reads as black. Formats must not list more colours than the depth can address.
    std::vector<uint32_t> table(f.bitCount <= 8 ? 1u << f.bitCount : 0, 0xFF000000u);
    for (uint32_t i = 0; i < f.colours; ++i)
        table[i] = 0xFF000000u | (Le32(d + 54 + 4 * f.masks.size() + 4 * i) & 0xFFFFFF);
    // Defaults for files without masks: 5-5-5 here, and 8-8-8 for 32 bits on the next line.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (f.bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    for (size_t i = 0; i < f.masks.size(); ++i) masks[i] = f.masks[i];
    auto get = [](uint32_t v, uint32_t mask) -> uint32_t {
        // An absent channel reads as 0. Without this test the loop below would never find a set
        // bit.
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const uint32_t max = mask >> shift;
        // Scales the channel to 0–255, rounding down: a 5-bit 16 gives 16 * 255 / 31 = 131. The
        // product is 64-bit because a 32-bit channel times 255 would overflow.
        return uint32_t(uint64_t((v & mask) >> shift) * 255 / max);
    };
    Literal out;
    out.pixels.resize(size_t(width) * size_t(height));
    if (f.bitCount <= 8) out.indices.resize(out.pixels.size());
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = d + offBits + size_t(r) * stride;
        // The first stored row of a bottom-up file is the last row of the picture.
        const size_t y = size_t(topDown ? r : height - 1 - r);
        for (int x = 0; x < width; ++x) {
            const size_t at = y * size_t(width) + size_t(x);
            if (f.bitCount <= 8) {
                const int per = 8 / f.bitCount;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - f.bitCount * (x % per + 1);
                const uint8_t i = uint8_t((src[x / per] >> shift) & ((1u << f.bitCount) - 1));
                out.indices[at] = i;
                out.pixels[at] = table[i];
            } else if (f.bitCount == 24) {
                const uint8_t* p = src + x * 3;
                // Bytes are stored blue, green, red.
                out.pixels[at] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                const uint32_t v = f.bitCount == 16 ? uint32_t(src[x * 2] | src[x * 2 + 1] << 8)
                                                    : Le32(src + x * 4);
                out.pixels[at] =
                    0xFF000000u | get(v, masks[0]) << 16 | get(v, masks[1]) << 8 | get(v, masks[2]);
            }
        }
    }
    return out;
}

TEST(BitmapDecoderFormats, EveryDepthReadsAsPixelByPixel) {
    const Format formats[] = {
        {1, {}, 2},
        {1, {}, 1},  // a short colour table: the other entry is black
        {4, {}, 16},
        {4, {}, 5},
        {8, {}, 256},
        {8, {}, 37},
        {16, {}, 0},                        // 5-5-5
        {16, {0xF800, 0x07E0, 0x001F}, 0},  // 5-6-5
        {16, {0xF000, 0x0FF0, 0x000F}, 0},  // 4-8-4
        {16, {0xFFFF, 0, 0x10000}, 0},      // a 16-bit channel, none, one past the pixel
        {24, {}, 0},
        {32, {}, 0},
        {32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0},  // 10-10-10
        {32, {0xFFFF0000, 0x0000FF00, 0x00000001}, 0},  // 16, 8 and 1 bits
        {32, {0xFFFFFFFF, 0x00FF0000, 0}, 0},           // a 32-bit channel
    };
    // Odd widths leave part-filled bytes at the low depths and padding at the ends of rows. At 1
    // bit, 33 pixels also spill into a second 32-bit unit.
    const int widths[] = {1, 3, 7, 9, 13, 33};
    for (const Format& f : formats)
        for (int width : widths)
            for (bool topDown : {false, true}) {
                const int height = width % 2 ? 3 : 2;
                // The seed depends on the width alone, so both row orders carry the same noise and
                // differ only in the sign of the height.
                const auto file = MakeFile(f, width, height, topDown, uint32_t(width * 7 + 1));
                SCOPED_TRACE(testing::Message()
                             << f.bitCount << " bits, " << f.masks.size() << " masks, width "
                             << width << ", top-down " << topDown);
                const auto bmp = DecodeBitmap(file);
                ASSERT_TRUE(bmp);
                const Literal want = LiteralDecode(file, f, width, height, topDown);
                EXPECT_EQ(bmp->pixels, want.pixels);
                EXPECT_EQ(bmp->indices, want.indices);
            }
}

}  // namespace
