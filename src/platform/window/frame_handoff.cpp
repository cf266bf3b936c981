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
    uint64_t lastShown = 0;
    bool waitForDisplay = false;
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

bool SubmitFrame(const PixelSurface& frame, const PaletteEntry2D* palette) {
    if (!Showable(frame)) return false;
    // Convert the palette and, when the buffer has another shape, allocate
    // outside the lock so the window thread is never held up by it.
    std::array<uint32_t, 256> argb = palette ? PaletteToArgb(palette) : GreyPalette();
    Handoff& h = State();
    PixelSurface copy;
    {
        std::lock_guard lock(h.mutex);
        if (h.pending.pixels.Width() == frame.Width() &&
            h.pending.pixels.Height() == frame.Height() &&
            h.pending.pixels.Format() == frame.Format()) {
            // Reuse the waiting buffer; a moved-from surface keeps its size, so clear it.
            copy = std::move(h.pending.pixels);
            h.pending.pixels = PixelSurface();
        }
    }
    if (copy.Empty()) copy = PixelSurface(frame.Width(), frame.Height(), frame.Format());
    copy.CopyFrom(frame);

    std::unique_lock lock(h.mutex);
    uint64_t serial = h.pending.serial + 1;
    h.pending.pixels = std::move(copy);
    h.pending.palette = argb;
    h.pending.serial = serial;
    // The window thread itself cannot wait for its own presentation.
    if (h.waitForDisplay && !IsWindowThread()) {
        h.shown.wait_for(lock, std::chrono::milliseconds(kSubmitWaitMs),
                         [&] { return h.lastShown >= serial || !h.waitForDisplay; });
    }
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

void ResetFrameHandoff() {
    Handoff& h = State();
    {
        std::lock_guard lock(h.mutex);
        h.pending = SubmittedFrame{};
        h.lastShown = 0;
        h.waitForDisplay = false;
    }
    h.shown.notify_all();
}

}  // namespace platform
