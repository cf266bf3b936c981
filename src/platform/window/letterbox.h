#pragma once

#include "platform/gfx/pixel_surface.h"

namespace platform {

// Where a frame of frameWidth × frameHeight is drawn in an output of
// outputWidth × outputHeight: as large as fits with the frame's aspect kept,
// centred, the rest left as black bars. Empty when either size is not positive.
Rect LetterboxRect(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

}  // namespace platform
