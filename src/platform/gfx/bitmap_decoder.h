#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// One colour-table entry of a bitmap (stored blue, green, red, reserved).
struct BitmapColor {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

// A decoded image, top row first whatever the file's row order.
struct DecodedBitmap {
    int width = 0;
    int height = 0;
    // Bits per pixel as stored: 1, 4, 8, 16, 24 or 32 for bitmap files; 32
    // for a PNG frame capture read back.
    int bitCount = 0;
    // A PNG capture with an alpha channel: `pixels` carry real alpha.
    bool hasAlpha = false;
    // Indexed bitmaps (1, 4, 8 bits): exactly 1 << bitCount entries; entries
    // the file does not give are zero.
    std::vector<BitmapColor> colorTable;
    // Indexed bitmaps: one index per pixel, width × height.
    std::vector<uint8_t> indices;
    // Every image: 0xAARRGGBB per pixel, width × height. Alpha is 0xFF unless
    // hasAlpha; indexed pixels are resolved through the colour table.
    std::vector<uint32_t> pixels;

    bool IsIndexed() const { return bitCount <= 8; }
    uint32_t PixelAt(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t IndexAt(int x, int y) const { return indices[size_t(y) * size_t(width) + size_t(x)]; }
};

enum class BitmapError {
    kNone,
    kNotFound,      // the file does not exist or cannot be read
    kTruncated,     // shorter than its headers, colour table or pixel rows need
    kBadHeader,     // signature, header size, planes or a size field invalid
    kBadOffset,     // the pixel offset points inside the headers or past the end
    kUnsupported,   // compression or bit depth not read (RLE, embedded images)
    kTooLarge,      // dimensions beyond what is accepted
    kDecodeFailed,  // a PNG capture that libpng refused
};

// Largest accepted image side and pixel count (bounds memory for compressed
// content, whose file size says nothing about its dimensions).
constexpr int kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t(8192) * 8192;

// Decodes a Windows bitmap file; anything else (PNG or JPEG content too) is
// not a bitmap. Every header field is checked against the data size; nullopt
// on any fault.
std::optional<DecodedBitmap> DecodeBitmap(std::span<const uint8_t> data,
                                          BitmapError* error = nullptr);

// Reads and decodes a file named by a game path (resolved under the game folder).
std::optional<DecodedBitmap> LoadBitmapFile(std::string_view gamePath,
                                            BitmapError* error = nullptr);

const char* BitmapErrorName(BitmapError error);

}  // namespace platform
