#include "platform/window/surface_handover.h"

#include "platform/window/frame_handoff.h"

namespace platform {

bool SubmitBackBufferWhole(Surface2D& back, Surface2D& primary, const PaletteEntry2D* palette) {
    if (&back == &primary || back.Width() != primary.Width() || back.Height() != primary.Height() ||
        back.Format() != primary.Format() || back.IsLost() != kGfxOk ||
        primary.IsLost() != kGfxOk || back.IsLocked() || primary.IsLocked())
        return false;
    SharedPixels shown = back.UntouchedDeferredFrame();
    if (!FrameShowable(shown.HasStorage() ? shown.Surface() : back.Pixels())) return false;
    // The primary is overwritten whole by this frame; dropping its previous
    // one first lets the hand-over reuse that frame's buffer.
    primary.DropDeferredRestore();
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
