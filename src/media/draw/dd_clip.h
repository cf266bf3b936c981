#pragma once

#include <cstdint>

struct SD;

// Direct3D, sources with an alias: a source rectangle inside a mirror cell
// is turned into the same part of the mirrored cell (negative size).
void DDMirrorCoords(SD* src, int32_t* sx, int32_t* sy, int32_t* sw, int32_t* sh);

// Cuts a blit to its source (and, for equal sizes or under DirectDraw, to its
// target) keeping every target pixel on the source pixel it showed; 1 when
// something is left to draw.
int32_t DDClipBlt(SD* dst, int32_t* x, int32_t* y, int32_t* w, int32_t* h, SD* src, int32_t* sx,
                  int32_t* sy, int32_t* sw, int32_t* sh);
