/*
 * Brings the display up and takes it down under one of two back-ends: Direct3D, held in lpD3D,
 * lpDevice and lpDTCon, or DirectDraw, held in lpDD and lpDDCon. DDInit releases an earlier
 * set-up, stores its arguments in g_DDSettings and then runs the initialiser of the chosen
 * back-end, which reads part of its input from there. Both paths fill the shared surfaces such as
 * BackBuffer and choose SurfaceLayout, by which pixels are packed elsewhere. Later calls tell the
 * back-ends apart by whether lpDTCon is set. DDEnd releases surfaces before the device or
 * DirectDraw object they came from.
 */
#include "media/draw/dd_init.h"

#include <cctype>

#include "foundation/error_log.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_scene.h"
#include "media/draw/dd_surface.h"
#include "media/ui/mes_box.h"
#include "platform/window/mouse_cursor.h"

using platform::GfxResult;
using platform::kGfxOk;
using platform::PixelFormat;

namespace {

// Shifts of red, green, blue and alpha, then the largest value of each. In the 565 layout full
// green is 63 << 5 = 0x07E0, and the alpha maximum of 0 marks a format without alpha.
constexpr PixelLayout kLayout8888{16, 8, 0, 24, 255, 255, 255, 255};
constexpr PixelLayout kLayout1555{10, 5, 0, 15, 31, 31, 31, 1};
constexpr PixelLayout kLayout565{11, 5, 0, 16, 31, 63, 31, 0};

const char* FormatName(PixelFormat f) {
    switch (f) {
        case PixelFormat::kX8R8G8B8:
            return "X8R8G8B8";
        case PixelFormat::kR5G6B5:
            return "R5G6B5";
        case PixelFormat::kA1R5G5B5:
            return "A1R5G5B5";
        default:
            return "?";
    }
}

// A failure of a DirectDraw initialiser: its text to the report and the error log.
int32_t InitFail(int32_t code, const char* text) {
    // The text goes through "%s" so that a percent sign in it is never taken as a format.
    ReportPrintfAndLog("%s", text);
    return code;
}

// The full-screen display has no mouse cursor; a window and a dialog over
// the display have one. The display count is brought just across its
// threshold (to -1 or 0) and no further, so a second set-up after a failed
// one cannot push it so low that a dialog's one show leaves it hidden.
void HideCursor() {
    while (platform::CursorShown()) platform::ShowCursor(false);
}

void ShowCursorAgain() {
    while (!platform::CursorShown()) platform::ShowCursor(true);
}

// The pointer is borrowed: the holder keeps ownership, and a surface without a holder gives null.
platform::Surface2D* HolderSurface(SD& sd) {
    return sd.lpDDSH ? sd.lpDDSH->lpSurface.get() : nullptr;
}

}  // namespace

// Logs the name of codes 1 to 12 but returns false only for 1 to 7 and 10 to 12. Code 9, for
// example, is logged as SETCOLORKEY_ERR and still counts as success, as do 0 and unknown codes.
bool DDCheckInitResult(int32_t code) {
    // Indexed by the DDInitError value, so the order here must follow the enum; the empty first
    // name stands for DDINIT_OK.
    static const char* const kNames[] = {
        "",
        "CREATEEX_ERR",
        "SETCOOPLEVEL_ERR",
        "SETDISPLAYMODE_ERR",
        "CREATESURFACE_ERR",
        "GETATTACHEDSURFACE_ERR",
        "CREATEPALETTE_ERR",
        "SETPALETTE_ERR",
        "LOADIMAGE_ERR",
        "SETCOLORKEY_ERR",
        "CLIPPER_ERR",
        "SETHWND_ERR",
        "SETCLIPPER_ERR",
    };
    if (code > 0 && code <= 12) ErrorLog(kNames[code]);
    return !((code >= 1 && code <= 7) || (code >= 10 && code <= 12));
}

