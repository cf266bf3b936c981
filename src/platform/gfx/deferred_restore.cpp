/*
 * While a frame is held, left_ is the number of row flags still set. Restore clears flags by
 * copying rows and Drop clears them without a copy. A zero in left_ makes both return early, so
 * Reset may leave stale flags behind.
 */
#include "platform/gfx/deferred_restore.h"

#include <algorithm>
#include <cstring>

namespace platform {

void DeferredRestore::Defer(SharedPixels frame) {
    frame_ = std::move(frame);
    rows_.assign(size_t(std::max(frame_.Height(), 0)), 1);
    left_ = int(rows_.size());
    if (left_ == 0) frame_.Reset();
}

void DeferredRestore::Reset() {
    frame_.Reset();
    left_ = 0;
}

void DeferredRestore::Restore(PixelSurface& into, int top, int bottom) {
    if (left_ == 0) return;
    top = std::max(top, 0);
    bottom = std::min(bottom, int(rows_.size()));
    const PixelSurface& from = frame_;
    const size_t pitch = size_t(from.Pitch());
    // Runs of pending rows go in one copy each.
    for (int y = top; y < bottom;) {
        if (!rows_[size_t(y)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < bottom && rows_[size_t(end)]) rows_[size_t(end++)] = 0;
        // A run is copied in whole pitches, so both buffers must have the same pitch: with rows 2
        // to 4 pending, y = 2 and end = 5 copy three pitches.
        std::memcpy(into.Row(y), from.Row(y), pitch * size_t(end - y));
        left_ -= end - y;
        y = end;
    }
    if (left_ == 0) frame_.Reset();
}

void DeferredRestore::Drop(int top, int bottom) {
    if (left_ == 0) return;
    top = std::max(top, 0);
    bottom = std::min(bottom, int(rows_.size()));
    for (int y = top; y < bottom; ++y) {
        left_ -= rows_[size_t(y)];
        rows_[size_t(y)] = 0;
    }
    if (left_ == 0) frame_.Reset();
}

}  // namespace platform
