/*
 * Cuts blit rectangles before drawing so that source and target stay matched. Each helper works on
 * one axis in 64 bits, and the results are clamped back to 32 bits at the end. Equal sizes are cut
 * by whole pixels against both surfaces; scaled ones are cut to the source first, then to the
 * target when there is no Direct3D context. Mirroring is a negative source length whose start is
 * the far edge.
 */
#include "media/draw/dd_clip.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "media/draw/dd_context.h"

namespace {

int32_t Narrow(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void MirrorAxis(int32_t cell, int32_t* s, int32_t* len) {
    // With a cell of 64, start 10 and length 16 become 10 + 64 - 20 = 54 and -16, so reading runs
    // back from pixel 53, the reflection of pixel 10. A length above the cell is left unchanged.
    if (cell <= 0) return;
    const int64_t S = *s, L = *len;
    if (L == cell) {
        *s = Narrow(S + L);
        *len = Narrow(-L);
    } else if (L < cell) {
        *s = Narrow(S + cell - 2 * (S % cell));
        *len = Narrow(-L);
    }
}

// Equal sizes on one axis: the part inside both surfaces.
void CutEqual(int64_t* pos, int64_t* len, int64_t* spos, int64_t dstSize, int64_t srcSize) {
    // start and end count from the rectangle's own origin. Position -5, source 3 and length 20 on
    // large surfaces give start 5: the target begins at 0, the source at 8, and 15 remain.
    const int64_t start = std::max<int64_t>({0, -*pos, -*spos});
    const int64_t end = std::min<int64_t>({*len, dstSize - *pos, srcSize - *spos});
    *pos += start;
    *spos += start;
    *len = std::max<int64_t>(0, end - start);
}

// Different sizes on one axis: the source span cut to the source surface,
// the target cut by the same fraction on the side it maps to.
bool CutScaled(int64_t* pos, int64_t* len, int64_t* spos, int64_t* slen, int64_t srcSize) {
    // DDClipBlt has refused a zero length, so span can divide. Source -10 with length 50, drawn
    // 100 wide, keeps 40 from 0; the target moves by 10 × 100 ÷ 50 = 20 and shrinks to 80.
    const int64_t span = std::llabs(*slen);
    const int64_t a = *slen > 0 ? *spos : *spos + *slen;
    const int64_t b = a + span;
    const int64_t ka = std::max<int64_t>(a, 0), kb = std::min<int64_t>(b, srcSize);
    if (kb <= ka) return false;
    const int64_t kept = kb - ka;
    // The target's start shows the span's start, or its end when mirrored.
    const int64_t startCut = *slen > 0 ? ka - a : b - kb;
    *pos += startCut * *len / span;
    *len = *len * kept / span;
    if (*slen > 0) {
        *spos = ka;
        *slen = kept;
    } else {
        *spos = kb;
        *slen = -kept;
    }
    return true;
}

// DirectDraw: the target cut to the target surface, the source shrunk with it.
bool CutTarget(int64_t* pos, int64_t* len, int64_t* spos, int64_t* slen, int64_t dstSize) {
    if (*len <= 0 || *pos >= dstSize || *pos + *len <= 0) return false;
    if (*pos < 0) {
        const int64_t c = -*pos;
        // d carries the sign of slen, so the same updates also serve a mirrored source.
        const int64_t d = int64_t(double(c) / double(*len) * double(*slen));
        *spos += d;
        *slen -= d;
        *len -= c;
        *pos = 0;
    }
    if (*pos + *len > dstSize) {
        *slen = int64_t(double(dstSize - *pos) / double(*len) * double(*slen));
        *len = dstSize - *pos;
    }
    return true;
}

}  // namespace

void DDMirrorCoords(SD* src, int32_t* sx, int32_t* sy, int32_t* sw, int32_t* sh) {
    if (!lpDTCon || !src || !src->lpAlias || !sx || !sy || !sw || !sh) return;
    MirrorAxis(src->nMirrorWidth, sx, sw);
    MirrorAxis(src->nMirrorHeight, sy, sh);
}

int32_t DDClipBlt(SD* dst, int32_t* x, int32_t* y, int32_t* w, int32_t* h, SD* src, int32_t* sx,
                  int32_t* sy, int32_t* sw, int32_t* sh) {
    if (!dst || !src || !x || !y || !w || !h || !sx || !sy || !sw || !sh) return 0;
    if (*w <= 0 || *h <= 0 || *sw == 0 || *sh == 0) return 0;
    const bool swPositive = *sw > 0, shPositive = *sh > 0;
    int64_t X = *x, Y = *y, W = *w, H = *h, SX = *sx, SY = *sy, SW = *sw, SH = *sh;
    if (SW == W && SH == H) {
        CutEqual(&X, &W, &SX, dst->nWidth, src->nWidth);
        CutEqual(&Y, &H, &SY, dst->nHeight, src->nHeight);
        SW = W;
        SH = H;
    } else {
        if (!CutScaled(&X, &W, &SX, &SW, src->nWidth) || !CutScaled(&Y, &H, &SY, &SH, src->nHeight))
            return 0;
        if (!lpDTCon && (!CutTarget(&X, &W, &SX, &SW, dst->nWidth) ||
                         !CutTarget(&Y, &H, &SY, &SH, dst->nHeight)))
            return 0;
    }
    *x = Narrow(X);
    *y = Narrow(Y);
    *w = Narrow(W);
    *h = Narrow(H);
    *sx = Narrow(SX);
    *sy = Narrow(SY);
    *sw = Narrow(SW);
    *sh = Narrow(SH);
    // Integer scaling can shrink a thin remainder to 0, as 1 × 1 ÷ 3 does, and such a blit is
    // refused.
    return (W > 0 && H > 0 && SW != 0 && SH != 0 && (SW > 0) == swPositive &&
            (SH > 0) == shPositive)
               ? 1
               : 0;
}
