/*
 * Answers the movement questions of the floods from the current stage's size, the terrain table
 * and the class table.
 */
#include "scenes/stage/stage_flood_rules.h"

#include <algorithm>

#include "data/database_tables.h"
#include "data/stage_record.h"
#include "data/unit_record.h"

bool IsOnMap(int x, int y) {
    return x >= 0 && x < CurrentStage.m_nWidth && y >= 0 && y < CurrentStage.m_nHeight;
}

int32_t EntryCost(int x, int y) {
    // The lower limit of 1 makes each step use up points, even on terrain whose cost is 0 or
    // negative.
    return std::max<int32_t>(1, LandTable.CheckedVectorAt(TileAt(x, y)).m_nMoveCost);
}

bool IsImpassable(int x, int y) {
    return LandTable.CheckedVectorAt(TileAt(x, y)).m_bImpassable != 0;
}

int32_t MovePoints(const UnitRecord& unit) {
    return std::min(ClassTable.CheckedVectorAt(unit.m_nClass).m_nMove, kUnlimitedPoints);
}

bool UsesFlatMove(const UnitRecord& unit) {
    return ClassTable.CheckedVectorAt(unit.m_nClass).m_bFlatMove != 0;
}
