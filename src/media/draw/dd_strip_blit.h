#pragma once

#include <cstdint>

struct SD;

// The source rectangle drawn in strips of `strip` pixels, each displaced by
// (int)(amplitude × sin(f × (phase + k × strip × 360 / size)°)) for strip
// k = 1, 2, …: columns moved vertically (vertical ≠ 0) or rows moved
// horizontally. Nothing for strip ≤ 0 or an empty rectangle.
void DDBltWave(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t f, double amplitude,
               int32_t phase, int32_t strip, SD* src, int32_t sx, int32_t sy, int32_t transparent,
               int32_t vertical);

// The source rectangle in whole strips of `strip` pixels, even strips moved
// by +offset and odd ones by −offset (columns vertically, rows
// horizontally); pixels past the last whole strip are not drawn. Strip 0 is
// a plain copy.
void DDBltInterlaced(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t strip,
                     int32_t offset, SD* src, int32_t sx, int32_t sy, int32_t transparent,
                     int32_t vertical);
