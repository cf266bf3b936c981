/*
 * Checks the BMP decoder against files built in memory, most of them then patched at fixed header
 * offsets to reach one particular case. A successful decode is compared as 0xAARRGGBB pixels, top
 * row first, and a refusal by its exact error code. The last test sends a PNG through the separate
 * reader used for frame captures and confirms that the BMP decoder turns the same bytes down.
 */
#include "platform/gfx/bitmap_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/gfx/compressed_image.h"
#include "platform/gfx/pixel_readback.h"
#include "support/bitmap_writer.h"
#include "support/foreign_images.h"

using platform::BitmapError;
using platform::DecodeBitmap;
using testing_support::BmpSpec;
using testing_support::MakeBmp;

namespace {

// Overwrites four bytes in little-endian order, as BMP fields are stored: Set32(b, 10, 66) puts 42
// 00 00 00 at bytes 10 to 13. It never grows the vector, so those bytes must already exist.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(v >> (8 * k));
}

TEST(BitmapDecoder, ReadsEveryDepthInBothRowOrders) {
    struct Case {
        int bitCount;
        bool topDown;
    };
    for (Case c : {Case{1, false}, Case{4, true}, Case{8, false}, Case{24, true}, Case{24, false},
                   Case{32, false}}) {
        // A width of 5 leaves every depth here except 32 bits with rows that need padding to 4
        // bytes: at 24 bits, 15 bytes become 16. A decoder that ignored the padding would shift
        // the later rows.
        BmpSpec s{5, 3, c.bitCount, c.topDown, {}, {}};
        const bool indexed = c.bitCount <= 8;
        if (indexed)
            for (uint32_t i = 0; i < (1u << c.bitCount) && i < 16; ++i)
                s.palette.push_back(0x102030 * i);
        for (int i = 0; i < 15; ++i)
            s.pixels.push_back(indexed ? uint32_t(i) % uint32_t(s.palette.size())
                                       : 0x010203u * uint32_t(i + 1));
        BitmapError e;
        auto bmp = DecodeBitmap(MakeBmp(s), &e);
        ASSERT_TRUE(bmp) << c.bitCount << " " << platform::BitmapErrorName(e);
        EXPECT_EQ(bmp->width, 5);
        EXPECT_EQ(bmp->height, 3);
        EXPECT_EQ(bmp->bitCount, c.bitCount);
        for (int i = 0; i < 15; ++i) {
            // The expected order is the same for both row orders, so a bottom-up file must come
            // out flipped to top row first.
            const uint32_t want = indexed ? s.palette[s.pixels[size_t(i)]] : s.pixels[size_t(i)];
            EXPECT_EQ(bmp->pixels[size_t(i)], 0xFF000000u | want) << c.bitCount << " pixel " << i;
            if (indexed) EXPECT_EQ(bmp->indices[size_t(i)], s.pixels[size_t(i)]);
        }
    }
}

TEST(BitmapDecoder, MissingColourTableEntriesAreZero) {
    // The table holds one colour while the pixels use indices 7 and 200. Both must read as opaque
    // black, not as bytes from beyond the table.
    BmpSpec s{2, 1, 8, false, {7, 200}, {0x112233}};
    auto bmp = DecodeBitmap(MakeBmp(s));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->colorTable.size(), 256u);
    EXPECT_EQ(bmp->pixels[0], 0xFF000000u);
    EXPECT_EQ(bmp->pixels[1], 0xFF000000u);
    EXPECT_EQ(bmp->colorTable[0].red, 0x11);
}

