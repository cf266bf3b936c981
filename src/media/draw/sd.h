#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"

// Memory types of a texture.
constexpr int32_t DTMEMORYTYPE_VIDEO_RT = 0;    // render-target texture in video memory
constexpr int32_t DTMEMORYTYPE_SYSTEM = 1;      // texture in system memory
constexpr int32_t DTMEMORYTYPE_VIDEO_NORT = 2;  // treated as DTMEMORYTYPE_VIDEO_RT

// Direct3D part of a surface descriptor.
struct DT {
    int32_t nSerial = 0;
    std::shared_ptr<platform::Surface3D> lpSurface;        // level 0, or the device's back buffer
    std::shared_ptr<platform::Surface3D> lpSystemSurface;  // read/write copy of a render target
    std::shared_ptr<platform::VertexBuffer3D> lpVertexBuffer;  // 4 vertices
    std::shared_ptr<void> lpSpare;
    std::shared_ptr<platform::Texture3D> lpTexture;
    platform::SurfaceDesc desc;  // of level 0: its size is the texture size
    int32_t nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    int32_t bColorKey = 0;
    int32_t bRenderTarget = 0;
    std::vector<uint8_t> lpPalIndexMap;  // one byte per pixel (stride = pitch); empty = none
};

// DirectDraw part of a surface descriptor.
struct DDSurfaceHolder {
    std::shared_ptr<platform::Surface2D> lpSurface;
    std::vector<uint8_t> lpPalIndexMap;
};

// Surface descriptor: every image the drawing layer handles.
struct SD {
    std::unique_ptr<DT> lpDT;
    std::unique_ptr<DDSurfaceHolder> lpDDSH;
    std::string
        szSurfaceType;  // "BackBuffer", "VirBackBuffer", "WorkSD", "OffScreen", "OffScreenFromFile"
    int32_t nWidth = 0, nHeight = 0;                // logical size; all clipping uses it
    int32_t nTextureWidth = 0, nTextureHeight = 0;  // allocated size after rounding
    std::string szFileName;                         // "E" for a surface made empty
    int32_t nMemoryType = 0;                        // 0 video, 1 system memory
    int32_t nMirrorWidth = 0, nMirrorHeight = 0;    // mirror cells; 0 = none
    SD* lpAlias = nullptr;                          // the SD whose texture this one draws from
    int32_t bContentsLost = 0;

    // Allocates the back-end part the layer was set up for, when missing.
    void AllocDT();
};
