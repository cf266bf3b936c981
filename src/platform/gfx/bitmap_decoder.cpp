/*
 * Turns the bytes of a Windows bitmap into opaque 0xAARRGGBB pixels, top row first, and for the
 * depths up to 8 bits also keeps the indices and the colour table. Data flows one way: a file is
 * read whole into memory, the headers are checked, masks or colours are read, and the rows are
 * converted last. Each check relies on the ones before it, so their order matters: the row loops
 * do no bounds tests of their own. Failures go through one helper that reports a reason and
 * returns an empty result.
 */
#include "platform/gfx/bitmap_decoder.h"

#include <cstdio>
#include <limits>

#include "platform/game_path.h"

namespace platform {
namespace {

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
// Assembled byte by byte, so `p` needs no alignment. The casts come before the shifts because a
// promoted int could not hold a top byte of 0x80 or more shifted by 24.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One channel of a bit-field pixel, widened to 8 bits: value × 255 / largest.
// Channels that take at most 65536 values read a table of the widened values.
struct Field {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    bool wide = false;              // too many values for a table: divide
    std::vector<uint8_t> table{0};  // no channel: always 0
    // `top` is the largest pixel value of the depth (0xFFFF or 0xFFFFFFFF).
    Field(uint32_t m, uint32_t top) : mask(m) {
        // An absent channel must leave here, as the search for the lowest set bit would never end
        // on zero. Get then computes index 0 and reads the single zero entry.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        max = m >> shift;
        // The largest index Get can form from a pixel of this depth. Mask bits above the depth
        // count in `max` but can never be set in a pixel, so the table needs no room for them.
        const uint32_t last = (top & mask) >> shift;
        wide = last > 0xFFFF;
        if (wide) return;
        table.resize(size_t(last) + 1);
        // For mask 0x7C00 the shift is 10 and `max` is 31, so a stored 16 becomes 16 * 255 / 31 =
        // 131, and 31 becomes 255.
        for (uint32_t k = 0; k <= last; ++k) table[k] = uint8_t(uint64_t(k) * 255 / max);
    }
    // `v` must not exceed the `top` given to the constructor, or the index could pass the end of
    // the table. The result is at most 255, so callers can shift it into place without masking.
    uint32_t Get(uint32_t v) const {
        const uint32_t k = (v & mask) >> shift;
        return wide ? uint32_t(uint64_t(k) * 255 / max) : table[k];
    }
};

inline uint32_t Opaque(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// One row of an indexed bitmap: indices packed from the high bits of each
// byte, and their colours.
template <int kBits>
void DecodeIndexedRow(const uint8_t* src, int64_t width, const uint32_t* colours, uint8_t* idx,
                      uint32_t* out) {
    constexpr int kPer = 8 / kBits;
    constexpr uint8_t kMask = uint8_t((1u << kBits) - 1);
    for (int64_t x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0; with 1 bit, x = 0 shifts by 7.
        const int shift = 8 - kBits * (int(x % kPer) + 1);
        const uint8_t i = uint8_t((src[x / kPer] >> shift) & kMask);
        idx[x] = i;
        out[x] = colours[i];
    }
}

std::optional<DecodedBitmap> Fail(BitmapError* error, BitmapError e) {
    if (error) *error = e;
    return std::nullopt;
}

std::optional<DecodedBitmap> DecodeBmp(std::span<const uint8_t> data, BitmapError* error) {
    const uint8_t* d = data.data();
    const size_t size = data.size();
    if (size < 2) return Fail(error, BitmapError::kTruncated);
    if (d[0] != 'B' || d[1] != 'M') return Fail(error, BitmapError::kBadHeader);
    // 18 bytes cover both fields read next: the pixel offset at 10 and the header size at 14.
    if (size < kFileHeaderSize + 4) return Fail(error, BitmapError::kTruncated);
    const uint32_t offBits = Le32(d + 10);
    const uint32_t headerSize = Le32(d + 14);
    // The 12-byte header has unsigned 16-bit dimensions, no compression field and three-byte
    // colour entries.
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return Fail(error, BitmapError::kBadHeader);
    if (size < kFileHeaderSize + headerSize) return Fail(error, BitmapError::kTruncated);
    const uint8_t* h = d + kFileHeaderSize;

    // 64 bits wide, so that negating the lowest 32-bit height and multiplying the two sides cannot
    // overflow.
    int64_t width, height;
    uint16_t planes, bitCount;
    uint32_t compression = kBiRgb, colorsUsed = 0;
    if (core) {
        width = Le16(h + 4);
        height = Le16(h + 6);
        planes = Le16(h + 8);
        bitCount = Le16(h + 10);
    } else {
        width = int32_t(Le32(h + 4));
        height = int32_t(Le32(h + 8));
        planes = Le16(h + 12);
        bitCount = Le16(h + 14);
        compression = Le32(h + 16);
        colorsUsed = Le32(h + 32);
    }
    if (planes != 1) return Fail(error, BitmapError::kBadHeader);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return Fail(error, bitCount == 0 ? BitmapError::kUnsupported : BitmapError::kBadHeader);
    const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (compression != kBiRgb && !bitfields)
        return Fail(error, compression <= 5 ? BitmapError::kUnsupported : BitmapError::kBadHeader);
    if (bitfields && bitCount != 16 && bitCount != 32) return Fail(error, BitmapError::kBadHeader);
    // A negative height marks rows stored from the top down.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) return Fail(error, BitmapError::kBadHeader);
    // Limits are inclusive: 16384 x 4096 is exactly the pixel limit and passes, while 16384 x
    // 16384 fails on the product.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        return Fail(error, BitmapError::kTooLarge);

    // Bit-field masks follow a 40-byte header, or sit inside a longer one.
    size_t pos = kFileHeaderSize + headerSize;
    // Defaults for 16-bit pixels without masks of their own: five bits per channel, top bit
    // ignored.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (bitfields) {
        size_t at = kFileHeaderSize + 40;
        // Masks after a 40-byte header push the colour data back by three or four values. The
        // fourth is skipped but never read, as the output is opaque.
        if (headerSize == 40) pos += compression == kBiAlphaBitfields ? 16 : 12;
        if (size < at + 12) return Fail(error, BitmapError::kTruncated);
        for (int i = 0; i < 3; ++i) masks[i] = Le32(d + at + size_t(i) * 4);
    }

    DecodedBitmap bmp;
    bmp.width = int(width);
    bmp.height = int(height);
    bmp.bitCount = bitCount;
    if (bitCount <= 8) {
        const uint32_t full = 1u << bitCount;
        // Zero means a full table, and a larger count is cut to it: a 4-bit image stating 0 or 300
        // colours gets 16.
        const uint32_t count = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
        const size_t entrySize = core ? 3 : 4;
        // Testing `size < pos` first keeps the subtraction from wrapping.
        if (size < pos || (size - pos) / entrySize < count)
            return Fail(error, BitmapError::kTruncated);
        // Full size even when the file gives fewer entries, so every index a pixel can hold has
        // one; the missing ones come out as opaque black.
        bmp.colorTable.resize(full);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = d + pos + size_t(i) * entrySize;
            bmp.colorTable[i] = BitmapColor{e[0], e[1], e[2], 0};
        }
        pos += size_t(count) * entrySize;
    }
    // A gap between the headers and the pixels is accepted, an overlap is not. Passing this also
    // makes `size - offBits` at least 1.
    if (offBits < pos || offBits >= size) return Fail(error, BitmapError::kBadOffset);

