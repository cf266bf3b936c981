/*
 * Draws a rectangular outline as four filled strips, and a window panel as a blit with that
 * outline around it.
 */
#include "media/draw/dd_window.h"

#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_fill.h"
#include "media/draw/draw_recorder.h"

void DDDrawFrame(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t t, int32_t n) {
    DDBeginFillBatch();
    DDFillRect(dst, x, y, w, t, uint32_t(n));
    DDFillRect(dst, x, int32_t(int64_t(y) + h - t), w, t, uint32_t(n));
    DDFillRect(dst, x, y, t, h, uint32_t(n));
    DDFillRect(dst, int32_t(int64_t(x) + w - t), y, t, h, uint32_t(n));
    DDFlushFillBatch();
}

void DDDrawWindow(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* skin, int32_t border,
                  int32_t n) {
    // A window is recorded as one call; returning here keeps the blit and frame from running too.
    if (DrawRecording())
        return RecordDraw({DrawOp::kDrawWindow, dst, skin, x, y, w, h, 0, 0, 0, 0, n, {}});
    DDBlt(dst, x, y, w, h, skin, 0, 0, 0);
    // A 100-wide panel at x 10 with border 2 gets a frame at x 8, 104 wide.
    DDDrawFrame(dst, int32_t(int64_t(x) - border), int32_t(int64_t(y) - border),
                int32_t(int64_t(w) + 2 * int64_t(border)),
                int32_t(int64_t(h) + 2 * int64_t(border)), border, n);
}
