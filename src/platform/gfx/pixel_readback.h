#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/gfx/pixel_surface.h"

namespace platform {

// Test read-back: every pixel as 0xAARRGGBB, row by row (8-bit surfaces
// through `palette`, grey levels without one).
std::vector<uint32_t> ReadArgbPixels(const PixelSurface& surface,
                                     const std::array<uint32_t, 256>* palette = nullptr);

// Writes the surface as an RGBA PNG file; false on any failure.
bool WritePngFile(const PixelSurface& surface, const std::filesystem::path& path,
                  const std::array<uint32_t, 256>* palette = nullptr);

}  // namespace platform
