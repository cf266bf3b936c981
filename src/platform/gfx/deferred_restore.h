#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/shared_pixels.h"

namespace platform {

// The rows of a surface that still read as a frame held elsewhere (one
// handed over without a copy), row by row: each row is copied back into the
// surface's own buffer before anything reads or partly writes it, or dropped
// unread when something overwrites it whole. Once no row is left the frame
// is let go.
class DeferredRestore {
public:
    // Every row of `into` now reads as `frame` (of its own size and format).
    void Defer(SharedPixels frame);
    void Reset();
    bool Pending() const { return left_ > 0; }
    // No row has been copied back or dropped since Defer.
    bool Untouched() const { return left_ > 0 && left_ == int(rows_.size()); }
    const SharedPixels& Frame() const { return frame_; }

    // Copies the rows of [top, bottom) still to restore into `into`.
    void Restore(PixelSurface& into, int top, int bottom);
    void RestoreAll(PixelSurface& into) { Restore(into, 0, int(rows_.size())); }
    // The rows of [top, bottom) are overwritten whole: nothing to copy there.
    void Drop(int top, int bottom);

private:
    SharedPixels frame_;
    std::vector<uint8_t> rows_;  // 1: the row still reads as frame_
    int left_ = 0;
};

}  // namespace platform
