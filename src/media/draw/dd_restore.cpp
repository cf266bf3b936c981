/*
 * Brings drawing surfaces back after the device or the video memory was lost, with one route for
 * each back-end. DDRestoreSurface serves Direct3D: it releases the textures, lets the fonts
 * release theirs, resets the device and then rebuilds from ManagedSurfaces. DDRestore serves
 * DirectDraw: it restores surfaces in place and refills their pixels from file. Both end by
 * calling the font re-rendering callback, which may be unset, and mark surfaces that have no file
 * with bContentsLost.
 */
#include "media/draw/dd_restore.h"

#include <string>

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_flip.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"

namespace {

std::function<void()> g_fontsLost;
std::function<void()> g_fontsRerender;

void RerenderFonts() {
    if (g_fontsRerender) g_fontsRerender();
}

platform::Surface2D* Surface2DOf(SD& sd) {
    return sd.lpDDSH ? sd.lpDDSH->lpSurface.get() : nullptr;
}

}  // namespace

void DDSetFontRecovery(std::function<void()> onLostDevice, std::function<void()> rerender) {
    g_fontsLost = std::move(onLostDevice);
    g_fontsRerender = std::move(rerender);
}

int32_t DDRestoreSurface() {
    ErrorLog("Restore In");
    if (!lpDTCon || !lpDevice) {
        ErrorLog(SjisLiteral("DDではDDRestoreSurfaceは未対応"));
        return 1;
    }
    for (SD* sd : ManagedSurfaces) {
        // System-memory textures survive a reset, so they are kept and the rebuild below reuses
        // them.
        if (!sd || !sd->lpDT || sd->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM) continue;
        sd->lpDT->lpTexture.reset();
        sd->lpDT->lpSurface.reset();
    }
    if (g_fontsLost) g_fontsLost();
    // A Direct3D reset fails while references to the back buffer or to default-pool resources are
    // still held.
    if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface.reset();

    ErrorLog("a-");
    // A device that is not lost at all is reset as well: the surfaces were
    // released above and must come back.
    const platform::GfxResult state = lpDevice->TestCooperativeLevel();
    // A return of 0 from here leaves the textures released. Calling again later is how the
    // recovery goes on, since resetting the empty pointers a second time does nothing.
    if (state != platform::kGfxDeviceNotReset && state != platform::kGfxOk) {
        ErrorLog(SjisLiteral("復旧失敗…リセット可能な状態ではありません…"));
        return 0;
    }
    ErrorLog("a");
    if (lpDevice->Reset(lpDTCon->PresentParams) != platform::kGfxOk) return 0;

    // A reset puts the render states back to the device defaults, so they are set again before
    // anything is drawn.
    DDSetRenderStates();
    if (BackBuffer.lpDT) {
        BackBuffer.lpDT->lpSurface = lpDevice->GetBackBuffer();
        if (BackBuffer.lpDT->lpSurface) BackBuffer.lpDT->desc = BackBuffer.lpDT->lpSurface->Desc();
    }
    // Indices: a restore appends nothing to the list.
    for (size_t i = 0; i < ManagedSurfaces.size(); ++i) {
        SD* sd = ManagedSurfaces[i];
        if (!sd || !sd->lpDT) continue;
        ErrorLogF("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", int(i),
                  sd->szSurfaceType.c_str(), sd->szFileName.c_str(), sd->nWidth, sd->nHeight);
        const DT& dt = *sd->lpDT;
        // A name of "E" or an empty one marks a surface without a file behind it.
        const std::string name = sd->szFileName;
        if (!name.empty() && name != "E") {
            // The remembered settings are passed back with restore = 1, which keeps the
            // descriptor. The palette index map is asked for again only if the old one had
            // entries.
            const int32_t r = DDCreateSurfaceFromFile(
                sd, name, dt.bColorKey, nBpp, sd->nMemoryType, dt.nMemoryType, 0,
                dt.lpPalIndexMap.empty() ? 0 : 1, sd->nMirrorWidth, sd->nMirrorHeight, 1);
            if (r != 0) ErrorLog("Err");
        } else {
            if (!DDCreateSurface(sd, sd->nWidth, sd->nHeight, dt.bColorKey, sd->nMemoryType,
                                 dt.nMemoryType, 0, 1))
                ErrorLog("Err");
            sd->bContentsLost = 1;
        }
    }
    RerenderFonts();
    if (!g_DDSettings.bWindowed) DDShowMinimised(false);
    ErrorLog("Restore Out");
    return 1;
}

bool DDRestore() {
    if (lpDTCon) {
        ErrorLog(SjisLiteral("D3DではDDRestoreは未対応"));
        return true;
    }
    platform::Surface2D* primary = Surface2DOf(PrimarySD);
    // The primary surface decides for the whole set: unless it reports a loss, the other surfaces
    // are not examined.
    if (!primary || primary->IsLost() != platform::kGfxSurfaceLost) return true;
    primary->Restore();
    if (platform::Surface2D* back = Surface2DOf(BackBuffer);
        back && back->IsLost() == platform::kGfxSurfaceLost)
        back->Restore();
    SD* bank = g_DDSettings.lpSurfaces;
    for (int32_t i = 0; bank && i < g_DDSettings.nSurfaceCount; ++i) {
        SD& sd = bank[i];
        platform::Surface2D* s = Surface2DOf(sd);
        if (!s || s->IsLost() != platform::kGfxSurfaceLost) continue;
        s->Restore();
        if (sd.nMemoryType != 0) continue;  // system memory keeps its pixels
        if (!sd.szFileName.empty() && sd.szFileName != "E")
            DDReloadSurfaceBits(&sd, nBpp);
        else
            sd.bContentsLost = 1;
    }
    // The entries come from PaletteShown rather than Palette, so a colour effect in progress stays
    // visible.
    if (nBpp == 8 && lpDDPalette) {
        platform::PaletteEntry2D entries[256];
        for (int i = 0; i < 256; ++i)
            entries[i] = {PaletteShown[i].peRed, PaletteShown[i].peGreen, PaletteShown[i].peBlue,
                          PaletteShown[i].peFlags};
        lpDDPalette->SetEntries(0, 256, entries);
    }
    RerenderFonts();
    return true;
}
