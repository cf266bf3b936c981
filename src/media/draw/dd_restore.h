#pragma once

#include <cstdint>
#include <functional>

// Direct3D device reset on the window thread: frees what the reset loses,
// resets the device and rebuilds every managed surface (files reloaded,
// empty surfaces recreated and flagged as having lost their contents).
// 1 when restored or nothing to do, 0 when the device cannot be reset yet.
int32_t DDRestoreSurface();
// DirectDraw, at each frame start: restores lost surfaces, reloads video
// images from their files, flags lost empty ones, puts the palette back.
bool DDRestore();

// The fonts' part of a recovery (set by the text layer): what to release
// before a device reset, and the re-rendering after any restore.
void DDSetFontRecovery(std::function<void()> onLostDevice, std::function<void()> rerender);
