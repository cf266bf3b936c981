#pragma once

#include <cstdint>

// A rectangle {x, y, w, h} of a scene's layout.
struct SceneRect {
    int32_t x, y, w, h;
};
