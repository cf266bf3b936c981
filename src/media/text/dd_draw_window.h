#pragma once

#include <cstdint>

struct SD;

// The window panel of the colour-effects layer: the skin's top-left w × h
// block at (x, y) and an outline of `border` pixels around it in palette
// number `outlinePalNum`. Declared here until that layer's header provides it.
void DDDrawWindow(SD* target, int32_t x, int32_t y, int32_t w, int32_t h, SD* skin, int32_t border,
                  int32_t outlinePalNum);
