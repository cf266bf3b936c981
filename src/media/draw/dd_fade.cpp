/*
 * Runs fades one frame per call, with the progress kept as an angle from 0 to 90 degrees whose
 * sine sets how much of the picture shows. DDFadeOut and DDFadeIn draw the frame at the stored
 * angle, then move it, and are called again until they return true. Under Direct3D a frame is a
 * black quad over the back buffer; under DirectDraw it is a blended palette or a blend of the
 * snapshot in FadeSD. That snapshot is taken at the starting angle, so the picture must be in
 * BackBuffer by then.
 */
#include "media/draw/dd_fade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_quad.h"
#include "media/draw/dd_scene.h"
#include "media/draw/fade_rows.h"
#include "media/draw/sd_lock.h"

FadeAngles g_FadeAngles;

namespace {

double SinDeg(double angle) {
    return std::sin(angle * std::numbers::pi / 180.0);
}

// The two weights sum to 256, which the shift by 8 divides out: weight 128 between colour 0 and
// value 200 gives 100.
inline uint8_t Mix(int32_t colour, int32_t weight, int32_t value) {
    return uint8_t((colour * (256 - weight) + weight * value) >> 8);
}

// Palette ranges from callers are kept inside the 256 entries.
bool ClampRange(int32_t* first, int32_t* last) {
    *first = std::max(*first, 0);
    *last = std::min(*last, 255);
    return *first <= *last;
}

// The black overlay of a Direct3D fade frame: alpha 255 − (int)(255 sin angle).
bool DrawFadeOverlay(double angle) {
    // At 90 degrees a is 255 and the quad has alpha 0; at 30 degrees a is 127 and alpha 128; at 0
    // the quad is fully opaque.
    const int32_t a = int32_t(255.0 * SinDeg(angle));
    SD* target = &BackBuffer;
    DDRedirectBackBuffer(&target);
    // A false result keeps the stored angle where it is, so the next call tries the same frame
    // again.
    if (!DDBeginScene() || !DDSetRenderTarget(target)) return false;
    DT& dt = *target->lpDT;
    platform::Vertex3D* v = dt.lpVertexBuffer ? dt.lpVertexBuffer->Lock() : nullptr;
    if (v) {
        DDMakeQuad(v, 0, 0, target->nWidth, target->nHeight, uint32_t(255 - a) << 24, 0, 0, 0, 0);
        dt.lpVertexBuffer->Unlock();
        platform::TextureStage stage;
        stage.colorOp = platform::TextureOp::kSelectArg1;
        stage.colorArg1 = platform::TextureArg::kDiffuse;
        stage.alphaOp = platform::TextureOp::kSelectArg1;
        stage.alphaArg1 = platform::TextureArg::kDiffuse;
        lpDevice->SetTextureStage(stage);
        lpDevice->SetTexture(nullptr);
        lpDevice->SetStreamSource(dt.lpVertexBuffer);
        lpDevice->DrawPrimitiveStrip(0, 2);
    }
    if (lpDTCon->lpIdleRenderTarget) DDSetRenderTarget(lpDTCon->lpIdleRenderTarget);
    return true;
}

// One DirectDraw fade frame at the given angle; snapshotAngle is where the
// fade starts and BackBuffer is copied into FadeSD.
void DrawFadeDD(double angle, double snapshotAngle, PaletteEntry* dst, int32_t first, int32_t last,
                int32_t r, int32_t g, int32_t b, const PaletteEntry* src) {
    // The exact comparison works because a finished fade resets its angle to this same constant.
    // Later frames blend from the snapshot, so the effect does not build up on already faded
    // pixels.
    if (angle == snapshotAngle && nBpp != 8)
        DDBlt(&FadeSD, 0, 0, BackBuffer.nWidth, BackBuffer.nHeight, &BackBuffer, 0, 0, 0);
    const int32_t weight = int32_t(256.0 * SinDeg(angle));
    if (nBpp == 8) {
        if (!dst || !src || !ClampRange(&first, &last)) return;
        // src must keep the unfaded colours for the whole fade: each frame blends from it afresh,
        // and passing dst as src would blend an already blended palette.
        DDBlendPalette(dst, first, last, weight, r, g, b, src);
        if (!lpDDPalette) return;
        platform::PaletteEntry2D entries[256];
        for (int32_t i = first; i <= last; ++i)
            entries[i] = {dst[i].peRed, dst[i].peGreen, dst[i].peBlue, dst[i].peFlags};
        // Only entries first to last were filled, so the upload starts at entries + first.
        lpDDPalette->SetEntries(first, last - first + 1, entries + first);
    } else {
        DDFade_UnPal(&BackBuffer, weight, r, g, b, &FadeSD);
    }
}

// Draws the frame at *angle; false when a Direct3D frame could not be drawn.
bool DrawFadeFrame(double* angle, double snapshotAngle, PaletteEntry* dst, int32_t first,
                   int32_t last, int32_t r, int32_t g, int32_t b, const PaletteEntry* src) {
    // The colour and palette arguments have no effect under Direct3D.
    if (lpDTCon) return DrawFadeOverlay(*angle);
    if (lpDDCon) DrawFadeDD(*angle, snapshotAngle, dst, first, last, r, g, b, src);
    return true;
}

}  // namespace

