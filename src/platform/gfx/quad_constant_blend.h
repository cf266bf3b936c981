#pragma once

// A quad of one colour with partial alpha blended over rows of the target:
// every pixel becomes Store(Blend(colour, Load(pixel))), as the rasteriser's
// per-pixel path computes it.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/quad_pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::quad {

#if defined(__SSE2__)
// Four 32-bit pixels at a time: each channel d × (255 − a) + c × a + 127 in
// 16 bits, divided by 255 exactly as (x × 0x8081) >> 23; then the bits `set`
// (the fourth byte of a format without alpha) are set.
inline int BlendConstantRow32Sse2(uint32_t* d, int n, uint32_t c, uint32_t set) {
    const uint32_t a = c >> 24, ia = 255 - a;
    auto k = [&](int shift) { return short(((c >> shift) & 255) * a + 127); };
    const __m128i add = _mm_set_epi16(k(24), k(16), k(8), k(0), k(24), k(16), k(8), k(0));
    const __m128i mul = _mm_set1_epi16(short(ia));
    const __m128i magic = _mm_set1_epi16(short(0x8081));
    const __m128i zero = _mm_setzero_si128(), bits = _mm_set1_epi32(int(set));
    auto half = [&](__m128i v) {
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(v, mul), add);
        return _mm_srli_epi16(_mm_mulhi_epu16(x, magic), 7);
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + x);
        const __m128i v = _mm_loadu_si128(p);
        const __m128i out =
            _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero)), half(_mm_unpackhi_epi8(v, zero)));
        _mm_storeu_si128(p, _mm_or_si128(out, bits));
    }
    return x;
}
#endif

// 16-bit targets: the pixel cut at bit kSplit, where no channel is cut, and
// each part's blended channels read from a table made with the per-pixel
// formula. Worth it for large areas only: the tables cost 2^kSplit pixels.
template <class Tgt>
struct ConstantBlend16 {
    static constexpr int kSplit = std::is_same_v<Tgt, Rgb565> ? 11 : 10;
    static constexpr uint32_t kLow = (1u << kSplit) - 1;
    std::vector<uint16_t> low, high;
    explicit ConstantBlend16(uint32_t c) : low(kLow + 1), high(0x10000u >> kSplit) {
        for (uint32_t i = 0; i <= kLow; ++i)
            low[i] = uint16_t(Tgt::Store(Blend(c, Tgt::Load(uint16_t(i)))) & kLow);
        for (uint32_t i = 0; i < high.size(); ++i)
            high[i] = uint16_t(Tgt::Store(Blend(c, Tgt::Load(uint16_t(i << kSplit)))) & ~kLow);
    }
    uint16_t operator()(uint16_t p) const { return low[p & kLow] | high[p >> kSplit]; }
};

template <class Tgt>
void BlendConstantRows(PixelSurface& dst, int x0, int x1, int y0, int y1, uint32_t c) {
    using T = typename Tgt::T;
    const int n = x1 - x0;
    auto literal = [c](T p) { return Tgt::Store(Blend(c, Tgt::Load(p))); };
    if constexpr (sizeof(T) == 2) {
        if (int64_t(n) * (y1 - y0) >= 4 * int64_t(ConstantBlend16<Tgt>::kLow + 1)) {
            const ConstantBlend16<Tgt> table(c);
            for (int y = y0; y < y1; ++y) {
                T* d = dst.RowAs<T>(y) + x0;
                for (int x = 0; x < n; ++x) d[x] = table(d[x]);
            }
            return;
        }
    }
    for (int y = y0; y < y1; ++y) {
        T* d = dst.RowAs<T>(y) + x0;
        int x = 0;
#if defined(__SSE2__)
        if constexpr (sizeof(T) == 4) x = BlendConstantRow32Sse2(d, n, c, Tgt::Store(0));
#endif
        for (; x < n; ++x) d[x] = literal(d[x]);
    }
}

}  // namespace platform::quad
