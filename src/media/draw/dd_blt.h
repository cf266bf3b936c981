#pragma once

#include <cstdint>

struct SD;

// Copies a w × h rectangle of src at (sx, sy) to (x, y) of dst; transparent 1
// skips the source's transparent pixels.
void DDBlt(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx, int32_t sy,
           int32_t transparent);
// Stretched copy with point sampling; a negative source size mirrors.
void DDBltStretch(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* src, int32_t sx,
                  int32_t sy, int32_t sw, int32_t sh, int32_t transparent);
// Copies the whole source onto the target as an opaque blit (the virtual back buffer).
void DDCopyVirBackBuffer(SD* dst, SD* src);
