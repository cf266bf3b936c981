/*
 * Switches the drawing layer on and off for 640 × 480 tests on either of two devices, and reads or
 * writes surface pixels as raw numbers. The layer is global state: EndDraw puts the device
 * settings, the image file table and g_DDSettings back after DDEnd, and both set-up functions go
 * through it. The pixel helpers hold a lock for the whole call.
 */
#include "draw_setup.h"

#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd_lock.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"

namespace testing_support {

bool InitDrawD3D(int bpp, bool windowed, bool vsync) {
    EndDraw();
    return DDInit(1, 0, 640, 480, bpp, vsync, windowed, 1, 60, vsync, ImageBank, ImageFileTable,
                  kImageFileCount, 0);
}

bool InitDrawDD(int bpp, bool windowed) {
    EndDraw();
    // Has to come after EndDraw, whose reset would wipe the depth again.
    if (windowed) platform::GetDevice2DSettings().desktopBitDepth = bpp;
    return DDInit(0, 0, 640, 480, bpp, 0, windowed, 1, 60, 0, ImageBank, ImageFileTable,
                  kImageFileCount, 0);
}

void EndDraw() {
    DDEnd();
    platform::ResetDevice3DSettings();
    platform::ResetDevice2DSettings();
    InitImageFileTable();
    dwTransmit = 0;
    g_DDSettings = DDSettings{};
}

uint32_t PixelOf(SD* sd, int x, int y) {
    SdLock lock(sd);
    if (!lock.m_lpBits) return 0xDEADBEEF;
    // The pitch counts pixels, not bytes, since it indexes a typed pointer: at pitch 640, pixel
    // (3, 2) is element 1283.
    const size_t at = size_t(x) + size_t(y) * size_t(lock.m_nPitch);
    switch (lock.m_nBytes) {
        case 4:
            return lock.Pixels<uint32_t>()[at];
        case 2:
            return lock.Pixels<uint16_t>()[at];
        default:
            return lock.Pixels<uint8_t>()[at];
    }
}

void PaintSurface(SD* sd, const std::function<uint32_t(int x, int y)>& value) {
    SdLock lock(sd);
    if (!lock.m_lpBits) return;
    for (int y = 0; y < lock.m_lpSD->nHeight; ++y)
        for (int x = 0; x < lock.m_lpSD->nWidth; ++x) {
            const size_t at = size_t(x) + size_t(y) * size_t(lock.m_nPitch);
            if (lock.m_nBytes == 4)
                lock.Pixels<uint32_t>()[at] = value(x, y);
            else if (lock.m_nBytes == 2)
                lock.Pixels<uint16_t>()[at] = uint16_t(value(x, y));
            else
                lock.Pixels<uint8_t>()[at] = uint8_t(value(x, y));
        }
}

}  // namespace testing_support
