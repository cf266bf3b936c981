#include "media/draw/dd_flip.h"

#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_scene.h"
#include "media/draw/fps.h"
#include "platform/clock.h"
#include "platform/window/frame_handoff.h"

bool DDFlip(int32_t fps, int32_t showDebug, SD* font) {
    if (!lpDTCon || !lpDevice) return true;
    if (lpDTCon->bVirBackBuffer) DDCopyVirBackBuffer(&BackBuffer, &VirBackBuffer);
    // With vertical sync the display paces only when it refreshes at the frame
    // rate; on any other display, and with none, the timer paces.
    if (!g_DDSettings.bVSync || !platform::DisplayPacesFrames(uint32_t(fps)))
        FpsSleepInWait(uint32_t(fps), showDebug, font);
    DDEndScene();
    const platform::GfxResult r = lpDevice->Present();
    if (r == platform::kGfxDeviceLost) {
        if (!g_DDSettings.bWindowed) DDShowMinimised(true);
        return false;
    }
    // Present writes the front buffer whole each time, so its buffer can be
    // handed to the window instead of a copy.
    if (r == platform::kGfxOk) platform::SubmitFrameBySwap(lpDevice->FrontBuffer());
    return true;
}

namespace {
std::function<void(bool)> g_minimise;
}

void DDSetMinimiseHandler(std::function<void(bool minimised)> handler) {
    g_minimise = std::move(handler);
}

void DDShowMinimised(bool minimised) {
    if (g_minimise) g_minimise(minimised);
}
