#pragma once

#include <cstdint>
#include <functional>

struct SD;

namespace testing_support {

// Sets the drawing layer up on the software devices (640 × 480); false when
// the set-up failed. Every call first ends what an earlier one made.
bool InitDrawD3D(int bpp = 32, bool windowed = true, bool vsync = false);
bool InitDrawDD(int bpp = 32, bool windowed = false);
void EndDraw();

// Raw pixel values of any surface, through the layer's own lock.
uint32_t PixelOf(SD* sd, int x, int y);
void PaintSurface(SD* sd, const std::function<uint32_t(int x, int y)>& value);

}  // namespace testing_support
