/*
 * Creates, loads, reloads and frees drawing surfaces for two back-ends: Direct3D when lpDTCon is
 * set, DirectDraw otherwise. The public functions check their arguments and hand over to one
 * worker per back-end. Under Direct3D a surface that is not an alias gets a serial, a vertex
 * buffer and a texture and joins ManagedSurfaces, where it stays until DDReleaseSurface takes it
 * out. A call with restore set runs the same steps over a surface already in that list, keeping
 * its serial, names and vertex buffer. DDLoadSurfaceTable drives release and creation for a whole
 * list of slots.
 */
#include "media/draw/dd_surface.h"

#include <algorithm>
#include <string>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/copy_bitmap.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_scene.h"
#include "media/draw/image_file_table.h"
#include "media/ui/mes_box.h"
#include "platform/gfx/bitmap_decoder.h"

using platform::GfxResult;
using platform::kGfxOk;
using platform::Pool;

// The box appears only when a failure text is set, but PostFailureClose runs either way. Callers
// still return their own failure afterwards. The text goes through "%s" so that a percent sign in
// it is not read as a format.
void DDTextureFailureBox() {
    if (lpDTCon && !lpDTCon->szTextureFailure.empty())
        ErrorMesBoxF("%s", lpDTCon->szTextureFailure.c_str());
    PostFailureClose();
}

