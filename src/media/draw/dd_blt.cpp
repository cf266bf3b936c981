/*
 * Copies rectangles between SDs, choosing the route by the active API and by what the two surfaces
 * allow. A public call is first handed to the recorder if recording is on; otherwise Direct3D
 * blits have their source mirrored, aliases and back buffers resolved, and then go to a pixel
 * copy, the open sprite batch or a textured quad. DirectDraw blits are clipped and passed to the
 * surface. Blit colour and operations come from the shared context at the moment of the call, so
 * they must be set beforehand.
 */
#include "media/draw/dd_blt.h"

#include <algorithm>
#include <cmath>

#include "media/draw/dd_batch.h"
#include "media/draw/dd_clip.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_quad.h"
#include "media/draw/dd_scene.h"
#include "media/draw/draw_recorder.h"
#include "media/draw/sd_lock.h"

using platform::kGfxOk;

namespace {

platform::Surface2D* Surface2DOf(SD* sd) {
    return sd && sd->lpDDSH ? sd->lpDDSH->lpSurface.get() : nullptr;
}

bool IsFullscreenBackBuffer(const SD* sd) {
    return sd == &BackBuffer && !g_DDSettings.bWindowed;
}

// A1R5G5B5 → R5G6B5 with the green field doubled.
inline uint16_t To565(uint16_t p) {
    // Five bits of green become six by doubling, so full green is 62 and its lowest bit stays 0.
    // The top bit of p is dropped: 0x7FFF gives 0xFFDF.
    return uint16_t(((p >> 10) & 31) << 11 | (((p >> 5) & 31) * 2) << 5 | (p & 31));
}

// Rows and columns of a rectangle at pos of size len that lie on a surface of
// `size` pixels: [first, last).
void Inside(int64_t pos, int64_t len, int64_t size, int64_t* first, int64_t* last) {
    *first = std::max<int64_t>(0, -pos);
    *last = std::min<int64_t>(len, size - pos);
}

// Pixel copy for targets that cannot be rendered to and for system-memory
// sources; every pixel is checked against both surfaces.
template <class T>
void PixelCopy(SdLock& d, SdLock& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
               int32_t sy, int32_t sw, int32_t sh, bool transparent, bool to565) {
    T* dp = d.Pixels<T>();
    const T* sp = s.Pixels<const T>();
    const int64_t dw = d.m_lpSD->nWidth, dh = d.m_lpSD->nHeight;
    const int64_t srcW = s.m_lpSD->nWidth, srcH = s.m_lpSD->nHeight;
    const size_t dpitch = size_t(d.m_nPitch), spitch = size_t(s.m_nPitch);
    constexpr T kAlpha = sizeof(T) == 4 ? T(0xFF000000u) : T(0x8000);
    auto put = [&](T& dst, T v) {
        // The alpha test comes before To565, which discards the alpha bit. With 32-bit pixels any
        // alpha above 0 is copied; with 16-bit pixels the single top bit decides.
        if (transparent && !(v & kAlpha)) return;
        if constexpr (sizeof(T) == 2) {
            if (to565) v = To565(v);
        }
        dst = v;
    };
    int64_t i0, i1, j0, j1;
    // The loops cover only the part on the target: x = -3, w = 10 on a width of 5 gives columns 3
    // to 7, landing on 0 to 4. A rectangle wholly outside gives an empty range.
    Inside(y, h, dh, &i0, &i1);
    Inside(x, w, dw, &j0, &j1);
    // PixelPath lets only positive w and h through, so equal sizes also mean that the source is
    // not mirrored, and no scaling is needed.
    if (w == sw && h == sh) {
        for (int64_t i = i0; i < i1; ++i) {
            const int64_t srow = sy + i;
            if (srow < 0 || srow >= srcH) continue;
            T* drow = dp + size_t(y + i) * dpitch;
            const T* srow_p = sp + size_t(srow) * spitch;
            for (int64_t j = j0; j < j1; ++j) {
                const int64_t scol = sx + j;
                if (scol < 0 || scol >= srcW) continue;
                put(drow[x + j], srow_p[scol]);
            }
        }
        return;
    }
    // A mirrored source has a negative extent, which makes the step negative and walks the source
    // backwards.
    const float fx = float(sw) / float(w), fy = float(sh) / float(h);
    for (int64_t i = i0; i < i1; ++i) {
        // A negative height runs back from the exclusive bottom edge, as the
        // columns do for a negative width.
        const int64_t srow = sy + int64_t(std::trunc(float(i) * fy)) - (sh < 0 ? 1 : 0);
        if (srow < 0 || srow >= srcH) continue;
        T* drow = dp + size_t(y + i) * dpitch;
        const T* srow_p = sp + size_t(srow) * spitch;
        for (int64_t j = j0; j < j1; ++j) {
            // With sw = -4 and w = 8 the step is -0.5, so c runs from 0 to -3 and, after the
            // subtraction, from -1 to -4: the four columns left of the exclusive edge sx. The
            // range test drops a column that float rounding pushes out of the source.
            int64_t c = int64_t(std::trunc(float(j) * fx));
            if (sw > 0 ? (c < 0 || c >= sw) : (c <= sw || c > 0)) continue;
            if (sw < 0) c -= 1;
            const int64_t scol = sx + c;
            if (scol < 0 || scol >= srcW) continue;
            put(drow[x + j], srow_p[scol]);
        }
    }
}

void PixelPath(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx, int32_t sy,
               int32_t sw, int32_t sh, int32_t transparent) {
    // PixelCopy divides by w and h, so empty targets must stop here. Negative sw and sh pass, as
    // they mean mirroring.
    if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return;
    SdLock d(dst);
    SdLock s(src);
    // Pixels are copied as raw values, so both surfaces need the same pixel size; otherwise
    // nothing is drawn.
    if (!d.m_lpBits || !s.m_lpBits || d.m_nBytes != s.m_nBytes) return;
    if (d.m_nBytes == 4)
        PixelCopy<uint32_t>(d, s, x, y, w, h, sx, sy, sw, sh, transparent == 1, false);
    else if (d.m_nBytes == 2)
        PixelCopy<uint16_t>(d, s, x, y, w, h, sx, sy, sw, sh, transparent == 1,
                            IsFullscreenBackBuffer(d.m_lpSD));
}

// One textured quad through the device, clipped already.
void QuadPath(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx, int32_t sy,
              int32_t sw, int32_t sh, int32_t transparent) {
    DT& st = *src->lpDT;
    // A source whose texture is missing (its creation or restore failed) is
    // not drawn: an unbound texture would paint the rectangle black.
    if (!st.lpTexture || !st.lpVertexBuffer || !dst->lpDT->lpSurface) return;
    // The quad is written to the source's own vertex buffer, so a single blit needs no new buffer.
    // It has to be unlocked before the draw below uses it.
    platform::Vertex3D* v = st.lpVertexBuffer->Lock();
    if (!v) return;
    DDMakeBlitQuad(v, x, y, w, h, src, sx, sy, sw, sh, lpDTCon->dwBlitColor);
    st.lpVertexBuffer->Unlock();
    if (!DDBeginScene() || !DDSetRenderTarget(dst)) return;
    // A value of 0 asks for an opaque copy, so what lies under a colour-keyed source is cleared
    // first. The right and bottom edges are summed in 64 bits and capped at INT32_MAX.
    if (transparent == 0 && st.bColorKey) {
        const platform::Rect r{x, y, int32_t(std::min<int64_t>(int64_t(x) + w, INT32_MAX)),
                               int32_t(std::min<int64_t>(int64_t(y) + h, INT32_MAX))};
        lpDevice->Clear(&r, 1, DDTransparentClearColor(dst));
    }
    lpDevice->SetTextureStage(DDBlitStage(lpDTCon->nColorOp, lpDTCon->nAlphaOp));
    lpDevice->SetTexture(st.lpTexture);
    lpDevice->SetStreamSource(st.lpVertexBuffer);
    lpDevice->DrawPrimitiveStrip(0, 2);
    if (lpDTCon->lpIdleRenderTarget) DDSetRenderTarget(lpDTCon->lpIdleRenderTarget);
}

void BltStretchD3D(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx,
                   int32_t sy, int32_t sw, int32_t sh, int32_t transparent) {
    if (!dst || !src || !dst->lpDT || !src->lpDT || !lpDevice) return;
    DDResolveAlias(&dst);
    DDResolveAlias(&src);
    // While DDCopyVirBackBuffer runs, the pair is fixed and the redirection is skipped; only the
    // rectangles of the call still count.
    if (lpDTCon->bCopyVirBackBuffer) {
        dst = &BackBuffer;
        src = &VirBackBuffer;
    } else {
        DDRedirectBackBuffer(&dst);
        DDRedirectBackBuffer(&src);
    }
    // The SDs may have been exchanged since the first test, so their lpDT is tested again.
    if (!dst->lpDT || !src->lpDT) return;
    // This route does not enter the sprite batch: it copies at once even while one is open. It
    // also needs no clipping here, since PixelCopy checks its own bounds.
    if (!dst->lpDT->bRenderTarget || src->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM) {
        PixelPath(dst, x, y, w, h, src, sx, sy, sw, sh, transparent);
        return;
    }
    if (!DDClipBlt(dst, &x, &y, &w, &h, src, &sx, &sy, &sw, &sh)) return;
    if (g_SpriteBatch.bOpen) {
        SpriteRecord rec;
        // Colour and operations are stored with the record, so changing them later does not alter
        // a blit already queued. The rising key lets a sorted flush restore the submission order.
        rec.nKey = g_SpriteBatch.nCounter++;
        rec.lpTarget = dst;
        rec.lpSource = src;
        rec.x = x, rec.y = y, rec.w = w, rec.h = h;
        rec.sx = sx, rec.sy = sy, rec.sw = sw, rec.sh = sh;
        rec.bTransparent = transparent;
        rec.dwColor = lpDTCon->dwBlitColor;
        rec.nColorOp = lpDTCon->nColorOp;
        rec.nAlphaOp = lpDTCon->nAlphaOp;
        g_SpriteBatch.Records.push_back(rec);
        return;
    }
    QuadPath(dst, x, y, w, h, src, sx, sy, sw, sh, transparent);
}

void BltDD(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx, int32_t sy,
           int32_t sw, int32_t sh, int32_t transparent, bool fast) {
    platform::Surface2D* d = Surface2DOf(dst);
    platform::Surface2D* s = Surface2DOf(src);
    if (!d || !s) return;
    if (!DDClipBlt(dst, &x, &y, &w, &h, src, &sx, &sy, &sw, &sh)) return;
    const bool key = transparent == 1;
    if (fast) {
        // The fast copy does not scale, so the source rectangle takes its size from w and h, and
        // sw and sh are not used.
        d->BltFast(x, y, *s, platform::Rect{sx, sy, sx + w, sy + h}, key);
        return;
    }
    const platform::Rect dr{x, y, x + w, y + h}, sr{sx, sy, sx + sw, sy + sh};
    d->Blt(&dr, *s, &sr, key);
}

}  // namespace

