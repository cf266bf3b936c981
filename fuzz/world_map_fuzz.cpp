/*
 * Loads arbitrary bytes as a world map, looks up the terrain of each cell and saves the map to
 * memory.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/world_map_record.h"
#include "foundation/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WorldMapRecord map;
    std::unique_ptr<DataFile> file =
        OpenDataReadBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (file && map.Load(*file)) {
        // Every cell of a loaded map indexes its tiles and terrains.
        for (int y = 0; y < map.m_nHeight; ++y) {
            for (int x = 0; x < map.m_nWidth; ++x) {
                // Rows lie 1 << m_nRowShift tiles apart: with a shift of 5, cell (3,2) is tile 67.
                // The tile's value is in turn the index into the terrains.
                map.m_Terrains.CheckedVectorAt(
                    map.m_Tiles.CheckedVectorAt(x + (y << map.m_nRowShift)));
            }
        }
        std::unique_ptr<DataFile> out = OpenDataWriteMemory();
        map.Save(*out);
    }
    return 0;
}