namespace {

// Called on first creation only. A restore skips it, because the later steps test lpTexture and
// lpSystemSurface to decide what can be kept.
void ResetDTPointers(DT& dt) {
    dt.lpSurface.reset();
    dt.lpSystemSurface.reset();
    dt.lpSpare.reset();
    dt.lpTexture.reset();
}

// Without a device the result is kGfxFailed, so the caller has a code to log and no null pointer
// is followed.
bool NewVertexBuffer(DT& dt, GfxResult* r) {
    *r = lpDevice ? lpDevice->CreateVertexBuffer(4, &dt.lpVertexBuffer) : platform::kGfxFailed;
    return *r == kGfxOk;
}

// The type in dt.nMemoryType steers the steps: a video request that runs out of memory is
// rewritten to the system type, and the system block below then picks it up.
bool CreateSurfaceD3D(SD* sd, int32_t w, int32_t h, int32_t key, int32_t mem, int32_t dtmem,
                      int32_t alias, int32_t restore) {
    sd->AllocDT();
    DT& dt = *sd->lpDT;
    if (!restore) {
        sd->szSurfaceType = "OffScreen";
        sd->szFileName = "E";
        dt.nMemoryType = dtmem;
        ResetDTPointers(dt);
        dt.bColorKey = key == 1;
        // An alias takes no serial and no vertex buffer. The serial is what DDReleaseSurface later
        // matches list entries by.
        if (!alias) {
            dt.nSerial = lpDTCon->nSurfaceSerial++;
            GfxResult r;
            if (!NewVertexBuffer(dt, &r)) {
                ReportPrintfAndLog("CreateVertexBuffer Err");
                return false;
            }
        }
    }
    // An alias ends here with only its size and memory type recorded: no texture is made and it
    // never enters ManagedSurfaces, so no device is needed.
    if (alias) {
        sd->nWidth = sd->nTextureWidth = w;
        sd->nHeight = sd->nTextureHeight = h;
        sd->nMemoryType = mem;
        return true;
    }
    if (!lpDevice) return false;
    int32_t tw = w, th = h;
    // The rounded size is kept apart from w and h: nWidth and nHeight hold the requested size,
    // nTextureWidth and nTextureHeight the one the texture really got. A failed size check is only
    // logged, and creation still goes ahead.
    DDRoundTextureSize(&tw, &th);
    if (!DDCheckTextureSize(tw, th))
        ReportPrintfAndLog(
            "%s",
            SjisLiteral("上記の理由でテクスチャの描画が失敗する可能性があります。(空)").c_str());
    if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_NORT) dt.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
        dt.bRenderTarget = 1;
        const GfxResult r =
            lpDevice->CreateTexture(tw, th, platform::kUsageRenderTarget, lpDTCon->TextureFormat,
                                    Pool::kDefault, &dt.lpTexture);
        // Only a first creation may fall back to system memory. A restore returns false here and
        // leaves the memory type as it was.
        if (r == platform::kGfxOutOfVideoMemory) {
            if (restore) return false;
            ReportPrintfAndLog(
                "%s",
                SjisLiteral("VRAM不足のためシステムメモリにテクスチャを作成します。(空)").c_str());
            dt.nMemoryType = DTMEMORYTYPE_SYSTEM;
        } else if (r != kGfxOk) {
            return false;
        }
    }
    // Reached by a system request or by the fallback above, which is why bRenderTarget is put back
    // to 0. On a restore an existing system texture is kept.
    if (dt.nMemoryType == DTMEMORYTYPE_SYSTEM && (!restore || !dt.lpTexture)) {
        dt.bRenderTarget = 0;
        const GfxResult r =
            lpDevice->CreateTexture(tw, th, platform::kUsageDynamic, lpDTCon->TextureFormat,
                                    Pool::kSystemMem, &dt.lpTexture);
        if (r != kGfxOk) {
            ReportPrintfAndLog("D3DXCreateTexture Err hr = %x", unsigned(r));
            DDTextureFailureBox();
            return false;
        }
    }
    dt.lpSurface = dt.lpTexture ? dt.lpTexture->GetSurfaceLevel(0) : nullptr;
    if (!dt.lpSurface) {
        ReportPrintfAndLog("GetSurfaceLevel Err hr = %x", unsigned(platform::kGfxFailed));
        return false;
    }
    dt.desc = dt.lpSurface->Desc();
    // A render target also gets a system-memory surface of the same size and format. It is taken
    // from desc, so desc must be read first; a restore keeps the one it has.
    if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_RT && (!restore || !dt.lpSystemSurface)) {
        const GfxResult r = lpDevice->CreateOffscreenPlainSurface(
            dt.desc.width, dt.desc.height, dt.desc.format, Pool::kSystemMem, &dt.lpSystemSurface);
        if (r != kGfxOk) {
            ReportPrintfAndLog("CreateOffscreenPlainSurface Err hr = %x", unsigned(r));
            DDTextureFailureBox();
            return false;
        }
    }
    sd->nWidth = w;
    sd->nHeight = h;
    sd->nTextureWidth = dt.desc.width;
    sd->nTextureHeight = dt.desc.height;
    // Clear works on the selected target, so the new texture is selected first, filled with the
    // transparent colour, and the idle target selected again afterwards.
    if (dt.bRenderTarget && lpDevice->SetRenderTarget(dt.lpSurface) == kGfxOk) {
        lpDevice->Clear(nullptr, 0, lpDTCon->dwTransmitOpaque);
        if (lpDTCon->lpIdleRenderTarget) DDSetRenderTarget(lpDTCon->lpIdleRenderTarget);
    }
    // On a restore the surface is already listed, and a second push would enter it twice.
    if (!restore) ManagedSurfaces.push_back(sd);
    return true;
}

// A mem of 1 asks for system memory and is tried once. Any other value is tried as asked, then
// again in system memory, and mem becomes 1 so that nMemoryType records where the surface really
// is.
bool CreateSurfaceDD(SD* sd, int32_t w, int32_t h, int32_t key, int32_t mem) {
    if (!lpDD) return false;
    sd->AllocDT();
    std::shared_ptr<platform::Surface2D> surface;
    if (lpDD->CreateSurface(w, h, mem == 1, &surface) != kGfxOk) {
        if (mem == 1) {
            ReportPrintfAndLog("CreateSurface System Err");
            return false;
        }
        if (lpDD->CreateSurface(w, h, true, &surface) != kGfxOk) {
            ReportPrintfAndLog("CreateSurface Video -> System Err");
            return false;
        }
        mem = 1;
    }
    // A colour key that cannot be set is logged, but the surface is still used.
    if (key == 1 && surface->SetColorKey(dwTransmit) != kGfxOk)
        ReportPrintfAndLog("SetColorKey Err");
    surface->ColorFill(nullptr, PalNumToRGB(0));
    sd->lpDDSH->lpSurface = std::move(surface);
    sd->nWidth = sd->nTextureWidth = w;
    sd->nHeight = sd->nTextureHeight = h;
    sd->nMemoryType = mem;
    return true;
}