void DDBlt(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx, int32_t sy,
           int32_t transparent) {
    // Recording is tested before anything is changed, so the recorder gets the caller's own
    // coordinates.
    if (DrawRecording())
        return RecordDraw({DrawOp::kBlt, dst, src, x, y, w, h, sx, sy, w, h, transparent, {}});
    if (lpDTCon) {
        DDBltStretch(dst, x, y, w, h, src, sx, sy, w, h, transparent);
        return;
    }
    if (lpDDCon) BltDD(dst, x, y, w, h, src, sx, sy, w, h, transparent, true);
}

void DDBltStretch(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx,
                  int32_t sy, int32_t sw, int32_t sh, int32_t transparent) {
    if (DrawRecording())
        return RecordDraw(
            {DrawOp::kBltStretch, dst, src, x, y, w, h, sx, sy, sw, sh, transparent, {}});
    // Mirroring comes after the recording test, so a recorded call holds unmirrored coordinates.
    // It may turn sw or sh negative, which the routes below have to accept.
    DDMirrorCoords(src, &sx, &sy, &sw, &sh);
    if (lpDTCon) {
        BltStretchD3D(dst, x, y, w, h, src, sx, sy, sw, sh, transparent);
        return;
    }
    if (lpDDCon) BltDD(dst, x, y, w, h, src, sx, sy, sw, sh, transparent, false);
}

void DDCopyVirBackBuffer(SD* dst, SD* src) {
    if (!lpDTCon || !src) return;
    // The flag makes BltStretchD3D use the two back buffers, so src only supplies the size here.
    // Flag and copy state must enclose the blit and be undone afterwards, or later blits would be
    // sent to the back buffer too.
    lpDTCon->bCopyVirBackBuffer = 1;
    DDSetCopyState(1);
    DDBlt(dst, 0, 0, src->nWidth, src->nHeight, src, 0, 0, 0);
    DDEndCopyState();
    lpDTCon->bCopyVirBackBuffer = 0;
}
