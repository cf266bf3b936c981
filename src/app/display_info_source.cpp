#include "app/display_info_source.h"

#include <algorithm>
#include <cstdint>

#include "media/draw/dd_context.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"

namespace {

// Usage rows of the format table.
enum FormatUsage { kUsageDynamic = 4, kUsageRenderTarget = 8 };

// The software device: no diagnostic provider exists, so its own facts stand
// in for the provider's properties; it has no hardware acceleration and no AGP.
DirectXInfo CollectDirectXInfo() {
    DirectXInfo info;
    if (!lpDevice || !lpDTCon) return info;
    info.bAvailable = true;
    info.nTextureMemBytes =
        static_cast<uint32_t>(std::clamp<int64_t>(lpDevice->VideoMemoryLeft(), 0, UINT32_MAX));

    const platform::Caps3D& caps = lpDTCon->Caps;
    DisplayDeviceInfo device;
    device.szChipType = "Quillfen software 3-D device";
    device.szDisplayMemoryEnglish =
        std::to_string(platform::GetDevice3DSettings().videoMemoryBytes >> 20) + " MB";
    device.szDDIVersionEnglish = platform::DisplayDriverVersionText().value_or("");
    device.szDriver = "quillfen";
    device.nMaxTextureWidth = caps.maxTextureWidth;
    device.nMaxTextureHeight = caps.maxTextureHeight;
    device.nMaxTextureBlendStages = 1;  // one texture stage
    device.nMaxSimultaneousTextures = 1;
    for (uint32_t value :
         {uint32_t(caps.pow2Textures), uint32_t(caps.squareOnlyTextures),
          uint32_t(caps.dynamicTextures), uint32_t(caps.alphaFullscreenFlipOrDiscard),
          uint32_t(caps.maxTextureWidth), uint32_t(caps.maxTextureHeight)}) {
        device.CapsFields.push_back({false, value, 0});
    }
    device.bAlphaFullscreenFlipOrDiscard = caps.alphaFullscreenFlipOrDiscard;
    device.bPow2 = caps.pow2Textures;
    device.bSquareOnly = caps.squareOnlyTextures;
    device.bDynamicTextures = caps.dynamicTextures;
    for (auto& usage : device.Formats) {
        usage[0] = usage[1] = FormatCheck::kNotAvailable;
    }
    // Surfaces and textures of the display format can be drawn into; textures can be dynamic.
    device.Formats[kUsageRenderTarget][0] = FormatCheck::kSupported;
    device.Formats[kUsageRenderTarget][1] = FormatCheck::kSupported;
    if (caps.dynamicTextures) device.Formats[kUsageDynamic][1] = FormatCheck::kSupported;
    device.bDDAccelerationEnabled = false;
    device.b3DAccelerationEnabled = false;
    info.Devices.push_back(device);
    return info;
}

}  // namespace

DisplayInfo CollectDisplayInfo() {
    DisplayInfo info;
    info.bWindowed = g_DDSettings.bWindowed != 0;
    info.nBpp = nBpp;
    info.bDirect3D = lpDTCon != nullptr;
    if (info.bDirect3D) {
        info.DirectX = CollectDirectXInfo();
    } else {
        // The 2-D device has a fixed video memory and presents at the rate it was asked for.
        const int64_t vram = std::max<int64_t>(platform::GetDevice2DSettings().videoMemoryBytes, 0);
        info.nVramTotal = static_cast<uint64_t>(vram);
        info.nVramFree = static_cast<uint64_t>(vram);
        info.nRefreshRate = g_DDSettings.nRefreshRate > 0 ? g_DDSettings.nRefreshRate : 60;
    }
    return info;
}
