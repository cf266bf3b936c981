#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/device_2d.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/shared_pixels.h"

namespace platform {

// The hand-over of finished frames from the thread that draws (game or event
// thread) to the window thread that shows them. Only the newest frame waits:
// a frame submitted before the window thread took the previous one replaces it.

// Largest frame side accepted; anything bigger is refused as a bad frame.
constexpr int kMaxFrameSide = 4096;

// Any thread: copies the frame (32-bit X8R8G8B8/A8R8G8B8, 16-bit R5G6B5 or
// A1R5G5B5 shown as X1R5G5B5, or 8-bit indices with `palette`, 256 entries;
// without one an 8-bit frame shows grey levels). While the window shows with
// vertical sync it then waits until the window thread has shown that frame
// (at most kSubmitWaitMs, and never once the window is gone), so the drawing
// thread runs at the display's pace. False for an empty, oversized or
// unknown-format frame, which is dropped.
bool SubmitFrame(const PixelSurface& frame, const PaletteEntry2D* palette = nullptr);
constexpr uint32_t kSubmitWaitMs = 250;
// Whether SubmitFrame accepts the frame (size and format).
bool FrameShowable(const PixelSurface& frame);
// The same without a copy: the frame's own buffer is handed over, and `frame`
// gets back a buffer of the same size and format whose contents are left
// over from an earlier frame. For a drawing surface that is written whole
// before its next hand-over, or that keeps `submitted`, the frame's storage
// shared with the window thread (read-only), to restore itself from.
bool SubmitFrameBySwap(PixelSurface& frame, const PaletteEntry2D* palette = nullptr,
                       SharedPixels* submitted = nullptr);

// The same for a frame already shared with the window thread (one handed
// over before, not written since): it goes again as it is.
bool SubmitSharedFrame(const SharedPixels& frame, const PaletteEntry2D* palette = nullptr);

// A frame as the window thread takes it.
struct SubmittedFrame {
    SharedPixels pixels;
    std::array<uint32_t, 256> palette{};  // 0xFFRRGGBB, for 8-bit frames
    uint64_t serial = 0;                  // 1 for the first frame submitted, then counting
};

// Window thread: swaps the newest frame into `frame` when it is newer than
// the one `frame` holds; false when nothing new waits.
bool TakeSubmittedFrame(SubmittedFrame& frame);
bool HasNewSubmittedFrame(uint64_t shownSerial);
// Window thread: the frame with this serial is on the display; wakes its submitter.
void MarkFrameShown(uint64_t serial);
// Whether SubmitFrame waits for the display (set by the window; off releases every waiter).
void SetSubmitWaitsForDisplay(bool wait);
// The refresh rate of the display the window shows on, 0 when unknown or
// when there is no display (set by the window).
void SetDisplayRefreshRate(int hz);
// Any thread: whether waiting for the display alone releases frames at `fps`
// a second: SubmitFrame waits for it and the display refreshes exactly that
// often. Otherwise the frame timer has to pace.
bool DisplayPacesFrames(uint32_t fps);

// Tests: drops the waiting frame and restarts the serials.
void ResetFrameHandoff();

}  // namespace platform
