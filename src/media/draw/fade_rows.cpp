#include "media/draw/fade_rows.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One channel of one fade level, as the literal formula gives it: the uint8
// truncation of the blend included. Wide arithmetic keeps extreme arguments
// defined; within int32 range the result is the same.
inline uint8_t Mix(int32_t colour, int32_t weight, int64_t value) {
    return uint8_t((int64_t(colour) * (256 - int64_t(weight)) + int64_t(weight) * value) >> 8);
}

bool InByteRange(int32_t v) {
    return v >= 0 && v <= 255;
}

// The common fade (weight 0..256, colour bytes) on one packed pixel: red and
// blue blend in the two 16-bit halves of one product, green in another. No
// half can carry into the next: value × weight + colour × (256 − weight) is
// at most 255 × 256.
struct PackedFade {
    uint32_t weight, addRB, addG;
    PackedFade(uint32_t w, uint32_t r, uint32_t g, uint32_t b)
        : weight(w), addRB((r * (256 - w)) << 16 | b * (256 - w)), addG((g * (256 - w)) << 8) {}
    uint32_t operator()(uint32_t d, uint32_t v) const {
        const uint32_t rb = ((v & 0x00FF00FFu) * weight + addRB) >> 8 & 0x00FF00FFu;
        const uint32_t gg = ((v & 0x0000FF00u) * weight + addG) >> 8 & 0x0000FF00u;
        return (d & 0xFF000000u) | rb | gg;
    }
};

#if defined(__SSE2__)
// Four pixels at a time: each byte widened to 16 bits, blended with one
// multiply and one add, narrowed back; the fourth byte taken from dst.
int32_t FadeRow32Sse2(uint32_t* d, const uint32_t* s, int32_t w, uint32_t weight, uint32_t r,
                      uint32_t g, uint32_t b) {
    const uint32_t keep = 256 - weight;
    const __m128i mul = _mm_set_epi16(0, short(weight), short(weight), short(weight), 0,
                                      short(weight), short(weight), short(weight));
    const __m128i add = _mm_set_epi16(0, short(r * keep), short(g * keep), short(b * keep), 0,
                                      short(r * keep), short(g * keep), short(b * keep));
    const __m128i fourth = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    int32_t x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), mul), add), 8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), mul), add), 8);
        __m128i* out = reinterpret_cast<__m128i*>(d + x);
        const __m128i old = _mm_and_si128(_mm_loadu_si128(out), fourth);
        _mm_storeu_si128(out,
                         _mm_or_si128(_mm_andnot_si128(fourth, _mm_packus_epi16(lo, hi)), old));
    }
    return x;
}
#endif

void FadeRows32Packed(uint32_t* dst, size_t dstPitch, const uint32_t* src, size_t srcPitch,
                      int32_t w, int32_t h, uint32_t weight, uint32_t r, uint32_t g, uint32_t b) {
    const PackedFade fade(weight, r, g, b);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* d = dst + size_t(y) * dstPitch;
        const uint32_t* s = src + size_t(y) * srcPitch;
        int32_t x = 0;
#if defined(__SSE2__)
        x = FadeRow32Sse2(d, s, w, weight, r, g, b);
#endif
        for (; x < w; ++x) d[x] = fade(d[x], s[x]);
    }
}

}  // namespace

void FadeRows32(uint32_t* dst, size_t dstPitch, const uint32_t* src, size_t srcPitch, int32_t w,
                int32_t h, int32_t weight, int32_t r, int32_t g, int32_t b) {
    if (weight >= 0 && weight <= 256 && InByteRange(r) && InByteRange(g) && InByteRange(b)) {
        FadeRows32Packed(dst, dstPitch, src, srcPitch, w, h, uint32_t(weight), uint32_t(r),
                         uint32_t(g), uint32_t(b));
        return;
    }
    // Any other arguments: one table per channel for this level.
    uint32_t tr[256], tg[256], tb[256];
    for (int32_t v = 0; v < 256; ++v) {
        tr[v] = uint32_t(Mix(r, weight, v)) << 16;
        tg[v] = uint32_t(Mix(g, weight, v)) << 8;
        tb[v] = Mix(b, weight, v);
    }
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* d = dst + size_t(y) * dstPitch;
        const uint32_t* s = src + size_t(y) * srcPitch;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = s[x];
            d[x] = (d[x] & 0xFF000000u) | tr[v >> 16 & 255] | tg[v >> 8 & 255] | tb[v & 255];
        }
    }
}

