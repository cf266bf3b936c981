#pragma once

#include <cstdint>
#include <string_view>

struct SD;

bool DDCreateSurface(SD* sd, int32_t width, int32_t height, int32_t colorKey, int32_t memoryType,
                     int32_t dtMemoryType, int32_t alias, int32_t restore);
// 0, or CREATESURFACE_ERR, LOADIMAGE_ERR, 1 (mirror failed) or a device result.
int32_t DDCreateSurfaceFromFile(SD* sd, std::string_view path, int32_t colorKey, int32_t depth,
                                int32_t memoryType, int32_t dtMemoryType, int32_t alias,
                                int32_t palIndexMap, int32_t mirrorWidth, int32_t mirrorHeight,
                                int32_t restore);
bool DDCheckSurfaceError(int32_t code);
bool DDLoadSurfaceTable(SD* bank, const int32_t* slots, int32_t count);
void DDReleaseSurface(SD* sd);
bool DDReloadSurfaceBits(SD* sd, int32_t depth);

// A texture that cannot be made: the Direct3D context's texture-failure text
// (when set) in the error box, then the close for a failure (PostFailureClose).
void DDTextureFailureBox();
