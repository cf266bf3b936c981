#include "app/frame_presenter.h"

#include "app/frame_globals.h"
#include "data/ini_config.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_flip.h"
#include "platform/window/frame_handoff.h"
#include "platform/window/surface_handover.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/frame_services.h"

namespace {

bool DirectDrawUp() {
    return !lpDTCon && lpDDCon && lpDD;
}

int TestMode() {
    return IniConfig[kIniTestMode];
}

bool AppActive() {
    return bAppActive != 0;
}

bool FrameTimer() {
    return bFrameTimer != 0;
}

platform::Surface2D* SurfaceOf(SD& sd) {
    return sd.lpDDSH ? sd.lpDDSH->lpSurface.get() : nullptr;
}

// The display palette at 8 bits (the primary's own, else the device's); null otherwise.
const platform::PaletteEntry2D* DisplayPalette(const platform::Surface2D& primary) {
    if (primary.Format() != platform::PixelFormat::kP8) return nullptr;
    std::shared_ptr<platform::Palette2D> palette = primary.GetPalette();
    if (!palette) palette = lpDDPalette;
    return palette ? palette->Entries().data() : nullptr;
}

// Whether a blit to `target` of a surface of the primary's own size covers it all.
bool CoversWhole(const platform::Surface2D& primary, const platform::Surface2D& back,
                 const platform::Rect& target) {
    return target.left == 0 && target.top == 0 && target.right == primary.Width() &&
           target.bottom == primary.Height() && back.Width() == primary.Width() &&
           back.Height() == primary.Height();
}

void PresentDirectDraw(int nFrameRate) {
    platform::Surface2D* primary = SurfaceOf(PrimarySD);
    platform::Surface2D* back = SurfaceOf(BackBuffer);
    if (!primary || !back) return;
    const platform::PaletteEntry2D* palette = DisplayPalette(*primary);
    // The software display has no vertical blank to wait for; the window's
    // presentation paces to the display when it runs with vertical sync.
    if (g_DDSettings.bWindowed) {
        const platform::Rect target = rcClientScreen;
        // A back buffer that covers the primary whole goes to the window as
        // it is, without the copy into the primary.
        if (CoversWhole(*primary, *back, target) &&
            platform::SubmitBackBufferWhole(*back, *primary, palette))
            return;
        if (primary->Blt(&target, *back, nullptr, false) != platform::kGfxOk) return;
    } else if (!bBltPresent && nFrameRate <= 60) {
        if (primary->Flip() != platform::kGfxOk) return;
    } else {
        DDBlt(&PrimarySD, 0, 0, 640, 480, &BackBuffer, 0, 0, 0);
    }
    platform::SubmitFrame(primary->Pixels(), palette);
}

}  // namespace

void PresentGameFrame(int nFrameRate) {
    if (lpDTCon) {
        if (!DDFlip(nFrameRate, 0, nullptr)) {
            // Lost device: the window thread tries the restore while we wait.
            platform::SendWindowMessage({WM_RESTOREDEVICE, 0, 0});
        }
        return;
    }
    if (DirectDrawUp()) PresentDirectDraw(nFrameRate);
}

void InstallFrameServices() {
    FrameServices services = DefaultFrameServices();
    services.TestMode = &TestMode;
    services.PresentFrame = &PresentGameFrame;
    services.AppActive = &AppActive;
    services.FrameTimer = &FrameTimer;
    g_FrameServices = services;
}
