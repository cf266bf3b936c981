#pragma once

#include "platform/gfx/device_3d.h"
#include "platform/gfx/quad_rasteriser.h"

namespace platform {

// The common blits of the drawing layer (an unscaled, unmirrored quad whose
// stage hands the texel on unchanged: map tiles, keyed sprites, copies
// between render targets) drawn by copying texture rows onto the target.
// Draws the same pixels as the general rasteriser. Returns false, drawing
// nothing, for any quad it does not take; `quad` is axis-aligned and finite.
bool CopyQuadRows(const Vertex3D quad[4], const QuadJob& job);

}  // namespace platform
