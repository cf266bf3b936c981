/*
 * Decodes PNG and JPEG content held in memory into 0xAARRGGBB pixels through libpng's simplified
 * interface and libjpeg. Both paths read the header first, refuse dimensions beyond the shared
 * limits, and only then allocate the pixels. libpng reports failure by return value, whereas
 * libjpeg errors jump back into RunJpeg, so the JPEG result is owned by its caller. `error` is
 * written on failure only.
 */
#include "platform/gfx/compressed_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>

namespace platform {
namespace {

bool DimensionsOk(uint64_t w, uint64_t h) {
    return w > 0 && h > 0 && w <= uint64_t(kMaxBitmapSide) && h <= uint64_t(kMaxBitmapSide) &&
           w * h <= uint64_t(kMaxBitmapPixels);
}

std::optional<DecodedBitmap> Fail(BitmapError* error, BitmapError e) {
    if (error) *error = e;
    return std::nullopt;
}

// `mgr` has to stay the first member: JpegErrorExit casts libjpeg's pointer to it back to the
// whole struct to reach `jump`.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return; this resumes at the setjmp in RunJpeg.
void JpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// Replaces the default handler, which prints to stderr; decoding goes on after a warning.
void JpegSilence(j_common_ptr) {}

// Kept free of objects with destructors: libjpeg reports errors by longjmp.
bool RunJpeg(const uint8_t* data, size_t size, DecodedBitmap* out, BitmapError* why) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.output_message = JpegSilence;
    *why = BitmapError::kDecodeFailed;
    // Set before the first call that can raise an error. An error in any later libjpeg call lands
    // here, with `why` still kDecodeFailed.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!DimensionsOk(cinfo.image_width, cinfo.image_height)) {
        *why = BitmapError::kTooLarge;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Takes effect only if set after the header is read, which picks defaults, and before
    // decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->width = int(cinfo.output_width);
    out->height = int(cinfo.output_height);
    out->bitCount = 24;
    out->pixels.resize(size_t(out->width) * size_t(out->height));
    // Borrowed from the caller's bitmap because a local vector's destructor would be skipped by a
    // longjmp.
    out->indices.resize(size_t(out->width) * 3);  // row buffer, dropped below
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->indices.data();
        // Taken before the read, which advances output_scanline.
        const size_t y = cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
        uint32_t* dst = out->pixels.data() + y * size_t(out->width);
        for (int x = 0; x < out->width; ++x) {
            const uint8_t* p = row + x * 3;
            dst[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::optional<DecodedBitmap> DecodePngImage(std::span<const uint8_t> data, BitmapError* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng checks this field, and the other fields must be zero before the first call.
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
    // Must be read before the next line replaces the file's format with the requested one.
    bmp.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return Fail(error, BitmapError::kDecodeFailed);
    }
    bmp.pixels.resize(size_t(bmp.width) * size_t(bmp.height));
    // BGRA puts blue at p[0] and alpha at p[3]; shifting by hand gives the same value on any host
    // byte order.
    for (size_t i = 0; i < bmp.pixels.size(); ++i) {
        const uint8_t* p = bytes.data() + i * 4;
        bmp.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    if (!bmp.hasAlpha)
        for (auto& p : bmp.pixels) p |= 0xFF000000u;
    return bmp;
}

std::optional<DecodedBitmap> DecodeJpegImage(std::span<const uint8_t> data, BitmapError* error) {
    auto bmp = std::make_unique<DecodedBitmap>();
    BitmapError why = BitmapError::kDecodeFailed;
    if (!RunJpeg(data.data(), data.size(), bmp.get(), &why)) return Fail(error, why);
    // The scratch row must not reach the caller, who would take it for colour indices.
    bmp->indices.clear();
    bmp->indices.shrink_to_fit();
    return std::move(*bmp);
}

}  // namespace platform