// The bitmap is read before any texture is made, since its size decides the texture size. An alias
// reads the file too, but takes only the size from it.
int32_t FromFileD3D(SD* sd, std::string_view path, int32_t key, int32_t depth, int32_t mem,
                    int32_t dtmem, int32_t alias, int32_t map, int32_t mw, int32_t mh,
                    int32_t restore) {
    const std::string name(path);
    sd->AllocDT();
    DT& dt = *sd->lpDT;
    if (!restore) {
        sd->szSurfaceType = "OffScreenFromFile";
        sd->szFileName = name;
        dt.nMemoryType = dtmem;
        ResetDTPointers(dt);
        dt.bColorKey = key == 1;
        if (!alias) {
            dt.nSerial = lpDTCon->nSurfaceSerial++;
            GfxResult r;
            if (!NewVertexBuffer(dt, &r)) {
                ReportPrintfAndLog("CreateVertexBuffer Err %x", unsigned(r));
                return CREATESURFACE_ERR;
            }
        }
    }
    const auto bmp = platform::LoadBitmapFile(path);
    if (!bmp) {
        // An empty path fails with the same code but without a log line.
        if (!path.empty()) ReportPrintfAndLog("LoadImage Err %s", name.c_str());
        return LOADIMAGE_ERR;
    }
    if (alias) {
        sd->nWidth = sd->nTextureWidth = bmp->width;
        sd->nHeight = sd->nTextureHeight = bmp->height;
    } else {
        if (!lpDevice) return CREATESURFACE_ERR;
        int32_t tw = bmp->width, th = bmp->height;
        DDRoundTextureSize(&tw, &th);
        if (!DDCheckTextureSize(tw, th))
            ReportPrintfAndLog(
                SjisLiteral("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)").c_str(),
                name.c_str());
        const RgbTriple& k = nBpp == 16 ? lpDTCon->rgbPaletteColor0 : lpDTCon->rgbTransmit;
        // Packs the key as opaque ARGB: red 255, green 0, blue 255 gives 0xFFFF00FF.
        const uint32_t colorKey =
            0xFF000000u | uint32_t(k.rgbtRed) << 16 | uint32_t(k.rgbtGreen) << 8 | k.rgbtBlue;
        if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_NORT) {
            ErrorLog(SjisLiteral(
                "DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
                "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。"));
            dt.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
        }
        // A texture loaded from a file is never a render target here, even with the
        // DTMEMORYTYPE_VIDEO_RT type.
        dt.bRenderTarget = 0;
        if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
            const GfxResult r = lpDevice->CreateTextureFromBitmap(
                *bmp, tw, th, platform::kUsageNone, lpDTCon->TextureFormat, Pool::kManaged,
                colorKey, &dt.lpTexture);
            // A restore hands the device result back; a first load switches to system memory and
            // goes on to the next block.
            if (r == platform::kGfxOutOfVideoMemory) {
                if (restore) return r;
                ReportPrintfAndLog(
                    SjisLiteral("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)")
                        .c_str(),
                    name.c_str());
                dt.nMemoryType = DTMEMORYTYPE_SYSTEM;
            } else if (r != kGfxOk) {
                ReportPrintfAndLog(SjisLiteral("テクスチャの作成に失敗。(%s)").c_str(),
                                   name.c_str());
                return r;
            }
        }
        if (dt.nMemoryType == DTMEMORYTYPE_SYSTEM && (!restore || !dt.lpTexture)) {
            const GfxResult r = lpDevice->CreateTextureFromBitmap(
                *bmp, tw, th, platform::kUsageDynamic, lpDTCon->TextureFormat, Pool::kSystemMem,
                colorKey, &dt.lpTexture);
            if (r != kGfxOk) {
                ReportPrintfAndLog("D3DXCreateTextureFromFileEx Err %x %s", unsigned(r),
                                   name.c_str());
                DDTextureFailureBox();
                return r;
            }
        }
        dt.lpSurface = dt.lpTexture->GetSurfaceLevel(0);
        dt.desc = dt.lpSurface->Desc();
        sd->nWidth = bmp->width;
        sd->nHeight = bmp->height;
        sd->nTextureWidth = dt.desc.width;
        sd->nTextureHeight = dt.desc.height;
        // The mirror is built from a second, plain load of the same file. Its mirror sizes are 0,
        // so the nested call does not come back here. That load enters &temp in ManagedSurfaces,
        // so it must be released before temp goes out of scope, or the list would keep a dangling
        // pointer.
        if (mw != 0 || mh != 0) {
            SD temp;
            DDCreateSurfaceFromFile(&temp, path, key, depth, mem, dtmem, 0, map, 0, 0, 0);
            const bool mirrored = CreateMirror(sd, &temp, mw, mh);
            DDReleaseSurface(&temp);
            if (!mirrored) {
                ReportPrintfAndLog("CreateMirror Err");
                return 1;
            }
        }
        if (!restore) ManagedSurfaces.push_back(sd);
    }
    sd->nMirrorWidth = mw;
    sd->nMirrorHeight = mh;
    sd->nMemoryType = mem;
    // Clearing in the other case drops a map left by an earlier load into the same surface.
    if (map == 1 && nBpp != 8)
        DDBuildPalIndexMap(sd->lpDT->lpPalIndexMap, sd);
    else
        sd->lpDT->lpPalIndexMap.clear();
    return 0;
}

