#pragma once

#include <cstdint>
#include <functional>

struct SD;

// Ends a Direct3D frame: paces it (without vertical sync), presents the back
// buffer and hands the frame to the window. False when the device is lost.
bool DDFlip(int32_t fps, int32_t showDebug, SD* font);

// How a lost full-screen display is minimised and shown again (set by the
// main window; called with true on loss, false after the restore).
void DDSetMinimiseHandler(std::function<void(bool minimised)> handler);
void DDShowMinimised(bool minimised);