// Returns true only when the chosen back-end came up completely. The surface table and image table
// are kept as pointers, so they must outlive the set-up: DDEnd walks the surface table.
bool DDInit(int32_t bUseD3D, intptr_t hWnd, int32_t nWidth, int32_t nHeight, int32_t nBitsPerPixel,
            int32_t bVSync, int32_t bWindowed, int32_t nFlipMode, int32_t nRefreshRate,
            int32_t bUseRefreshRate, SD* lpSurfaces, ImageFileEntry* lpImageFileTable,
            int32_t nSurfaceCount, int32_t) {
    // Whatever an earlier successful set-up made is released first, under
    // either back-end, so nothing of it survives the new one.
    if (g_DDSettings.bInitialized) {
        // Must come before DDEnd, which resets lpDD.
        if (g_DDSettings.bWindowed && lpDD) lpDD->RestoreDisplayMode();
        DDEnd();
    }
    // Overwritten only now, because the release above needed the old surface table, its count and
    // the old window mode.
    DDSettings& s = g_DDSettings;
    // Stored before either initialiser runs: DDInitWindowed takes its size and depth from here,
    // and DDInitD3D its window mode and vertical sync.
    s.bUseDirect3D = bUseD3D;
    s.hWnd = hWnd;
    s.nWidth = nWidth;
    s.nHeight = nHeight;
    s.nBpp = nBitsPerPixel;
    s.bVSync = bVSync;
    s.bWindowed = bWindowed;
    s.nFlipMode = nFlipMode;
    s.nRefreshRate = nRefreshRate;
    s.bUseRefreshRate = bUseRefreshRate;
    s.lpSurfaces = lpSurfaces;
    s.lpImageFileTable = lpImageFileTable;
    s.nSurfaceCount = nSurfaceCount;
    nBpp = nBitsPerPixel;

    if (bUseD3D) {
        if (!DDInitD3D(hWnd, nWidth, nHeight, nBitsPerPixel, nFlipMode)) return false;
    } else {
        lpDDCon = new DDCon();
        const int32_t code =
            bWindowed ? DDInitWindowed(hWnd)
                      : DDInitFullscreen(hWnd, nWidth, nHeight, nBitsPerPixel, nFlipMode);
        if (!DDCheckInitResult(code)) return false;
    }
    // Reached only on success, so a failed attempt does not count as initialised. DDEnd clears the
    // first flag but leaves the second set.
    s.bInitialized = 1;
    s.bOnceInitialized = 1;
    return true;
}

