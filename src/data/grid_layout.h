#pragma once

#include <cstdint>

#include "foundation/checked_vector.h"

class DataFile;

// Checks for the map sizes of stage and world-map files, run before anything
// is sized or indexed by them.
inline constexpr int32_t kMaxMapSide = 1000;
inline constexpr int32_t kMaxRowShift = 16;

// Width and height in 1..1000, a row shift whose stride holds a whole row,
// and a stored stride that is 1 << shift.
inline bool GridLayoutValid(int32_t width, int32_t height, int32_t stride, int32_t shift) {
    if (width < 1 || width > kMaxMapSide || height < 1 || height > kMaxMapSide) return false;
    if (shift < 0 || shift > kMaxRowShift) return false;
    return stride == (1 << shift) && width <= stride;
}

// The tile list of a map whose layout passed GridLayoutValid: int32 count,
// then that many int32 values. A list shorter than `cells` is a format
// error; the entries beyond `cells` are read and dropped, so the list holds
// exactly `cells` tiles.
bool ReadTileList(CheckedVector<int32_t>& tiles, DataFile& file, int32_t cells);
