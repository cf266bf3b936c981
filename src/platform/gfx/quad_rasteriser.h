#pragma once

#include <cstdint>

#include "platform/gfx/device_3d.h"

namespace platform {

// One quad's inputs for the software rasteriser.
struct QuadJob {
    PixelSurface* target = nullptr;
    const PixelSurface* texture = nullptr;  // null: texture arguments read opaque black
    TextureStage stage;
    uint32_t textureFactor = 0xFFFFFFFF;
    bool alphaBlend = false;
    // Plain unscaled blits copy texture rows (see CopyQuadRows); false keeps
    // every quad on the general rasteriser, which draws the same pixels.
    bool rowCopy = true;
};

// Draws a quad given as a triangle strip (top-left, bottom-left, top-right,
// bottom-right) with pixel centres at integer coordinates: a vertex at
// x − 0.5 covers pixel x. Axis-aligned quads (what the drawing layer draws)
// take a per-row/per-column lookup path; any other shape is drawn as two
// triangles. Point sampling with wrapped addresses; clipped to the target.
void RasteriseQuad(const Vertex3D quad[4], const QuadJob& job);

}  // namespace platform
