/*
 * Draws a source rectangle as displaced strips, each one an ordinary DDBlt, collected between
 * DDBeginSpriteBatch and DDFlushSpriteBatch.
 */
#include "media/draw/dd_strip_blit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"

void DDBltWave(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t f, double amplitude,
               int32_t phase, int32_t strip, SD* src, int32_t sx, int32_t sy, int32_t transparent,
               int32_t vertical) {
    // The displacement divides by the strips' length: an empty area draws nothing.
    if (strip <= 0 || w <= 0 || h <= 0) return;
    const int32_t length = vertical ? w : h;
    DDBeginSpriteBatch(0);
    for (int32_t start = 0, k = 1; start < length; start += strip, ++k) {
        // The last strip is cut to what remains of the area.
        const int32_t size = std::min(strip, length - start);
        // With f = 1, phase 0, length 480 and strips of 8, strip 1 is at 8 × 360 / 480 = 6° and
        // strip 15 at 90°. For amplitude 10 that moves them by 1 and 10 pixels, as the cast drops
        // the fraction. The 64-bit products keep large phases from overflowing.
        const int64_t degrees = int64_t(f) * (int64_t(phase) + int64_t(k) * strip * 360 / length);
        const int32_t d = int32_t(amplitude * std::sin(double(degrees) * std::numbers::pi / 180.0));
        if (vertical)
            DDBlt(dst, x + start, y + d, size, h, src, sx + start, sy, transparent);
        else
            DDBlt(dst, x + d, y + start, w, size, src, sx, sy + start, transparent);
    }
    DDFlushSpriteBatch();
}

void DDBltInterlaced(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t strip,
                     int32_t offset, SD* src, int32_t sx, int32_t sy, int32_t transparent,
                     int32_t vertical) {
    if (strip == 0) {
        DDBlt(dst, x, y, w, h, src, sx, sy, transparent);
        return;
    }
    // A length of 100 with strips of 8 gives 12 strips, which cover 96 pixels. A negative strip
    // makes the count zero or negative, and nothing is drawn.
    const int32_t count = (vertical ? w : h) / strip;
    DDBeginSpriteBatch(0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t start = i * strip;
        const int32_t d = (i % 2 == 0) ? offset : -offset;
        if (vertical)
            DDBlt(dst, x + start, y + d, strip, h, src, sx + start, sy, transparent);
        else
            DDBlt(dst, x + d, y + start, w, strip, src, sx, sy + start, transparent);
    }
    DDFlushSpriteBatch();
}
