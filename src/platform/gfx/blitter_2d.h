#pragma once

#include <cstdint>
#include <optional>

#include "platform/gfx/pixel_surface.h"

namespace platform {

// The 2-D device's pixel loops, one per pixel size, without per-pixel calls.
// Rectangles are exact: callers cut them first (Surface2D does).

// Copies src's rectangle to dst at (x, y); same format; optional colour key.
void BlitCopy(PixelSurface& dst, int x, int y, const PixelSurface& src, const Rect& srcRect,
              std::optional<uint32_t> colorKey);

// Nearest-pixel stretch: destination column j of `full` (the uncut target
// rectangle) reads source column srcRect.left + j × srcWidth ÷ fullWidth, and
// likewise for rows; only the part `cut` (inside dst) is written.
void BlitStretch(PixelSurface& dst, const Rect& full, const Rect& cut, const PixelSurface& src,
                 const Rect& srcRect, std::optional<uint32_t> colorKey);

}  // namespace platform