TEST(BitmapDecoder, ReadsBitFields565) {
    BmpSpec s{2, 1, 16, false, {}, {}};
    // Placeholders that reserve the 4 bytes of the row; the real values are written once the masks
    // have moved it.
    s.pixels = {0, 0};
    auto bytes = MakeBmp(s);
    // 40-byte header followed by three masks; pixels move 12 bytes on.
    Set32(bytes, 30, 3);
    std::vector<uint8_t> masks(12);
    Set32(masks, 0, 0xF800);
    Set32(masks, 4, 0x07E0);
    Set32(masks, 8, 0x001F);
    // Byte 54 is the end of the 14-byte file header and the 40-byte info header. The pixel offset
    // at byte 10 has to follow, from 54 to 66, or the masks would be read as pixels.
    bytes.insert(bytes.begin() + 54, masks.begin(), masks.end());
    Set32(bytes, 10, 66);
    bytes[66] = 0x00, bytes[67] = 0xF8;  // pure red
    bytes[68] = 0x1F, bytes[69] = 0x00;  // pure blue
    auto bmp = DecodeBitmap(bytes);
    ASSERT_TRUE(bmp);
    // The five set bits of red must widen to a full 0xFF; a plain shift would stop at 0xF8.
    EXPECT_EQ(bmp->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(bmp->pixels[1], 0xFF0000FFu);
}

TEST(BitmapDecoder, RefusesMalformedFiles) {
    const auto good = MakeBmp(BmpSpec{4, 4, 24, false, std::vector<uint32_t>(16, 0x123456), {}});
    // The unedited file has to decode, otherwise the refusals below would not prove that each edit
    // is the cause.
    ASSERT_TRUE(DecodeBitmap(good));
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> edit;
        BitmapError want;
    };
    // The good file is 54 header bytes plus 4 rows of 12, 102 in all. Five rows would need 60
    // pixel bytes and only 48 are there, hence "tall" is truncated. Width 16384 passes the size
    // limit and fails just for lack of data, while 16385 fails the limit itself, which pins the
    // boundary. Height 0x80000000 has no positive counterpart in 32 bits, so it must be refused
    // without being negated.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, BitmapError::kTruncated},
        {"signature", [](auto& b) { b[0] = 'X'; }, BitmapError::kBadHeader},
        {"header cut", [](auto& b) { b.resize(30); }, BitmapError::kTruncated},
        {"header size", [](auto& b) { Set32(b, 14, 41); }, BitmapError::kBadHeader},
        {"planes", [](auto& b) { b[26] = 2; }, BitmapError::kBadHeader},
        {"depth", [](auto& b) { b[28] = 7; }, BitmapError::kBadHeader},
        {"rle", [](auto& b) { Set32(b, 30, 1); }, BitmapError::kUnsupported},
        {"zero width", [](auto& b) { Set32(b, 18, 0); }, BitmapError::kBadHeader},
        {"negative width", [](auto& b) { Set32(b, 18, uint32_t(-4)); }, BitmapError::kBadHeader},
        {"zero height", [](auto& b) { Set32(b, 22, 0); }, BitmapError::kBadHeader},
        {"min height", [](auto& b) { Set32(b, 22, 0x80000000u); }, BitmapError::kTooLarge},
        {"huge", [](auto& b) { Set32(b, 18, 0x7FFFFFFF), Set32(b, 22, 0x7FFFFFFF); },
         BitmapError::kTooLarge},
        {"widest accepted", [](auto& b) { Set32(b, 18, 16384); }, BitmapError::kTruncated},
        {"wider than a side", [](auto& b) { Set32(b, 18, 16385); }, BitmapError::kTooLarge},
        {"taller than a side", [](auto& b) { Set32(b, 22, 16385); }, BitmapError::kTooLarge},
        {"top-down too tall", [](auto& b) { Set32(b, 22, uint32_t(-16385)); },
         BitmapError::kTooLarge},
        {"tall", [](auto& b) { Set32(b, 22, 5); }, BitmapError::kTruncated},
        {"pixels cut", [](auto& b) { b.resize(b.size() - 13); }, BitmapError::kTruncated},
        {"offset past end", [](auto& b) { Set32(b, 10, uint32_t(b.size())); },
         BitmapError::kBadOffset},
        {"offset in header", [](auto& b) { Set32(b, 10, 20); }, BitmapError::kBadOffset},
        {"offset huge", [](auto& b) { Set32(b, 10, 0xFFFFFFF0u); }, BitmapError::kBadOffset},
        {"table past end", [](auto& b) { b[28] = 8, Set32(b, 46, 256); }, BitmapError::kTruncated},
        {"bitfields at 24", [](auto& b) { Set32(b, 30, 3); }, BitmapError::kBadHeader},
        // Pictures of other formats are not bitmaps, however valid.
        {"png", [](auto& b) { b = testing_support::TinyPng(); }, BitmapError::kBadHeader},
        {"jpeg", [](auto& b) { b = testing_support::TinyJpeg(); }, BitmapError::kBadHeader},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so no damage carries over to the next.
        auto bytes = good;
        c.edit(bytes);
        // Starts as kNone so that a refusal which forgets to report its reason fails the
        // comparison.
        BitmapError e = BitmapError::kNone;
        EXPECT_FALSE(DecodeBitmap(bytes, &e)) << c.name;
        EXPECT_EQ(e, c.want) << c.name << ": " << platform::BitmapErrorName(e);
    }
}

// The frame captures read back (tests only): the PNG reader, not DecodeBitmap.
TEST(BitmapDecoder, CaptureReaderReadsPngWrittenByReadback) {
    platform::PixelSurface s(3, 2, platform::PixelFormat::kA8R8G8B8);
    s.SetPixel(0, 0, 0xFF112233);
    s.SetPixel(2, 1, 0x80FFFFFF);
    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("quillfen_readback_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(platform::WritePngFile(s, path));
    std::vector<uint8_t> bytes(std::filesystem::file_size(path));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
    // Removed as soon as the bytes are in memory, so a failure in the checks below leaves nothing
    // behind.
    std::filesystem::remove(path);
    EXPECT_FALSE(DecodeBitmap(bytes));
    auto bmp = platform::DecodePngImage(bytes, nullptr);
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->hasAlpha);
    EXPECT_EQ(bmp->PixelAt(0, 0), 0xFF112233u);
    // Never set, so it shows that a new surface starts as transparent black and that zero alpha
    // survives the file.
    EXPECT_EQ(bmp->PixelAt(1, 0), 0x00000000u);
    // Colour must come back unscaled by alpha; premultiplied storage would turn this
    // half-transparent white into 0x80808080.
    EXPECT_EQ(bmp->PixelAt(2, 1), 0x80FFFFFFu);
}

}  // namespace
