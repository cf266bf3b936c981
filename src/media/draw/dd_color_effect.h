#pragma once

#include <cstdint>

#include "media/draw/dd_palette.h"

struct SD;

// dst := src, then entries first..last rotated by n places: direction 0
// moves entry i to i + n (the last n wrap to the start), direction 1 to
// i − n; any other direction only copies. dst may be src. A range beyond
// 0..255 is cut to it and n is taken modulo the range's length.
void RotatePalette(PaletteEntry* dst, int32_t first, int32_t last, int32_t n, int32_t direction,
                   const PaletteEntry* src);

// Replaces, in the rectangle (cut to the surface), every pixel of colour
// oldColours[i] by newColours[i] (the first match wins). 16 and 32 bits.
bool DDChangeColor(SD* target, int32_t x, int32_t y, int32_t w, int32_t h,
                   const PaletteEntry* newColours, const PaletteEntry* oldColours, int32_t count);

// The SD is BackBuffer and the display is full screen.
bool DDIsFullscreenBackBuffer(const SD* sd);
