#pragma once

#include <cstdint>

// One map cell as stored in files: int32 x, then int32 y (8 bytes).
struct CellPos {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CellPos&) const = default;
};
