/*
 * Declares set-up and release of the display for both back-ends, with the helpers that depend on
 * which one is active. DDInit is the entry point: it calls the back-end initialisers itself, and
 * DDEnd undoes them.
 */
#pragma once

#include <cstdint>

#include "media/draw/dd_context.h"

// Error codes of the DirectDraw set-up and of surface loading.
enum DDInitError : int32_t {
    // These values index the name table in DDCheckInitResult, so a new code needs a name there
    // too.
    DDINIT_OK = 0,
    CREATEEX_ERR = 1,
    SETCOOPLEVEL_ERR = 2,
    SETDISPLAYMODE_ERR = 3,
    CREATESURFACE_ERR = 4,
    GETATTACHEDSURFACE_ERR = 5,
    CREATEPALETTE_ERR = 6,
    SETPALETTE_ERR = 7,
    // This code and the next are logged by DDCheckInitResult but not treated as failures.
    LOADIMAGE_ERR = 8,
    SETCOLORKEY_ERR = 9,
    CLIPPER_ERR = 10,
    SETHWND_ERR = 11,
    SETCLIPPER_ERR = 12,
};

bool DDInit(int32_t bUseD3D, intptr_t hWnd, int32_t nWidth, int32_t nHeight, int32_t nBitsPerPixel,
            int32_t bVSync, int32_t bWindowed, int32_t nFlipMode, int32_t nRefreshRate,
            int32_t bUseRefreshRate, SD* lpSurfaces, ImageFileEntry* lpImageFileTable,
            int32_t nSurfaceCount, int32_t nUnused);
bool DDInitD3D(intptr_t hWnd, int32_t nWidth, int32_t nHeight, int32_t nBitsPerPixel,
               int32_t nFlipMode);
int32_t DDInitFullscreen(intptr_t hWnd, int32_t nWidth, int32_t nHeight, int32_t nBitsPerPixel,
                         int32_t nFlipMode);
int32_t DDInitWindowed(intptr_t hWnd);
void DDEnd();
void DDEndWindowed();
bool DDCheckInitResult(int32_t code);

void DDSetRenderStates();
void DDRoundTextureSize(int32_t* width, int32_t* height);
bool DDCheckTextureSize(int32_t width, int32_t height);
void DDAnalysePixelFormat(PixelLayout* layout);
bool DDSetDialogMode(int32_t on);
int32_t GetDdiVersion();

void DDSetVirtualBackBuffer(int32_t on);
int32_t DDRedirectBackBuffer(SD** sd);
