#pragma once

#include <cstdint>

struct SD;

// Fills a rectangle with a palette number's colour (alpha-blended under
// Direct3D, so number 0 draws nothing except on colour-keyed targets).
void DDFillRect(SD* sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t palNum);
// The whole surface.
void DDClear(SD* sd, uint32_t palNum);
// ARGB under Direct3D, the raw fill value under DirectDraw.
void DDFillRectColor(SD* sd, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color);