    // Rows are padded to 4 bytes; the last row may omit its padding.
    const uint64_t rowBytes = (uint64_t(width) * bitCount + 7) / 8;
    // Three 24-bit pixels take 9 bytes in a stride of 12, so two rows need 12 + 9 = 21 bytes.
    const uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
    const uint64_t avail = size - offBits;
    // Dividing what remains after one unpadded row counts the full strides before it. With 21
    // bytes, (21 - 9) / 12 = 1 allows a height of 2.
    if (rowBytes > avail || uint64_t(height - 1) > (avail - rowBytes) / stride)
        return Fail(error, BitmapError::kTruncated);

    const size_t count = size_t(width) * size_t(height);
    bmp.pixels.resize(count);
    if (bitCount <= 8) bmp.indices.resize(count);
    const uint32_t top = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    const Field fr(masks[0], top), fg(masks[1], top), fb(masks[2], top);
    uint32_t colours[256] = {};
    for (size_t i = 0; i < bmp.colorTable.size(); ++i) {
        const BitmapColor& c = bmp.colorTable[i];
        colours[i] = Opaque(c.red, c.green, c.blue);
    }
    for (int64_t r = 0; r < height; ++r) {
        const uint8_t* src = d + offBits + size_t(r) * size_t(stride);
        // Bottom-up files store the last row first: with height 3, r = 0 lands in y = 2.
        const size_t y = size_t(topDown ? r : height - 1 - r);
        uint32_t* out = bmp.pixels.data() + y * size_t(width);
        uint8_t* idx = bitCount <= 8 ? bmp.indices.data() + y * size_t(width) : nullptr;
        switch (bitCount) {
            case 1:
                DecodeIndexedRow<1>(src, width, colours, idx, out);
                break;
            case 4:
                DecodeIndexedRow<4>(src, width, colours, idx, out);
                break;
            case 8:
                DecodeIndexedRow<8>(src, width, colours, idx, out);
                break;
            case 24: {
                // Blue, green, red: the low three bytes of a little-endian
                // load; the last pixel of a row is read alone, as the last
                // row may end the file.
                int64_t x = 0;
                for (; x + 1 < width; ++x) out[x] = 0xFF000000u | (Le32(src + x * 3) & 0xFFFFFFu);
                const uint8_t* p = src + x * 3;
                out[x] = Opaque(p[2], p[1], p[0]);
                break;
            }
            case 16:
                for (int64_t x = 0; x < width; ++x) {
                    const uint32_t v = Le16(src + x * 2);
                    out[x] = 0xFF000000u | fr.Get(v) << 16 | fg.Get(v) << 8 | fb.Get(v);
                }
                break;
            default:
                for (int64_t x = 0; x < width; ++x) {
                    const uint32_t v = Le32(src + x * 4);
                    out[x] = 0xFF000000u | fr.Get(v) << 16 | fg.Get(v) << 8 | fb.Get(v);
                }
                break;
        }
    }
    if (error) *error = BitmapError::kNone;
    return bmp;
}

}  // namespace

