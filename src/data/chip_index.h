#pragma once

#include <cstdint>

// A chip number names one cell of a character, map-chip or world-chip sheet.
// No sheet holds more cells than this. A number outside 0..kMaxChip (a damaged
// file) is kept as stored but names no cell: it draws nothing, as a cell
// beyond the sheet would, and the cell's pixel position never overflows.
constexpr int32_t kMaxChip = 0xFFFF;

inline bool ChipOnSheet(int32_t chip) {
    return chip >= 0 && chip <= kMaxChip;
}
