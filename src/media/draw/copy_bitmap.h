#pragma once

#include <cstdint>
#include <string_view>

struct SD;

// DirectDraw: copies a bitmap file into the SD's surface (mirrored by cells
// when asked) and builds its palette-index map. True at once under Direct3D.
bool CopyBitmap(SD* sd, std::string_view path, int32_t depth, int32_t palIndexMap,
                int32_t mirrorWidth, int32_t mirrorHeight);
// Direct3D: dst takes src with every cell of mirrorWidth mirrored left to right.
bool CreateMirror(SD* dst, SD* src, int32_t mirrorWidth, int32_t mirrorHeight);
