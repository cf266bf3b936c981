/*
 * Answers small questions about the map, the stage flags and the party for the world-map scene,
 * with a fallback value where nothing fits.
 */
#include "scenes/worldmap/world_map_rules.h"

#include <algorithm>

#include "data/progress_record.h"
#include "data/world_map_record.h"

int WorldCellIndex(int x, int y) {
    x = std::max(0, std::min(x, WorldMapData.m_nWidth - 1));
    if (y < 0) return x;
    y = std::min(y, WorldMapData.m_nHeight - 1);
    // Rows lie 2^m_nRowShift tiles apart: with a shift of 6, cell (5, 2) is 5 + 128 = 133.
    return x + (y << WorldMapData.m_nRowShift);
}

int IsEntryCleared(const StageEntry* entry) {
    if (entry == nullptr) return 0;
    const int stage = entry->m_nStage;
    if (stage < 0 || stage >= static_cast<int>(Progress.m_ClearedFlags.size())) return 0;
    return Progress.m_ClearedFlags.CheckedVectorAt(stage);
}

int FindLeader() {
    for (int i = 0; i < static_cast<int>(PartyRoster.size()); ++i) {
        const FriendRecord& unit = PartyRoster[static_cast<size_t>(i)];
        if (unit.m_nClass != 0 && unit.m_bLeader != 0) return i;
    }
    return -1;
}