int32_t FromFileDD(SD* sd, std::string_view path, int32_t key, int32_t depth, int32_t mem,
                   int32_t map, int32_t mw, int32_t mh) {
    const std::string name(path);
    const auto bmp = platform::LoadBitmapFile(path);
    if (!bmp) {
        ErrorLog(name);
        return LOADIMAGE_ERR;
    }
    // The last three arguments have no effect under DirectDraw.
    if (!DDCreateSurface(sd, bmp->width, bmp->height, key, mem, 0, 0, 0)) return CREATESURFACE_ERR;
    if (!CopyBitmap(sd, path, depth, map, mw, mh)) return LOADIMAGE_ERR;
    sd->nWidth = sd->nTextureWidth = bmp->width;
    sd->nHeight = sd->nTextureHeight = bmp->height;
    sd->nMirrorWidth = mw;
    sd->nMirrorHeight = mh;
    // The name and mirror sizes are recorded for DDReloadSurfaceBits, which repeats the copy from
    // them.
    sd->szFileName = name;
    // The memory type actually used stays recorded (a video-memory request
    // may have been placed in system memory).
    return 0;
}

}  // namespace

// Null surfaces and sizes of 0 or less are refused here, so the workers do not test for them.
bool DDCreateSurface(SD* sd, int32_t w, int32_t h, int32_t key, int32_t mem, int32_t dtmem,
                     int32_t alias, int32_t restore) {
    if (!sd || w <= 0 || h <= 0) return false;
    if (lpDTCon) return CreateSurfaceD3D(sd, w, h, key, mem, dtmem, alias, restore);
    return CreateSurfaceDD(sd, w, h, key, mem);
}

