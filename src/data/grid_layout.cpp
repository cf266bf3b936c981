/*
 * Reads a counted tile list so that it ends up with exactly one entry per map cell.
 */
#include "data/grid_layout.h"

#include "foundation/data_file.h"

bool ReadTileList(CheckedVector<int32_t>& tiles, DataFile& file, int32_t cells) {
    int32_t count = 0;
    if (!file.ReadCount(count, sizeof(int32_t))) return false;
    if (count < cells) return false;
    tiles.assign(static_cast<size_t>(cells), 0);
    for (int32_t& tile : tiles) {
        if (!file.ReadInt32(tile)) return false;
    }
    // With count 12 and cells 10, two values are consumed here, so the next read starts behind the
    // list.
    for (int32_t surplus = count - cells; surplus > 0; --surplus) {
        int32_t dropped = 0;
        if (!file.ReadInt32(dropped)) return false;
    }
    return true;
}
