#include "platform/window/frame_handoff.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/window/frame_convert.h"
#include "platform/window_mailbox.h"

namespace platform {

namespace {

struct Handoff {
    std::mutex mutex;
    std::condition_variable shown;
    SubmittedFrame pending;  // serial 0: nothing submitted yet
    SharedPixels spare;      // a buffer nobody else holds, kept for the next hand-over
    uint64_t lastShown = 0;
    bool waitForDisplay = false;
    int refreshHz = 0;
};

Handoff& State() {
    static Handoff handoff;
    return handoff;
}

std::array<uint32_t, 256> GreyPalette() {
    std::array<uint32_t, 256> grey{};
    for (uint32_t i = 0; i < 256; ++i) grey[i] = 0xFF000000u | i << 16 | i << 8 | i;
    return grey;
}

bool Showable(const PixelSurface& frame) {
    if (frame.Empty() || frame.Width() > kMaxFrameSide || frame.Height() > kMaxFrameSide) {
        return false;
    }
    switch (frame.Format()) {
        case PixelFormat::kA8R8G8B8:
        case PixelFormat::kX8R8G8B8:
        case PixelFormat::kR5G6B5:
        case PixelFormat::kA1R5G5B5:
        case PixelFormat::kP8:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool FrameShowable(const PixelSurface& frame) {
    return Showable(frame);
}

namespace {

bool Fits(SharedPixels& buffer, const PixelSurface& frame) {
    const PixelSurface* pixels = buffer.Exclusive();
    return pixels && pixels->Width() == frame.Width() && pixels->Height() == frame.Height() &&
           pixels->Format() == frame.Format();
}

// A buffer of the frame's shape for the next hand-over: the one the window
// thread gave back, or the one kept aside, when it fits and nobody else holds
// it any more (a new one, allocated outside the lock, otherwise, so the
// window thread is never held up by it).
SharedPixels SpareBuffer(Handoff& h, const PixelSurface& frame) {
    SharedPixels spare;
    {
        std::lock_guard lock(h.mutex);
        if (Fits(h.pending.pixels, frame))
            spare = std::move(h.pending.pixels);
        else if (Fits(h.spare, frame))
            spare = std::move(h.spare);
    }
    if (!spare.HasStorage())
        spare = SharedPixels(PixelSurface(frame.Width(), frame.Height(), frame.Format()));
    return spare;
}

void Deliver(Handoff& h, SharedPixels&& pixels, const std::array<uint32_t, 256>& argb) {
    std::unique_lock lock(h.mutex);
    uint64_t serial = h.pending.serial + 1;
    // A frame replaced before the window took it (or a buffer the window gave
    // back) is kept for a later hand-over when nobody else holds it.
    if (h.pending.pixels.Exclusive()) h.spare = std::move(h.pending.pixels);
    h.pending.pixels = std::move(pixels);
    h.pending.palette = argb;
    h.pending.serial = serial;
    lock.unlock();
    WakeWindowThread();
    lock.lock();
    // The window thread itself cannot wait for its own presentation.
    if (h.waitForDisplay && !IsWindowThread()) {
        h.shown.wait_for(lock, std::chrono::milliseconds(kSubmitWaitMs),
                         [&] { return h.lastShown >= serial || !h.waitForDisplay; });
    }
}

}  // namespace

bool SubmitFrame(const PixelSurface& frame, const PaletteEntry2D* palette) {
    if (!Showable(frame)) return false;
    std::array<uint32_t, 256> argb = palette ? PaletteToArgb(palette) : GreyPalette();
    Handoff& h = State();
    SharedPixels copy = SpareBuffer(h, frame);
    copy.Exclusive()->CopyFrom(frame);
    Deliver(h, std::move(copy), argb);
    return true;
}

bool SubmitFrameBySwap(PixelSurface& frame, const PaletteEntry2D* palette,
                       SharedPixels* submitted) {
    if (!Showable(frame)) return false;
    std::array<uint32_t, 256> argb = palette ? PaletteToArgb(palette) : GreyPalette();
    Handoff& h = State();
    SharedPixels spare = SpareBuffer(h, frame);
    std::swap(*spare.Exclusive(), frame);
    if (submitted) *submitted = spare;
    Deliver(h, std::move(spare), argb);
    return true;
}

bool SubmitSharedFrame(const SharedPixels& frame, const PaletteEntry2D* palette) {
    if (!Showable(frame)) return false;
    Deliver(State(), SharedPixels(frame), palette ? PaletteToArgb(palette) : GreyPalette());
    return true;
}

bool TakeSubmittedFrame(SubmittedFrame& frame) {
    Handoff& h = State();
    std::lock_guard lock(h.mutex);
    if (h.pending.serial <= frame.serial || h.pending.pixels.Empty()) return false;
    std::swap(frame.pixels, h.pending.pixels);
    frame.palette = h.pending.palette;
    frame.serial = h.pending.serial;
    return true;
}

bool HasNewSubmittedFrame(uint64_t shownSerial) {
    Handoff& h = State();
    std::lock_guard lock(h.mutex);
    return h.pending.serial > shownSerial && !h.pending.pixels.Empty();
}

void MarkFrameShown(uint64_t serial) {
    Handoff& h = State();
    {
        std::lock_guard lock(h.mutex);
        if (serial > h.lastShown) h.lastShown = serial;
    }
    h.shown.notify_all();
}

void SetSubmitWaitsForDisplay(bool wait) {
    Handoff& h = State();
    {
        std::lock_guard lock(h.mutex);
        h.waitForDisplay = wait;
    }
    h.shown.notify_all();
}

void SetDisplayRefreshRate(int hz) {
    Handoff& h = State();
    std::lock_guard lock(h.mutex);
    h.refreshHz = hz > 0 ? hz : 0;
}

bool DisplayPacesFrames(uint32_t fps) {
    Handoff& h = State();
    std::lock_guard lock(h.mutex);
    return h.waitForDisplay && fps != 0 && uint32_t(h.refreshHz) == fps;
}

void ResetFrameHandoff() {
    Handoff& h = State();
    {
        std::lock_guard lock(h.mutex);
        h.pending = SubmittedFrame{};
        h.spare.Reset();
        h.lastShown = 0;
        h.waitForDisplay = false;
        h.refreshHz = 0;
    }
    h.shown.notify_all();
}

}  // namespace platform
