#include "platform/gfx/blitter_2d.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

#if defined(__SSE2__)
// A row of a 32-pixel tile at 32 bits (or 64 pixels at 16, 128 at 8): read
// whole before any of it is written, so overlapping rows copy as memmove does.
void CopyRow128(uint8_t* d, const uint8_t* s) {
    __m128i v[8];
    for (int k = 0; k < 8; ++k) v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s) + k);
    for (int k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(d) + k, v[k]);
}
#endif

template <class T>
void CopyRows(PixelSurface& dst, int x, int y, const PixelSurface& src, const Rect& r) {
    const size_t bytes = size_t(r.Width()) * sizeof(T);
#if defined(__SSE2__)
    if (bytes == 128) {
        for (int i = 0; i < r.Height(); ++i)
            CopyRow128(reinterpret_cast<uint8_t*>(dst.RowAs<T>(y + i) + x),
                       reinterpret_cast<const uint8_t*>(src.RowAs<T>(r.top + i) + r.left));
        return;
    }
#endif
    for (int i = 0; i < r.Height(); ++i)
        std::memmove(dst.RowAs<T>(y + i) + x, src.RowAs<T>(r.top + i) + r.left, bytes);
}

#if defined(__SSE2__)
// Lanes of 16 bytes equal to the key, for pixels of 1, 2 or 4 bytes.
template <class T>
__m128i KeyMask(__m128i v, __m128i key) {
    if constexpr (sizeof(T) == 1) return _mm_cmpeq_epi8(v, key);
    if constexpr (sizeof(T) == 2) return _mm_cmpeq_epi16(v, key);
    return _mm_cmpeq_epi32(v, key);
}

template <class T>
__m128i SplatKey(T key) {
    if constexpr (sizeof(T) == 1) return _mm_set1_epi8(char(key));
    if constexpr (sizeof(T) == 2) return _mm_set1_epi16(short(key));
    return _mm_set1_epi32(int(key));
}
#endif

// One row of a colour-keyed copy: pixels equal to the key keep the target's.
// Sixteen bytes at a time: a group without the key is stored whole, one
// holding only the key skipped, a mix of the two selected. Kept inline: a
// sprite's rows are short, and a call per row costs as much as the row.
template <class T>
[[gnu::always_inline]] inline void CopyKeyedRow(T* d, const T* s, int w, T key) {
    int j = 0;
#if defined(__SSE2__)
    // A row copied onto itself keeps the pixel-by-pixel order.
    const bool apart = d + w <= s || s + w <= d;
    constexpr int kLanes = int(16 / sizeof(T));
    const __m128i k = SplatKey<T>(key);
    for (; apart && j + kLanes <= w; j += kLanes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i keyed = KeyMask<T>(v, k);
        const int m = _mm_movemask_epi8(keyed);
        __m128i* out = reinterpret_cast<__m128i*>(d + j);
        if (m == 0) {
            _mm_storeu_si128(out, v);
        } else if (m != 0xFFFF) {
            const __m128i old = _mm_loadu_si128(out);
            _mm_storeu_si128(out,
                             _mm_or_si128(_mm_and_si128(keyed, old), _mm_andnot_si128(keyed, v)));
        }
    }
#endif
    for (; j < w; ++j)
        if (s[j] != key) d[j] = s[j];
}

template <class T>
void CopyKeyed(PixelSurface& dst, int x, int y, const PixelSurface& src, const Rect& r, T key) {
    const int w = r.Width();
    for (int i = 0; i < r.Height(); ++i)
        CopyKeyedRow<T>(dst.RowAs<T>(y + i) + x, src.RowAs<T>(r.top + i) + r.left, w, key);
}

// The stretch of a surface onto itself, pixel by pixel: later pixels may
// read what earlier ones wrote.
template <class T>
void StretchInPlace(PixelSurface& s, const Rect& full, const Rect& cut, const Rect& sr,
                    const std::vector<int>& cols, const uint32_t* key) {
    const int64_t fh = full.Height(), sh = sr.Height();
    const T k = key ? T(*key) : T(0);
    const int n = cut.Width();
    for (int y = cut.top; y < cut.bottom; ++y) {
        const T* from = s.RowAs<T>(sr.top + int(int64_t(y - full.top) * sh / fh));
        T* d = s.RowAs<T>(y) + cut.left;
        for (int j = 0; j < n; ++j) {
            const T v = from[cols[size_t(j)]];
            if (!key || v != k) d[j] = v;
        }
    }
}

// Between two surfaces each source row is stretched once, into a row of its
// own; target rows that read the same source row copy it again, keyed sixteen
// bytes at a time or whole.
template <class T>
void Stretch(PixelSurface& dst, const Rect& full, const Rect& cut, const PixelSurface& src,
             const Rect& sr, const uint32_t* key) {
    const int64_t fw = full.Width(), fh = full.Height(), sw = sr.Width(), sh = sr.Height();
    const int n = cut.Width();
    std::vector<int> cols(static_cast<size_t>(n));
    for (int x = cut.left; x < cut.right; ++x)
        cols[size_t(x - cut.left)] = sr.left + int(int64_t(x - full.left) * sw / fw);
    if (&dst == &src) {
        StretchInPlace<T>(dst, full, cut, sr, cols, key);
        return;
    }
    std::vector<T> row(static_cast<size_t>(n));
    int stretched = -1;  // the source row `row` holds
    for (int y = cut.top; y < cut.bottom; ++y) {
        const int sy = sr.top + int(int64_t(y - full.top) * sh / fh);
        if (sy != stretched) {
            const T* from = src.RowAs<T>(sy);
            for (int j = 0; j < n; ++j) row[size_t(j)] = from[cols[size_t(j)]];
            stretched = sy;
        }
        T* d = dst.RowAs<T>(y) + cut.left;
        if (key)
            CopyKeyedRow<T>(d, row.data(), n, T(*key));
        else
            std::memcpy(d, row.data(), size_t(n) * sizeof(T));
    }
}

}  // namespace

void BlitCopy(PixelSurface& dst, int x, int y, const PixelSurface& src, const Rect& r,
              std::optional<uint32_t> colorKey) {
    if (r.Empty()) return;
    switch (dst.BytesPerPixel()) {
        case 1:
            colorKey ? CopyKeyed<uint8_t>(dst, x, y, src, r, uint8_t(*colorKey))
                     : CopyRows<uint8_t>(dst, x, y, src, r);
            break;
        case 2:
            colorKey ? CopyKeyed<uint16_t>(dst, x, y, src, r, uint16_t(*colorKey))
                     : CopyRows<uint16_t>(dst, x, y, src, r);
            break;
        case 4:
            colorKey ? CopyKeyed<uint32_t>(dst, x, y, src, r, *colorKey)
                     : CopyRows<uint32_t>(dst, x, y, src, r);
            break;
        default:
            break;
    }
}

void BlitStretch(PixelSurface& dst, const Rect& full, const Rect& cut, const PixelSurface& src,
                 const Rect& srcRect, std::optional<uint32_t> colorKey) {
    if (full.Empty() || cut.Empty() || srcRect.Empty()) return;
    const uint32_t* key = colorKey ? &*colorKey : nullptr;
    switch (dst.BytesPerPixel()) {
        case 1:
            Stretch<uint8_t>(dst, full, cut, src, srcRect, key);
            break;
        case 2:
            Stretch<uint16_t>(dst, full, cut, src, srcRect, key);
            break;
        case 4:
            Stretch<uint32_t>(dst, full, cut, src, srcRect, key);
            break;
        default:
            break;
    }
}

}  // namespace platform
