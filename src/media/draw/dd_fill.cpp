/*
 * Fills rectangles with a colour on whichever back-end is up. DDFillRect and DDClear take a
 * palette number, which can be recorded instead of drawn, and DDFillRectColor takes a ready
 * colour. FillD3D finds the real surface, cuts the rectangle, then picks one of four ways: writing
 * pixels, a device clear, a batch record or a blended quad. FillDD hands the value to the
 * surface's own colour fill.
 */
#include "media/draw/dd_fill.h"

#include <algorithm>

#include "media/draw/dd_batch.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_quad.h"
#include "media/draw/dd_scene.h"
#include "media/draw/draw_recorder.h"
#include "media/draw/sd_lock.h"

namespace {

// The rectangle cut to [0, width] × [0, height]; empty when nothing is left.
platform::Rect CutToSurface(const SD* sd, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The sums are 64-bit, so x + w cannot overflow. x = -5 with w = 20 becomes 0 to 15, the right
    // edge excluded.
    const int64_t l = std::max<int64_t>(x, 0), t = std::max<int64_t>(y, 0);
    const int64_t r = std::min<int64_t>(int64_t(x) + w, sd->nWidth);
    const int64_t b = std::min<int64_t>(int64_t(y) + h, sd->nHeight);
    if (r <= l || b <= t) return {};
    return {int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
}

// A 16-bit fill value: channels scaled with the texture layout's maxima and
// packed with `pack` (the full-screen back buffer's R5G6B5 takes green doubled).
uint32_t Pack16(uint32_t color, const PixelLayout& pack, bool doubleGreen) {
    const PixelLayout& S = SurfaceLayout;
    const uint32_t a = (color >> 24) * uint32_t(S.nAMax) / 255;
    const uint32_t r = ((color >> 16) & 255) * uint32_t(S.nRMax) / 255;
    uint32_t g = ((color >> 8) & 255) * uint32_t(S.nGMax) / 255;
    const uint32_t b = (color & 255) * uint32_t(S.nBMax) / 255;
    // Green 255 with an nGMax of 31 scales to 31 and doubles to 62, which fits a 6-bit field.
    if (doubleGreen) g *= 2;
    // Masking keeps a channel from spilling into its neighbour, and a layout whose nAMax is 0
    // drops alpha.
    return (a & uint32_t(pack.nAMax)) << pack.nAShift | (r & uint32_t(pack.nRMax)) << pack.nRShift |
           (g & uint32_t(pack.nGMax)) << pack.nGShift | (b & uint32_t(pack.nBMax)) << pack.nBShift;
}

// Expects r already cut to the surface, since the rows are written with no further check. Pixels
// are replaced, not blended, and at four bytes the colour is stored as it is; pixel sizes other
// than 4 and 2 bytes are left untouched.
void FillPixels(SD* sd, const platform::Rect& r, uint32_t color) {
    SdLock lock(sd);
    if (!lock.m_lpBits) return;
    const size_t pitch = size_t(lock.m_nPitch);
    if (lock.m_nBytes == 4) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            uint32_t* row = lock.Pixels<uint32_t>() + size_t(y) * pitch;
            std::fill(row + r.left, row + r.right, color);
        }
    } else if (lock.m_nBytes == 2) {
        const bool fullscreenBack = lock.m_lpSD == &BackBuffer && !g_DDSettings.bWindowed;
        const uint16_t value = uint16_t(fullscreenBack ? Pack16(color, BackBufferLayout, true)
                                                       : Pack16(color, SurfaceLayout, false));
        for (int32_t y = r.top; y < r.bottom; ++y) {
            uint16_t* row = lock.Pixels<uint16_t>() + size_t(y) * pitch;
            std::fill(row + r.left, row + r.right, value);
        }
    }
}