// Builds the Direct3D side in dependency order: driver check, Direct3D object, context, device,
// then the surfaces that need the device. The window mode and vertical sync come from
// g_DDSettings, not from the arguments.
bool DDInitD3D(intptr_t, int32_t nWidth, int32_t nHeight, int32_t nBitsPerPixel, int32_t) {
    // An unreadable version comes back as 99999 and so passes this test; only a driver that
    // reports 1 to 8 is turned away here.
    const int32_t version = GetDdiVersion();
    if (version < 9) {
        ReportPrintfAndLog(
            SjisLiteral("ビデオカードのドライバがDirectX9をサポートしていません！ %d").c_str(),
            version);
        return false;
    }
    lpD3D = platform::Graphics3D::Create();
    if (!lpD3D) {
        ReportPrintfAndLog("%s",
                           SjisLiteral("ビデオカードがDirectX9をサポートしていません！").c_str());
        return false;
    }
    lpDTCon = new DTCon();
    // Opaque white, which leaves colours unchanged when they are multiplied by it.
    lpDTCon->dwBlitColor = 0xFFFFFFFF;
    lpDTCon->nColorOp = 4;
    lpDTCon->nAlphaOp = 4;
    lpDTCon->nSurfaceSerial = 0;

    const bool windowed = g_DDSettings.bWindowed != 0;
    platform::PresentParams pp;
    if (windowed) {
        pp.backBufferWidth = pp.backBufferHeight = 0;
        pp.refreshRate = 0;
    } else {
        pp.backBufferWidth = nWidth;
        pp.backBufferHeight = nHeight;
        pp.refreshRate = 60;
    }
    pp.waitForVSync = g_DDSettings.bVSync != 0;

    lpDTCon->nAdapter = 0;
    lpDTCon->nDeviceType = 0;
    // A failure here is only logged; set-up goes on with whatever Caps holds.
    if (lpD3D->GetDeviceCaps(&lpDTCon->Caps) != kGfxOk) ErrorLog("GetDeviceCaps Err");
    pp.swapEffect = lpDTCon->Caps.alphaFullscreenFlipOrDiscard ? platform::SwapEffect::kDiscard
                                                               : platform::SwapEffect::kCopy;
    // DDRoundTextureSize reads the first two of these limits to adjust texture sizes.
    lpDTCon->bPow2 = lpDTCon->Caps.pow2Textures;
    lpDTCon->bSquareOnly = lpDTCon->Caps.squareOnlyTextures;
    lpDTCon->bDynamicTextures = lpDTCon->Caps.dynamicTextures;

    // Only 32 and 16 bits are accepted. At 16 bits textures are 1555 in both modes, but a
    // full-screen back buffer is 565, so it has a layout of its own: full red is 31 << 10 = 0x7C00
    // in a texture and 31 << 11 = 0xF800 in that back buffer.
    if (nBitsPerPixel == 32) {
        lpDTCon->BackBufferFormat = PixelFormat::kX8R8G8B8;
        lpDTCon->TextureFormat = PixelFormat::kA8R8G8B8;
        SurfaceLayout = kLayout8888;
    } else if (nBitsPerPixel == 16) {
        lpDTCon->BackBufferFormat = windowed ? PixelFormat::kA1R5G5B5 : PixelFormat::kR5G6B5;
        lpDTCon->TextureFormat = PixelFormat::kA1R5G5B5;
        SurfaceLayout = kLayout1555;
        BackBufferLayout = windowed ? kLayout1555 : kLayout565;
    } else {
        return false;
    }

    pp.backBufferFormat = lpDTCon->BackBufferFormat;
    pp.backBufferCount = 1;
    pp.windowed = windowed;
    // Direct3D refuses to lock a back buffer unless this was asked for at creation.
    pp.lockableBackBuffer = true;
    // Hardware vertex processing is tried first and software second; r holds the result of the
    // last attempt, so the test below fails only when both did.
    GfxResult r = lpD3D->CreateDevice(pp, platform::VertexProcessing::kHardware, &lpDevice);
    if (r == kGfxOk) {
        ReportPrintfAndLog("Device HAL-HARD");
    } else {
        r = lpD3D->CreateDevice(pp, platform::VertexProcessing::kSoftware, &lpDevice);
        if (r == kGfxOk) ReportPrintfAndLog("Device HAL-SOFT");
    }
    if (r != kGfxOk) {
        ErrorLog("CreateDevice Err");
        return false;
    }
    ReportPrintfAndLog("%s", FormatName(pp.backBufferFormat));
    lpDTCon->PresentParams = pp;
    lpDTCon->DisplayFormat = pp.backBufferFormat;

    // These come after device creation because DDSetRenderStates does nothing while lpDevice is
    // null.
    DDSetRenderStates();
    DDResetBlitColor();
    DDResetBlitState();
    DDEndCopyState();

    // The back buffer belongs to the device, so it is wrapped here by hand instead of going
    // through DDCreateSurface. Its texture size equals its visible size, with no rounding.
    BackBuffer.AllocDT();
    BackBuffer.nWidth = BackBuffer.nTextureWidth = nWidth;
    BackBuffer.nHeight = BackBuffer.nTextureHeight = nHeight;
    BackBuffer.nMemoryType = 0;
    DT& bt = *BackBuffer.lpDT;
    bt.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    BackBuffer.szSurfaceType = "BackBuffer";
    bt.bRenderTarget = 1;
    bt.bColorKey = 0;
    // Four vertices, one for each corner of a rectangle.
    r = lpDevice->CreateVertexBuffer(4, &bt.lpVertexBuffer);
    if (r != kGfxOk) {
        ReportPrintfAndLog("Back CreateVertexBuffer Err %x", unsigned(r));
        return false;
    }
    bt.lpSurface = lpDevice->GetBackBuffer();
    bt.desc = bt.lpSurface->Desc();
    bt.nSerial = 0;

    // Serial 0 is taken by the back buffer, so the counter moves on to 1.
    lpDTCon->nSurfaceSerial = 1;
    lpDTCon->nFontSerial = 0;

    VirBackBuffer.AllocDT();
    // Starts with drawing going straight to the real back buffer; the virtual one becomes the idle
    // target.
    DDSetVirtualBackBuffer(0);
    lpDTCon->bCopyVirBackBuffer = 0;
    DDCreateSurface(&VirBackBuffer, nWidth, nHeight, 0, 0, 0, 0, 0);
    VirBackBuffer.szSurfaceType = "VirBackBuffer";
    WorkSD.AllocDT();
    DDCreateSurface(&WorkSD, nWidth, nHeight, 0, 0, 0, 0, 0);
    WorkSD.szSurfaceType = "WorkSD";
    // Done last, so the failure returns above leave the cursor as it was.
    if (!g_DDSettings.bWindowed) HideCursor();
    return true;
}

