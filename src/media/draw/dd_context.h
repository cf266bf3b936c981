#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/checked_vector.h"
#include "media/draw/sd.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"

struct ImageFileEntry;

struct RgbTriple {
    uint8_t rgbtBlue = 0, rgbtGreen = 0, rgbtRed = 0;
};

// Channel shifts and maxima (mask after shifting) of a pixel format.
struct PixelLayout {
    int32_t nRShift = 0, nGShift = 0, nBShift = 0, nAShift = 0;
    int32_t nRMax = 0, nGMax = 0, nBMax = 0, nAMax = 0;
};

// The Direct3D context, pointed to by lpDTCon while that back-end is up.
struct DTCon {
    platform::PixelFormat BackBufferFormat = platform::PixelFormat::kUnknown;
    platform::PixelFormat TextureFormat = platform::PixelFormat::kUnknown;
    platform::PresentParams PresentParams;
    int32_t nAdapter = 0;
    int32_t nDeviceType = 0;  // 0: hardware
    platform::PixelFormat DisplayFormat = platform::PixelFormat::kUnknown;
    platform::Caps3D Caps;
    int32_t bPow2 = 0;
    int32_t bSquareOnly = 0;
    int32_t bDynamicTextures = 0;
    int32_t bVirBackBuffer = 0;
    SD* lpIdleRenderTarget = nullptr;
    int32_t bCopyVirBackBuffer = 0;
    RgbTriple rgbTransmit;
    RgbTriple rgbPaletteColor0;     // colour 0 of the palette image (16 bits only)
    uint32_t dwTransmit = 0;        // a transparent pixel in 32-bit textures and targets
    uint32_t dwTransmitOpaque = 0;  // 0xFF000000 | the transparent colour
    uint16_t wTransmit_16 = 0;      // a transparent pixel in 16-bit textures
    uint16_t wTransmitOpaque_16 = 0;
    int32_t bInScene = 0;
    uint32_t dwBlitColor = 0;
    int32_t nColorOp = 0;
    int32_t nAlphaOp = 0;
    int32_t nSurfaceSerial = 0;
    int32_t nFontSerial = 0;
    std::string szTextureFailure;  // shown when a texture cannot be created

    void FreeMessage() { szTextureFailure.clear(); }
};

// The DirectDraw context, pointed to by lpDDCon while that back-end is up.
struct DDCon {
    RgbTriple rgbTransmit;        // filled at 32 bits
    RgbTriple rgbBitmapTransmit;  // transparent colour of 24- and 32-bit bitmaps (16 bits)
    int32_t nFontSerial = 0;
};

// Settings kept from DDInit.
struct DDSettings {
    int32_t bUseDirect3D = 0;  // the first argument of DDInit
    intptr_t hWnd = 0;
    int32_t nWidth = 0, nHeight = 0, nBpp = 0;
    int32_t bVSync = 0, bWindowed = 0, nFlipMode = 0, nRefreshRate = 0, bUseRefreshRate = 0;
    SD* lpSurfaces = nullptr;
    ImageFileEntry* lpImageFileTable = nullptr;
    int32_t nSurfaceCount = 0;
    int32_t bInitialized = 0;
    int32_t bOnceInitialized = 0;
    platform::Rect rcClient;  // windowed presentation target
};

extern DTCon* lpDTCon;
extern DDCon* lpDDCon;
extern int32_t nBpp;
extern uint32_t dwTransmit;
extern PixelLayout SurfaceLayout;
extern PixelLayout BackBufferLayout;
extern SD PrimarySD, BackBuffer, FadeSD, VirBackBuffer, WorkSD;
extern CheckedVector<SD*> ManagedSurfaces;
extern DDSettings g_DDSettings;

extern std::unique_ptr<platform::Graphics3D> lpD3D;
extern std::unique_ptr<platform::Device3D> lpDevice;
extern std::unique_ptr<platform::Graphics2D> lpDD;
extern std::shared_ptr<platform::Palette2D> lpDDPalette;
extern std::shared_ptr<platform::Clipper2D> lpClipper;
