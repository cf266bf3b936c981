#pragma once

#include <cstdint>

// A chip number names one cell of a character or map-chip sheet. No sheet
// holds more cells than this; a number outside 0..kMaxChip (a damaged file)
// names cell 0, so that the cell's pixel position is always in range.
constexpr int32_t kMaxChip = 0xFFFF;

inline int32_t ValidChip(int32_t chip) {
    return chip < 0 || chip > kMaxChip ? 0 : chip;
}