// Sets the default states with alpha blending switched on; without a device it does nothing.
void DDSetRenderStates() {
    if (!lpDevice) return;
    platform::RenderStates states;
    states.alphaBlend = true;
    lpDevice->SetRenderStates(states);
}

// Sets up DirectDraw with exclusive use of the display. The order matters: the cooperative level
// comes before the mode change, and the mode before the primary surface, which takes its format
// from it. Each failure returns its own DDInitError code at once.
int32_t DDInitFullscreen(intptr_t, int32_t nWidth, int32_t nHeight, int32_t nBitsPerPixel,
                         int32_t nFlipMode) {
    for (SD* sd : {&PrimarySD, &BackBuffer, &FadeSD}) {
        sd->nWidth = sd->nTextureWidth = nWidth;
        sd->nHeight = sd->nTextureHeight = nHeight;
    }
    PrimarySD.nMemoryType = 0;
    BackBuffer.nMemoryType = 0;
    FadeSD.nMemoryType = 1;

    if (platform::Graphics2D::Create(nBitsPerPixel, &lpDD) != kGfxOk)
        return InitFail(CREATEEX_ERR, "DirectDrawCreateEx Err");
    if (lpDD->SetCooperativeLevel(true) != kGfxOk)
        return InitFail(SETCOOPLEVEL_ERR, "SetCooperativeLevel Err");
    // Starts as a failure so that the call with rate 0, the display's default, runs both when no
    // rate was requested and when the requested one was refused.
    GfxResult r = platform::kGfxFailed;
    if (g_DDSettings.bUseRefreshRate)
        r = lpDD->SetDisplayMode(nWidth, nHeight, nBitsPerPixel, g_DDSettings.nRefreshRate);
    if (r != kGfxOk) r = lpDD->SetDisplayMode(nWidth, nHeight, nBitsPerPixel, 0);
    if (r != kGfxOk) return InitFail(SETDISPLAYMODE_ERR, "SetDisplayMode Err");

    std::shared_ptr<platform::Surface2D> primary;
    // Flip mode 1 asks for one back buffer and any other value for two. DDInitWindowed passes 0,
    // because it creates a separate back buffer.
    if (lpDD->CreatePrimarySurface(nFlipMode == 1 ? 1 : 2, &primary) != kGfxOk)
        return InitFail(CREATESURFACE_ERR, "Primary CreateSurface Err");
    PrimarySD.AllocDT();
    PrimarySD.lpDDSH->lpSurface = primary;
    BackBuffer.AllocDT();
    // The back buffer is part of the primary's flipping chain, so it is fetched from there rather
    // than created.
    BackBuffer.lpDDSH->lpSurface = primary->GetAttachedBackBuffer();
    if (!BackBuffer.lpDDSH->lpSurface)
        return InitFail(GETATTACHEDSURFACE_ERR, "GetAttachedSurface Err");
    if (!DDCreateSurface(&FadeSD, nWidth, nHeight, 0, 1, 0, 0, 0)) return CREATESURFACE_ERR;

    platform::PaletteEntry2D entries[256];
    // A ramp with equal red and green and no blue: entry 100 is (100, 100, 0). Entry 0 is then
    // changed to pure blue, (0, 0, 255).
    for (int i = 0; i < 256; ++i)
        entries[i] = {uint8_t(i), uint8_t(i), 0, platform::kPaletteReserved};
    entries[0].blue = 255;
    if (lpDD->CreatePalette(entries, &lpDDPalette) != kGfxOk)
        return InitFail(CREATEPALETTE_ERR, "CreatePalette Err");
    // A paletted display needs the palette attached; a deeper one has its channel positions read
    // from the primary surface instead.
    if (nBitsPerPixel <= 8) {
        if (primary->SetPalette(lpDDPalette) != kGfxOk)
            return InitFail(SETPALETTE_ERR, "SetPalette Err");
    } else {
        DDAnalysePixelFormat(&SurfaceLayout);
    }
    HideCursor();
    return DDINIT_OK;
}