// The device fill: a quad of the colour through the texture factor, blended.
void FillQuad(SD* sd, const platform::Rect& r, uint32_t color) {
    DT& dt = *sd->lpDT;
    if (!dt.lpVertexBuffer) return;
    platform::Vertex3D* v = dt.lpVertexBuffer->Lock();
    if (!v) return;
    DDMakeQuad(v, r.left, r.top, r.Width(), r.Height(), color, 0, 0, 0, 0);
    dt.lpVertexBuffer->Unlock();
    if (!DDBeginScene() || !DDSetRenderTarget(sd)) return;
    lpDevice->SetTextureFactor(color);
    platform::TextureStage stage;
    // Both operations select the texture factor, so neither a bound texture nor the vertex colour
    // affects the fill.
    stage.colorOp = platform::TextureOp::kSelectArg2;
    stage.colorArg2 = platform::TextureArg::kTFactor;
    stage.alphaOp = platform::TextureOp::kSelectArg2;
    stage.alphaArg2 = platform::TextureArg::kTFactor;
    lpDevice->SetTextureStage(stage);
    lpDevice->SetStreamSource(dt.lpVertexBuffer);
    lpDevice->DrawPrimitiveStrip(0, 2);
    if (lpDTCon->lpIdleRenderTarget) DDSetRenderTarget(lpDTCon->lpIdleRenderTarget);
}

void FillD3D(SD* sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
    if (!sd || !sd->lpDT || !lpDevice) return;
    DDResolveAlias(&sd);
    DDRedirectBackBuffer(&sd);
    // The two calls above may have replaced sd, so its surface is checked again and the rectangle
    // is cut to the size of the surface really drawn on.
    if (!sd->lpDT || !sd->lpDT->lpSurface) return;
    const platform::Rect r = CutToSurface(sd, x, y, w, h);
    if (r.Empty()) return;
    DT& dt = *sd->lpDT;
    if (!dt.bRenderTarget) {
        FillPixels(sd, r, color);
        return;
    }
    // A colour-keyed target filled with the transparent value becomes
    // transparent there, at once even while the fill batch is open.
    const uint32_t transparent =
        sd == &BackBuffer ? lpDTCon->dwTransmitOpaque : lpDTCon->dwTransmit;
    if (dt.bColorKey && color == transparent && (nBpp == 16 || nBpp == 32)) {
        if (!DDBeginScene() || !DDSetRenderTarget(sd)) return;
        // A clear writes the value directly, whereas the quad would be blended with the pixels
        // already there.
        lpDevice->Clear(&r, 1, transparent);
        if (lpDTCon->lpIdleRenderTarget) DDSetRenderTarget(lpDTCon->lpIdleRenderTarget);
        return;
    }
    if (g_FillBatch.bOpen) {
        // The record holds the resolved surface and the cut rectangle, not the caller's arguments.
        g_FillBatch.Records.push_back(FillRecord{sd, r.left, r.top, r.Width(), r.Height(), color});
        return;
    }
    FillQuad(sd, r, color);
}

void FillDD(SD* sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value) {
    if (!sd || !sd->lpDDSH || !sd->lpDDSH->lpSurface) return;
    const platform::Rect r = CutToSurface(sd, x, y, w, h);
    if (r.Empty()) return;
    // The value is passed on unconverted, and r is already within the surface.
    sd->lpDDSH->lpSurface->ColorFill(&r, value);
}

}  // namespace

void DDFillRect(SD* sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t palNum) {
    // The palette number is recorded, not a colour, because PalNumToRGB has not run yet at this
    // point.
    if (DrawRecording())
        return RecordDraw({DrawOp::kFillRect, sd, nullptr, x, y, w, h, 0, 0, 0, 0, palNum, {}});
    const uint32_t color = PalNumToRGB(palNum);
    if (lpDTCon)
        FillD3D(sd, x, y, w, h, color);
    else if (lpDDCon)
        FillDD(sd, x, y, w, h, color);
}

void DDClear(SD* sd, uint32_t palNum) {
    // Going through DDFillRect means a clear is recorded like other palette fills.
    if (sd) DDFillRect(sd, 0, 0, sd->nWidth, sd->nHeight, palNum);
}

void DDFillRectColor(SD* sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
    // The colour is used as given, with no palette lookup and no test for recording; with neither
    // context up nothing is drawn.
    if (lpDTCon)
        FillD3D(sd, x, y, w, h, color);
    else if (lpDDCon)
        FillDD(sd, x, y, w, h, color);
}
