#include "platform/window/surface_handover.h"

#include <utility>

#include "platform/window/frame_handoff.h"

namespace platform {

bool SubmitBackBufferWhole(Surface2D& back, Surface2D& primary, const PaletteEntry2D* palette) {
    const PixelSurface& frame = std::as_const(back).Pixels();
    if (&back == &primary || back.Width() != primary.Width() || back.Height() != primary.Height() ||
        back.Format() != primary.Format() || back.IsLost() != kGfxOk ||
        primary.IsLost() != kGfxOk || back.IsLocked() || primary.IsLocked() ||
        !FrameShowable(frame))
        return false;
    // The primary is overwritten whole by this frame; dropping its previous
    // one first lets the hand-over reuse that frame's buffer.
    primary.DropDeferredRestore();
    SharedPixels shown = back.DeferredFrame();
    if (shown.HasStorage()) {
        // Nothing has touched the back buffer since its last hand-over: the
        // window gets that frame again.
        if (!SubmitSharedFrame(shown, palette)) return false;
    } else {
        if (!SubmitFrameBySwap(back.Pixels(), palette, &shown)) return false;
        back.DeferRestoreFrom(shown);
    }
    primary.DeferRestoreFrom(std::move(shown));
    return true;
}

}  // namespace platform
