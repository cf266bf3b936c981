/*
 * Guards the Direct3D calls around a blit and holds the blend settings it uses. The colour and
 * alpha operations are just stored in lpDTCon by the setters; DDApplyBlitStage has to run
 * afterwards to hand them to the device. Without a Direct3D context these functions do nothing or
 * return false.
 */
#include "media/draw/dd_scene.h"

#include "foundation/report_log.h"
#include "media/draw/dd_context.h"

bool DDBeginScene() {
    if (!lpDTCon || !lpDevice) return false;
    // Beginning twice is harmless: the open scene is reused, and a single DDEndScene closes it.
    if (lpDTCon->bInScene) return true;
    const platform::GfxResult r = lpDevice->BeginScene();
    if (r != platform::kGfxOk) {
        ReportPrintfAndLog("BeginScene Err %x", unsigned(r));
        return false;
    }
    lpDTCon->bInScene = 1;
    return true;
}

void DDEndScene() {
    if (!lpDTCon || !lpDevice || !lpDTCon->bInScene) return;
    lpDevice->EndScene();
    lpDTCon->bInScene = 0;
}

bool DDSetRenderTarget(SD* sd) {
    if (!lpDevice || !sd || !sd->lpDT || !sd->lpDT->bRenderTarget || !sd->lpDT->lpSurface)
        return false;
    const platform::GfxResult r = lpDevice->SetRenderTarget(sd->lpDT->lpSurface);
    if (r != platform::kGfxOk) {
        ReportPrintfAndLog("SetRenderTarget Err %x (%s)", unsigned(r), sd->szFileName.c_str());
        return false;
    }
    return true;
}

void DDResolveAlias(SD** sd) {
    // One level is followed; an alias of an alias is not resolved further.
    if (lpDTCon && sd && *sd && (*sd)->lpAlias) *sd = (*sd)->lpAlias;
}

void DDResetBlitColor() {
    if (lpDTCon) lpDTCon->dwBlitColor = 0xFFFFFFFF;
}
void DDResetBlitState() {
    if (lpDTCon) lpDTCon->nColorOp = 4;
}
void DDSetCopyState(int32_t alphaOp) {
    if (lpDTCon) lpDTCon->nAlphaOp = alphaOp;
}
void DDEndCopyState() {
    // Goes back to the fixed value 2, not to the previous one, so copy states do not nest.
    if (lpDTCon) lpDTCon->nAlphaOp = 2;
}

void DDApplyBlitStage() {
    if (!lpDTCon || !lpDevice) return;
    platform::TextureStage stage;
    stage.colorOp = platform::TextureOp(lpDTCon->nColorOp);
    stage.colorArg1 = platform::TextureArg::kTexture;
    stage.colorArg2 = platform::TextureArg::kDiffuse;
    stage.alphaOp = platform::TextureOp(lpDTCon->nAlphaOp);
    stage.alphaArg1 = platform::TextureArg::kTexture;
    stage.alphaArg2 = platform::TextureArg::kDiffuse;
    lpDevice->SetTextureStage(stage);
}
