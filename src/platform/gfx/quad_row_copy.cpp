/*
 * Draws an unscaled, unmirrored quad whose texels pass through the stage unchanged, one texture
 * row at a time. CopyQuadRows checks that the quad qualifies and finds the first texel; two format
 * switches then choose a CopyRow for the pair of formats, which copies, converts or blends. It
 * answers false before writing any pixel, so the caller can still draw the quad the general way.
 */
#include "platform/gfx/quad_row_copy.h"

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/quad_pixel_ops.h"

namespace platform {
namespace {

using namespace quad;

// Covered pixels [x0, x1) × [y0, y1) read texels from (col, row) onwards.
struct RowSpan {
    // UnitRun has already made sure that the run stays inside the texture in both directions, so
    // the copy loops neither wrap nor check.
    int x0, x1, y0, y1, col, row;
};

// Formats whose texels store back unchanged: a plain byte copy.
template <class Tgt, class Tex>
constexpr bool kSameBytes = std::is_same_v<Tgt, Tex> && !std::is_same_v<Tgt, Xrgb8888>;

template <class Tgt>
void BlendPixels32(uint32_t* d, const uint32_t* t, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t c = t[i], a = c >> 24;
        // An opaque texel can be stored as it is even on a target without alpha, since its top
        // byte is already 0xFF.
        if (a == 255)
            d[i] = c;
        else if (a != 0)
            d[i] = Tgt::Store(Blend(c, Tgt::Load(d[i])));
    }
}

// 32-bit texels with alpha blended onto a 32-bit target: alpha 255 replaces,
// 0 keeps, anything between blends. Four texels at a time: opaque ones (a
// tile, the middle of a keyed sprite) are stored without reading the target,
// transparent ones skipped, a mix of the two selected; only groups holding
// partial alpha blend pixel by pixel.
template <class Tgt>
void BlendRow32(uint32_t* d, const uint32_t* t, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(255), clear = _mm_setzero_si128();
    // A whole opaque row of a 32-pixel tile, the commonest case, costs one test.
    if (n == 32) {
        __m128i c[8];
        __m128i all = _mm_set1_epi32(-1);
        for (int k = 0; k < 8; ++k) {
            c[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4 * k));
            // ANDing keeps a top byte at 255 only if all the texels in that lane have alpha 255;
            // 0xFF with 0xFE gives 0xFE and fails the test.
            all = _mm_and_si128(all, c[k]);
        }
        // Nothing is written before this test passes, so a failing row can go on to the loops
        // below from i = 0.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(all, 24), opaque)) == 0xFFFF) {
            for (int k = 0; k < 8; ++k)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * k), c[k]);
            return;
        }
    }
    // Eight opaque texels cost one test.
    for (; i + 8 <= n; i += 8) {
        const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + 4));
        const __m128i both = _mm_srli_epi32(_mm_and_si128(c0, c1), 24);
        // Leaves i at the first group that is not wholly opaque; the loop of four takes over there
        // and handles the rest of the row.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(both, opaque)) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), c1);
    }
    for (; i + 4 <= n; i += 4) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i a = _mm_srli_epi32(c, 24);
        const __m128i isOpaque = _mm_cmpeq_epi32(a, opaque);
        // Each texel contributes four equal mask bits. Opaque, clear, opaque, clear gives o =
        // 0x0F0F and z = 0xF0F0; together they fill the mask only when no texel has partial alpha.
        const int o = _mm_movemask_epi8(isOpaque);
        if (o == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c);
            continue;
        }
        const int z = _mm_movemask_epi8(_mm_cmpeq_epi32(a, clear));
        if ((o | z) == 0xFFFF) {
            if (z == 0xFFFF) continue;
            __m128i* out = reinterpret_cast<__m128i*>(d + i);
            const __m128i old = _mm_loadu_si128(out);
            // The compare mask is all ones for opaque texels and all zeros for clear ones, so it
            // picks either the texel or the old pixel whole.
            _mm_storeu_si128(
                out, _mm_or_si128(_mm_and_si128(isOpaque, c), _mm_andnot_si128(isOpaque, old)));
            continue;
        }
        BlendPixels32<Tgt>(d + i, t + i, 4);
    }
#endif
    // Takes the last zero to three texels after the vector loops, or the whole row when SSE2 is
    // not available.
    BlendPixels32<Tgt>(d + i, t + i, n - i);
}

