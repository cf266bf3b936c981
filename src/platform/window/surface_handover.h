#pragma once

#include "platform/gfx/device_2d.h"

namespace platform {

// Shows a finished back buffer that covers the whole primary (same size and
// format) without copying it: the back buffer's own pixels go to the window,
// and both surfaces read as that frame until they are next overwritten whole
// (see Surface2D::DeferRestoreFrom); a back buffer still reading as the
// frame it last handed over hands that frame over again. 8-bit frames show
// through `palette`.
// False, with both surfaces untouched, where this does not apply (different
// shapes, a lost or locked surface, a frame the window refuses).
bool SubmitBackBufferWhole(Surface2D& back, Surface2D& primary, const PaletteEntry2D* palette);

}  // namespace platform
