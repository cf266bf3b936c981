#include "media/draw/dd_flip.h"

#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_scene.h"
#include "media/draw/fps.h"
#include "platform/clock.h"
#include "platform/frame_sink.h"

bool DDFlip(int32_t fps, int32_t showDebug, SD* font) {
    if (!lpDTCon || !lpDevice) return true;
    if (lpDTCon->bVirBackBuffer) DDCopyVirBackBuffer(&BackBuffer, &VirBackBuffer);
    if (!g_DDSettings.bVSync)
        while (!FpsWait(uint32_t(fps), showDebug, font)) platform::Sleep(1);
    DDEndScene();
    const platform::GfxResult r = lpDevice->Present();
    if (r == platform::kGfxDeviceLost) {
        if (!g_DDSettings.bWindowed) platform::SetFrameSinkMinimised(true);
        return false;
    }
    if (r == platform::kGfxOk) {
        const platform::PixelSurface& frame = lpDevice->FrontBuffer();
        platform::FrameView view;
        view.bits = frame.Bits();
        view.width = frame.Width();
        view.height = frame.Height();
        view.pitch = frame.Pitch();
        view.format = frame.Format();
        platform::SubmitFrame(view);
    }
    return true;
}