template <class Tgt, class Tex>
void CopyRow(typename Tgt::T* d, const typename Tex::T* t, int n, bool blend) {
    // A format without alpha loads as opaque, so blending it would just replace the pixel.
    if (!blend || !Tex::kAlpha) {
        // X8R8G8B8 onto itself is not a byte copy: Store has to set the unused top byte, which the
        // texture may hold with any value.
        if constexpr (kSameBytes<Tgt, Tex>) {
            std::memcpy(d, t, size_t(n) * sizeof(*t));
        } else {
            for (int i = 0; i < n; ++i) d[i] = Tgt::Store(Tex::Load(t[i]));
        }
        return;
    }
    if constexpr (std::is_same_v<Tex, Argb8888> && sizeof(typename Tgt::T) == 4) {
        BlendRow32<Tgt>(d, t, n);
    } else if constexpr (std::is_same_v<Tex, Argb1555>) {
        // One alpha bit: a texel either replaces the pixel or leaves it.
        for (int i = 0; i < n; ++i) {
            // Bit 15 is the alpha bit, so it can be tested without unpacking. In the same-format
            // case a clear texel writes the old pixel back, which changes nothing.
            if constexpr (kSameBytes<Tgt, Tex>)
                d[i] = (t[i] & 0x8000) ? t[i] : d[i];
            else if (t[i] & 0x8000)
                d[i] = Tgt::Store(Tex::Load(t[i]));
        }
    } else {
        // What reaches this loop is 32-bit texels with alpha on a 16-bit target, where partial
        // alpha must unpack, blend and pack each pixel.
        for (int i = 0; i < n; ++i) Put<Tgt>(d[i], Tex::Load(t[i]), true);
    }
}

template <class Tgt, class Tex>
void CopyRows(const RowSpan& s, const QuadJob& job) {
    const int n = s.x1 - s.x0;
    for (int y = s.y0; y < s.y1; ++y)
        CopyRow<Tgt, Tex>(job.target->RowAs<typename Tgt::T>(y) + s.x0,
                          job.texture->RowAs<typename Tex::T>(s.row + (y - s.y0)) + s.col, n,
                          job.alphaBlend);
}

template <class Tgt>
bool CopyFromTexture(const RowSpan& s, const QuadJob& job) {
    switch (job.texture->Format()) {
        case PixelFormat::kA8R8G8B8:
            CopyRows<Tgt, Argb8888>(s, job);
            return true;
        case PixelFormat::kX8R8G8B8:
            CopyRows<Tgt, Xrgb8888>(s, job);
            return true;
        case PixelFormat::kR5G6B5:
            CopyRows<Tgt, Rgb565>(s, job);
            return true;
        case PixelFormat::kA1R5G5B5:
            CopyRows<Tgt, Argb1555>(s, job);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool CopyQuadRows(const Vertex3D q[4], const QuadJob& job) {
    // ReadsTexture comes first because it also proves that the texture exists and is not empty,
    // which the code below depends on. One corner's diffuse is enough, as DrawRect gets only quads
    // with equal corners.
    if (!ReadsTexture(job) || !Passthrough(job, q[0].diffuse)) return false;
    // Rows are copied left to right and top to bottom, so mirrored or flipped quads are left to
    // the lookup path.
    if (!(q[0].x < q[2].x && q[0].y < q[1].y)) return false;
    const RectCover cover = CoverOf(q, *job.target);
    if (cover.Empty()) return false;
    // The run starts at the first visible pixel. A 32-pixel quad from x = -8.5 to 23.5 with u from
    // 0.25 to 0.5 of a 128-texel texture starts at 0.25 × 128 + 8.5 = 40.5, so column 40 with 24
    // pixels to copy.
    const auto col = UnitRun(cover.x0, cover.x1, q[0].u, q[0].x, cover.du, job.texture->Width());
    const auto row = UnitRun(cover.y0, cover.y1, q[0].v, q[0].y, cover.dv, job.texture->Height());
    // Scaling, wrapping or sampling near a texel's border in either direction rules out a straight
    // copy.
    if (!col || !row) return false;
    const RowSpan s{cover.x0, cover.x1, cover.y0, cover.y1, *col, *row};
    switch (job.target->Format()) {
        case PixelFormat::kA8R8G8B8:
            return CopyFromTexture<Argb8888>(s, job);
        case PixelFormat::kX8R8G8B8:
            return CopyFromTexture<Xrgb8888>(s, job);
        case PixelFormat::kR5G6B5:
            return CopyFromTexture<Rgb565>(s, job);
        case PixelFormat::kA1R5G5B5:
            return CopyFromTexture<Argb1555>(s, job);
        default:
            return false;
    }
}

}  // namespace platform
