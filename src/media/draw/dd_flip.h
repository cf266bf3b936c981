#pragma once

#include <cstdint>

struct SD;

// Ends a Direct3D frame: paces it (without vertical sync), presents the back
// buffer and hands the frame to the window. False when the device is lost.
bool DDFlip(int32_t fps, int32_t showDebug, SD* font);