std::optional<DecodedBitmap> DecodeBitmap(std::span<const uint8_t> data, BitmapError* error) {
    return DecodeBmp(data, error);
}

std::optional<DecodedBitmap> LoadBitmapFile(std::string_view gamePath, BitmapError* error) {
    std::FILE* f = OpenGameFile(gamePath, "rb");
    if (!f) return Fail(error, BitmapError::kNotFound);
    // One read of the size the file has; whatever lies beyond it (a file
    // that grew, or one whose size cannot be told) is read in blocks after.
    std::vector<uint8_t> bytes;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // Besides going back to the start, this clears the stream's error flag, so a failed seek is
    // not taken for a read error below.
    std::rewind(f);
    if (size > 0) {
        bytes.resize(size_t(size));
        // Trims the buffer to what was really read, in case the file is shorter than its reported
        // size.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // Must be asked before the close, after which the stream is no longer valid.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return Fail(error, BitmapError::kNotFound);
    return DecodeBitmap(bytes, error);
}

const char* BitmapErrorName(BitmapError error) {
    switch (error) {
        case BitmapError::kNone:
            return "none";
        case BitmapError::kNotFound:
            return "not found";
        case BitmapError::kTruncated:
            return "truncated";
        case BitmapError::kBadHeader:
            return "bad header";
        case BitmapError::kBadOffset:
            return "bad pixel offset";
        case BitmapError::kUnsupported:
            return "unsupported";
        case BitmapError::kTooLarge:
            return "too large";
        case BitmapError::kDecodeFailed:
            return "decode failed";
    }
    // Reached for a value outside the enumerators, so the result is never null.
    return "?";
}

}  // namespace platform
