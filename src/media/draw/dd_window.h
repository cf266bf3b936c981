#pragma once

#include <cstdint>

struct SD;

// A rectangular outline of the given thickness in a palette number, drawn
// inside (x, y, w, h) in one fill batch.
void DDDrawFrame(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                 int32_t palNum);
// A window panel: the skin's top-left w × h block copied opaquely to (x, y),
// then an outline `border` pixels thick around it, outside the panel.
void DDDrawWindow(SD* dst, int32_t x, int32_t y, int32_t w, int32_t h, SD* skin, int32_t border,
                  int32_t palNum);