int32_t DDCreateSurfaceFromFile(SD* sd, std::string_view path, int32_t key, int32_t depth,
                                int32_t mem, int32_t dtmem, int32_t alias, int32_t map, int32_t mw,
                                int32_t mh, int32_t restore) {
    if (!sd) return CREATESURFACE_ERR;
    if (lpDTCon) return FromFileD3D(sd, path, key, depth, mem, dtmem, alias, map, mw, mh, restore);
    if (!lpDD) return CREATESURFACE_ERR;
    return FromFileDD(sd, path, key, depth, mem, map, mw, mh);
}

// Only the three named codes are logged and give false; any other value, 0 included, gives true.
bool DDCheckSurfaceError(int32_t code) {
    switch (code) {
        case CREATESURFACE_ERR:
            ErrorLog("CREATESURFACE_ERR");
            return false;
        case LOADIMAGE_ERR:
            ErrorLog("LOADIMAGE_ERR");
            return false;
        case SETCOLORKEY_ERR:
            ErrorLog("SETCOLORKEY_ERR");
            return false;
        default:
            return true;
    }
}

// Stops at the first bad slot or failed load, leaving the slots before it loaded. A null slot list
// is accepted only when count is not positive.
bool DDLoadSurfaceTable(SD* bank, const int32_t* slots, int32_t count) {
    const ImageFileEntry* table = g_DDSettings.lpImageFileTable;
    if (!bank || !table || (count > 0 && !slots)) return false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = slots[i];
        if (slot < 0 || slot >= g_DDSettings.nSurfaceCount) return false;
        SD* sd = &bank[slot];
        // Releasing first takes the old contents out of ManagedSurfaces, so a slot can be loaded
        // again without being listed twice.
        DDReleaseSurface(sd);
        const ImageFileEntry& row = table[slot];
        // A path of "E" marks an empty surface whose size comes from the row; no file is read.
        if (row.szPath == "E") {
            if (!DDCreateSurface(sd, row.nWidth, row.nHeight, row.nColorKey, row.nMemoryType,
                                 row.nDTMemoryType, row.nAlias, 0) &&
                !row.nIgnoreError) {
                MemoryErrorMesBox();
                return false;
            }
            continue;
        }
        const int32_t r = DDCreateSurfaceFromFile(
            sd, row.szPath, row.nColorKey, nBpp, row.nMemoryType, row.nDTMemoryType, row.nAlias,
            row.nPalIndexMap, row.nMirrorWidth, row.nMirrorHeight, 0);
        // The check comes first so that the code is logged even when the row ignores errors.
        if (!DDCheckSurfaceError(r) && !row.nIgnoreError) {
            ErrorMesBoxF(SjisLiteral("%s の読み込みに失敗！").c_str(), row.szPath.c_str());
            return false;
        }
    }
    return true;
}

void DDReleaseSurface(SD* sd) {
    if (!sd) return;
    if (sd->lpDT) {
        // An alias lets go of its own lpDT only; ManagedSurfaces is not touched.
        if (sd->lpAlias) {
            sd->lpDT.reset();
            return;
        }
        // Read before the reset, which leaves no lpDT to read it from. After it, sd itself is
        // matched by pointer, and other entries with the same serial go too.
        const int32_t serial = sd->lpDT->nSerial;
        sd->lpDT.reset();
        ManagedSurfaces.erase(
            std::remove_if(
                ManagedSurfaces.begin(), ManagedSurfaces.end(),
                [&](SD* e) { return e == sd || (e->lpDT && e->lpDT->nSerial == serial); }),
            ManagedSurfaces.end());
    }
    sd->lpDDSH.reset();
}

// Does nothing under Direct3D and reports success. The index map is asked for again only if the
// surface already has one.
bool DDReloadSurfaceBits(SD* sd, int32_t depth) {
    if (lpDTCon || !sd) return true;
    const bool map = sd->lpDDSH && !sd->lpDDSH->lpPalIndexMap.empty();
    return CopyBitmap(sd, sd->szFileName, depth, map, sd->nMirrorWidth, sd->nMirrorHeight);
}