bool DDFadeOut(PaletteEntry* dst, int32_t first, int32_t last, int32_t r, int32_t g, int32_t b,
               double step, const PaletteEntry* src, int32_t finishNow) {
    double& angle = lpDTCon ? g_FadeAngles.dOutD3D : g_FadeAngles.dOutDD;
    if (finishNow) angle = 0.0;
    if (!DrawFadeFrame(&angle, 90.0, dst, first, last, r, g, b, src)) return false;
    if (angle > 0.0) {
        angle -= step;
        // With step 40 the calls draw 90, 50, 10 and 0. The clamp turns -30 into 0 so that the
        // full fade colour is drawn, and the fourth call returns true.
        if (angle < 0.0) angle = 0.0;
        return false;
    }
    // Rewinds for the next fade-out, which then takes a new snapshot.
    angle = 90.0;
    return true;
}

bool DDFadeIn(PaletteEntry* dst, int32_t first, int32_t last, int32_t r, int32_t g, int32_t b,
              double step, const PaletteEntry* src, int32_t finishNow) {
    double& angle = lpDTCon ? g_FadeAngles.dInD3D : g_FadeAngles.dInDD;
    if (finishNow) angle = 90.0;
    if (!DrawFadeFrame(&angle, 0.0, dst, first, last, r, g, b, src)) return false;
    // The reverse of DDFadeOut: the angle climbs, and the call that draws 90 ends the fade.
    if (angle < 90.0) {
        angle += step;
        if (angle > 90.0) angle = 90.0;
        return false;
    }
    angle = 0.0;
    return true;
}

void DDBlendPalette(PaletteEntry* dst, int32_t first, int32_t last, int32_t weight, int32_t r,
                    int32_t g, int32_t b, const PaletteEntry* src) {
    if (!dst || !src || !ClampRange(&first, &last)) return;
    for (int32_t i = first; i <= last; ++i) {
        const PaletteEntry s = src[i];
        dst[i] = PaletteEntry{Mix(r, weight, s.peRed), Mix(g, weight, s.peGreen),
                              Mix(b, weight, s.peBlue), 1};
    }
}

bool DDFade_UnPal(SD* target, int32_t weight, int32_t r, int32_t g, int32_t b, SD* source) {
    if (lpDTCon) {
        ErrorLog(SjisLiteral("D3DではDDFade_UnPalは未対応"));
        return true;
    }
    SdLock dl(target);
    SdLock sl(source);
    if (!dl.m_lpBits || !sl.m_lpBits) {
        ErrorLog("DDFade_UnPal Lock Err");
        return false;
    }
    // The two surfaces have the same size; a smaller source limits the area.
    const int32_t w = std::min(dl.m_lpSD->nWidth, sl.m_lpSD->nWidth);
    const int32_t h = std::min(dl.m_lpSD->nHeight, sl.m_lpSD->nHeight);
    const size_t dp = size_t(dl.m_nPitch), sp = size_t(sl.m_nPitch);
    if (dl.m_nBpp == 32)
        FadeRows32(dl.Pixels<uint32_t>(), dp, sl.Pixels<const uint32_t>(), sp, w, h, weight, r, g,
                   b);
    else if (dl.m_nBpp == 16)
        FadeRows16(dl.Pixels<uint16_t>(), dp, sl.Pixels<const uint16_t>(), sp, w, h, weight, r, g,
                   b, SurfaceLayout);
    // A depth other than 16 or 32 leaves the target unchanged and still returns true.
    return true;
}