// Sets up DirectDraw inside a window, sharing the display. There is no mode change and no flipping
// chain: the back buffer is an ordinary surface, and a clipper bounds what is drawn to the
// primary.
int32_t DDInitWindowed(intptr_t hWnd) {
    // The emulated window's client area has the configured size, and the
    // emulated desktop the configured depth.
    const int32_t w = g_DDSettings.nWidth, h = g_DDSettings.nHeight;
    g_DDSettings.rcClient = platform::Rect{0, 0, w, h};
    for (SD* sd : {&PrimarySD, &BackBuffer, &FadeSD}) {
        sd->nWidth = sd->nTextureWidth = w;
        sd->nHeight = sd->nTextureHeight = h;
    }
    PrimarySD.nMemoryType = 0;
    BackBuffer.nMemoryType = 0;
    FadeSD.nMemoryType = 1;

    if (platform::Graphics2D::Create(g_DDSettings.nBpp, &lpDD) != kGfxOk)
        return InitFail(CREATEEX_ERR, "DirectDrawCreateEx Err");
    // The desktop's own depth, not the requested one, decides below whether a palette is attached
    // or the pixel format analysed.
    const int32_t desktopBits = lpDD->DisplayBitDepth();
    if (lpDD->SetCooperativeLevel(false) != kGfxOk)
        return InitFail(SETCOOPLEVEL_ERR, "SetCooperativeLevel Err");
    std::shared_ptr<platform::Surface2D> primary;
    if (lpDD->CreatePrimarySurface(0, &primary) != kGfxOk)
        return InitFail(CREATESURFACE_ERR, "Primary CreateSurface Err");
    PrimarySD.AllocDT();
    PrimarySD.lpDDSH->lpSurface = primary;
    if (!DDCreateSurface(&BackBuffer, w, h, 0, 0, 0, 0, 0)) return CREATESURFACE_ERR;
    if (!DDCreateSurface(&FadeSD, w, h, 0, 1, 0, 0, 0)) return CREATESURFACE_ERR;

    platform::PaletteEntry2D entries[256];
    // Windows keeps the first and last ten palette entries (0 to 9 and 246 to 255) for its own
    // colours. Those are marked explicit, where the red field carries an index into the hardware
    // palette, not a colour; the 236 between them are the program's.
    for (int i = 0; i < 256; ++i) {
        if (i < 10 || i > 245)
            entries[i] = {uint8_t(i), 0, 0, platform::kPaletteExplicit};
        else
            entries[i] = {uint8_t(i), uint8_t(i), 0, platform::kPaletteReserved};
    }
    if (lpDD->CreatePalette(entries, &lpDDPalette) != kGfxOk)
        return InitFail(CREATEPALETTE_ERR, "CreatePalette Err");
    if (desktopBits <= 8) {
        if (primary->SetPalette(lpDDPalette) != kGfxOk)
            return InitFail(SETPALETTE_ERR, "SetPalette Err");
    } else {
        DDAnalysePixelFormat(&SurfaceLayout);
    }
    // The clipper follows the window, so blits to the primary stay within its visible part and do
    // not paint over other windows.
    if (lpDD->CreateClipper(&lpClipper) != kGfxOk)
        return InitFail(CLIPPER_ERR, "CreateClipper Err");
    if (lpClipper->SetWindow(hWnd) != kGfxOk) return InitFail(SETHWND_ERR, "SetHWnd Err");
    if (primary->SetClipper(lpClipper) != kGfxOk) return InitFail(SETCLIPPER_ERR, "SetClipper Err");
    ShowCursorAgain();
    return DDINIT_OK;
}

