/*
 * Decodes an in-memory PNG to 32-bit pixels in two libpng steps, so that the size in the header is
 * checked against the bitmap limits before buffers are allocated and pixels decoded.
 */
#include "platform/gfx/compressed_image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {
namespace {

// In 64 bits the product cannot wrap; in 32 bits 65536 × 65536 would give 0 and pass the limit.
bool DimensionsOk(uint64_t w, uint64_t h) {
    return w > 0 && h > 0 && w <= uint64_t(kMaxBitmapSide) && h <= uint64_t(kMaxBitmapSide) &&
           w * h <= uint64_t(kMaxBitmapPixels);
}

// A null error pointer is allowed: the caller then learns only that decoding failed.
std::optional<DecodedBitmap> Fail(BitmapError* error, BitmapError e) {
    if (error) *error = e;
    return std::nullopt;
}

}  // namespace

std::optional<DecodedBitmap> DecodePngImage(std::span<const uint8_t> data, BitmapError* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        return Fail(error, BitmapError::kDecodeFailed);
    if (!DimensionsOk(image.width, image.height)) {
        png_image_free(&image);
        return Fail(error, BitmapError::kTooLarge);
    }
    DecodedBitmap bmp;
    bmp.width = int(image.width);
    bmp.height = int(image.height);
    bmp.bitCount = 32;
    // Read before format is overwritten: until then it describes the file, afterwards the
    // requested output.
    bmp.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return Fail(error, BitmapError::kDecodeFailed);
    }
    bmp.pixels.resize(size_t(bmp.width) * size_t(bmp.height));
    for (size_t i = 0; i < bmp.pixels.size(); ++i) {
        const uint8_t* p = bytes.data() + i * 4;
        // Bytes B, G, R, A = 10, 20, 30, FF (hex) become 0xFF302010 on any byte order.
        bmp.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    if (!bmp.hasAlpha)
        for (auto& p : bmp.pixels) p |= 0xFF000000u;
    return bmp;
}

}  // namespace platform