namespace {

// A 16-bit channel at one fade level: for each value the channel can take
// in a 16-bit pixel, the new value already in place.
struct Channel16 {
    int32_t shift = 0;
    uint32_t max = 0;
    std::vector<uint16_t> table{0};

    Channel16(int32_t shift_, int32_t max_, int32_t colour, int32_t weight) {
        // No channel, or one wholly above the pixel's 16 bits: it gives nothing.
        if (max_ <= 0 || shift_ < 0 || shift_ >= 16) return;
        shift = shift_;
        max = uint32_t(max_);
        const uint32_t last = std::min<uint32_t>(max, 0xFFFFu >> shift);
        table.resize(last + 1);
        for (uint32_t k = 0; k <= last; ++k) {
            const int64_t c8 = int64_t(k) * 255 / int64_t(max);
            table[k] = uint16_t(uint64_t(Mix(colour, weight, c8)) * max / 255 << shift);
        }
    }
    uint16_t operator()(uint32_t v) const { return table[(v >> shift) & max]; }
};

// The 16-bit pixel cut at bit `split` into two parts, each channel wholly
// inside one of them; the faded channels of each part come from one table.
// The cut is placed where the two tables are smallest; at 16 the whole pixel
// indexes one table, which suits any layout.
struct SplitFade16 {
    int32_t split = 16;
    uint32_t lowMask = 0xFFFF;
    std::vector<uint16_t> low, high;

    SplitFade16(const Channel16* channels, int32_t count) {
        size_t best = size_t(1) << 16;
        for (int32_t p = 1; p < 16; ++p) {
            bool fits = true;
            for (int32_t c = 0; c < count; ++c) {
                const uint32_t field = (channels[c].max << channels[c].shift) & 0xFFFFu;
                const uint32_t below = (1u << p) - 1;
                fits = fits && ((field & below) == 0 || (field & ~below) == 0);
            }
            const size_t size = (size_t(1) << p) + (size_t(1) << (16 - p));
            if (fits && size < best) best = size, split = p;
        }
        lowMask = (1u << split) - 1;
        low.assign(size_t(lowMask) + 1, 0);
        high.assign(size_t(0xFFFFu >> split) + 1, 0);
        for (int32_t c = 0; c < count; ++c) {
            const Channel16& ch = channels[c];
            const uint32_t field = (ch.max << ch.shift) & 0xFFFFu;
            if ((field & ~lowMask) == 0)
                for (uint32_t i = 0; i <= lowMask; ++i) low[i] |= ch(i);
            else
                for (uint32_t i = 0; i < high.size(); ++i) high[i] |= ch(i << split);
        }
    }
    uint16_t operator()(uint32_t v) const { return low[v & lowMask] | high[v >> split]; }
};

}  // namespace

void FadeRows16(uint16_t* dst, size_t dstPitch, const uint16_t* src, size_t srcPitch, int32_t w,
                int32_t h, int32_t weight, int32_t r, int32_t g, int32_t b, const PixelLayout& l) {
    const uint32_t mask = uint32_t(l.nRMax) << l.nRShift | uint32_t(l.nGMax) << l.nGShift |
                          uint32_t(l.nBMax) << l.nBShift;
    const uint16_t keep = uint16_t(~mask);
    const Channel16 channels[3] = {{l.nRShift, l.nRMax, r, weight},
                                   {l.nGShift, l.nGMax, g, weight},
                                   {l.nBShift, l.nBMax, b, weight}};
    const SplitFade16 fade(channels, 3);
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* d = dst + size_t(y) * dstPitch;
        const uint16_t* s = src + size_t(y) * srcPitch;
        for (int32_t x = 0; x < w; ++x) d[x] = uint16_t((d[x] & keep) | fade(s[x]));
    }
}