// Releases whatever exists under either back-end. Each block tests its own pointers, so a partial
// set-up is released too, and a second call finds nothing to do.
void DDEnd() {
    DDSettings& s = g_DDSettings;
    if (lpDD || lpDDCon) {
        // The caller's surfaces are released along with the shared ones; a null table skips the
        // loop.
        for (int32_t i = 0; s.lpSurfaces && i < s.nSurfaceCount; ++i)
            DDReleaseSurface(&s.lpSurfaces[i]);
        lpClipper.reset();
        lpDDPalette.reset();
        DDReleaseSurface(&BackBuffer);
        DDReleaseSurface(&PrimarySD);
        DDReleaseSurface(&FadeSD);
        // Has to follow every release above: an object still alive at this point has leaked, and
        // the user is told so.
        if (lpDD && lpDD->LiveObjectCount() > 0)
            MesBox(SjisLiteral("解放漏れがあります"), "DirectDraw", platform::MB_ICONERROR);
        lpDD.reset();
        delete lpDDCon;
        lpDDCon = nullptr;
    }
    if (lpDTCon || lpDevice || lpD3D) {
        for (int32_t i = 0; s.lpSurfaces && i < s.nSurfaceCount; ++i)
            DDReleaseSurface(&s.lpSurfaces[i]);
        DDReleaseSurface(&WorkSD);
        DDReleaseSurface(&VirBackBuffer);
        DDReleaseSurface(&BackBuffer);
        // Cleared before the device is dropped, so that no entry outlives it.
        ManagedSurfaces.clear();
        lpDevice.reset();
        lpD3D.reset();
        if (lpDTCon) {
            lpDTCon->FreeMessage();
            delete lpDTCon;
            lpDTCon = nullptr;
        }
    }
    s.bInitialized = 0;
}

void DDEndWindowed() {
    DDEnd();
}

// Adjusts a texture size in place to what the card accepts; without Direct3D the size stays as
// given.
void DDRoundTextureSize(int32_t* width, int32_t* height) {
    if (!lpDTCon || !width || !height) return;
    // Next power of two at or above v: for 300, top stops at 256 and the result is 512, while 256
    // is returned as it is. Zero and negative sizes pass through.
    auto roundUp = [](int32_t v) {
        const uint32_t u = uint32_t(v);
        if (v <= 0 || (u & (u - 1)) == 0) return v;
        uint32_t top = 1;
        while (top <= u / 2) top <<= 1;
        // Doubling 0x40000000 would not fit a signed 32-bit integer, so a larger size is returned
        // unrounded.
        return top >= 0x40000000u ? v : int32_t(top << 1);
    };
    if (lpDTCon->bPow2) {
        *width = roundUp(*width);
        *height = roundUp(*height);
    }
    // Done after the rounding, so the side taken is already a power of two where that is required:
    // 300 by 100 becomes 512 by 128 and then 512 by 512.
    if (lpDTCon->bSquareOnly) {
        if (*width < *height)
            *width = *height;
        else
            *height = *width;
    }
}

// Both sides are checked before returning, so an image too large in both directions gets both
// messages. DirectDraw has no limit here.
bool DDCheckTextureSize(int32_t width, int32_t height) {
    if (!lpDTCon) return true;
    const int32_t maxW = lpDTCon->Caps.maxTextureWidth, maxH = lpDTCon->Caps.maxTextureHeight;
    bool ok = true;
    // Compared unsigned, so a negative width turns into a huge one and is refused: -1 becomes
    // 4294967295.
    if (uint32_t(width) > uint32_t(maxW)) {
        ReportPrintfAndLog(
            SjisLiteral("このビデオカードでは横幅%dを超える画像はサポートされていません！").c_str(),
            maxW);
        ok = false;
    }
    if (uint32_t(height) > uint32_t(maxH)) {
        ReportPrintfAndLog(
            SjisLiteral("このビデオカードでは縦幅%dを超える画像はサポートされていません！").c_str(),
            maxH);
        ok = false;
    }
    return ok;
}

// Works only under DirectDraw and once the primary surface exists; otherwise the layout is left
// alone. The alpha fields are not written.
void DDAnalysePixelFormat(PixelLayout* layout) {
    if (lpDTCon || !layout) return;
    platform::Surface2D* primary = HolderSurface(PrimarySD);
    if (!primary) return;
    const platform::ChannelMasks m = primary->GetPixelFormat();
    // The shift is the position of the mask's lowest set bit and the maximum is the mask moved
    // down by it: 0xF800 gives 11 and 31. An empty mask runs s up to the bit count; at 32 the
    // maximum is set to 0 directly, since shifting a 32-bit value by 32 is undefined.
    auto analyse = [&](uint32_t mask, int32_t* shift, int32_t* max) {
        int s = 0;
        while (s < m.bitCount && !((mask >> s) & 1)) ++s;
        *shift = s;
        *max = s < 32 ? int32_t(mask >> s) : 0;
    };
    analyse(m.red, &layout->nRShift, &layout->nRMax);
    analyse(m.green, &layout->nGShift, &layout->nGMax);
    analyse(m.blue, &layout->nBShift, &layout->nBMax);
}

// Prepares the full-screen display for a dialog, or goes back from one; a window needs neither. On
// false the cursor was not shown, so no call with 0 has to follow.
bool DDSetDialogMode(int32_t on) {
    if (g_DDSettings.bWindowed) return true;
    if (!on) {
        HideCursor();
        return true;
    }
    if (lpDTCon) {
        // An open scene is ended before the dialog appears. DirectDraw instead flips to the
        // surface GDI draws on, without which the dialog could stay hidden behind the flipping
        // chain.
        DDEndScene();
    } else if (lpDD && lpDD->FlipToGDISurface() != kGfxOk) {
        return false;
    }
    // Shown once: the full-screen set-up left the display count at -1.
    platform::ShowCursor(true);
    return true;
}

// Reads the leading digits of the driver's version text: "9.14" gives 9. Missing text, text
// without leading digits and zero all give 99999, so an unknown driver is not rejected.
int32_t GetDdiVersion() {
    const std::optional<std::string> text = platform::DisplayDriverVersionText();
    if (!text) return 99999;
    int64_t v = 0;
    size_t i = 0;
    while (i < text->size() && i < 100 && std::isdigit(static_cast<unsigned char>((*text)[i]))) {
        v = v * 10 + ((*text)[i] - '0');
        // Capped at every step, so a long run of digits cannot overflow v.
        if (v > 99999) v = 99999;
        ++i;
    }
    return (i == 0 || v == 0) ? 99999 : int32_t(v);
}

// Chooses whether drawing aimed at the back buffer lands in the virtual one, and makes the other
// of the two the idle render target. Under DirectDraw it does nothing.
void DDSetVirtualBackBuffer(int32_t on) {
    if (!lpDTCon) return;
    // Switching off copies the virtual back buffer onto the real one first.
    if (lpDTCon->bVirBackBuffer && !on && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface)
        DDCopyVirBackBuffer(&BackBuffer, &VirBackBuffer);
    lpDTCon->bVirBackBuffer = on;
    lpDTCon->lpIdleRenderTarget = on ? &BackBuffer : &VirBackBuffer;
    SD* idle = lpDTCon->lpIdleRenderTarget;
    // Skipped while the idle buffer has no surface; DDInitD3D calls this before it creates the
    // virtual buffer's.
    if (idle->lpDT && idle->lpDT->lpSurface) DDSetRenderTarget(idle);
}

// Swaps the caller's pointer for the virtual back buffer and returns 1, but only when it points at
// BackBuffer itself and the virtual buffer is on. Otherwise the pointer is untouched and the
// result is 0.
int32_t DDRedirectBackBuffer(SD** sd) {
    if (lpDTCon && lpDTCon->bVirBackBuffer && sd && *sd == &BackBuffer) {
        *sd = &VirBackBuffer;
        return 1;
    }
    return 0;
}
