// STAND-INS for the stage operations that are written in files of their own
// (ranges, event triggers and thread, event commands, enemy orders, skills
// and items on the map). Each one here does nothing, or, where marked
// "complete", is already the whole operation. Delete an entry when its real
// body lands; delete the file when it is empty.
#include "scenes/stage/stage_scene.h"

#include "data/progress_record.h"
#include "scenes/framework/scene_manager.h"

// ---- Ranges: nothing happens; the grids keep their contents ----
void StageScene::ComputeMoveRange(UnitRecord*, int, int) {}
void StageScene::ComputeThreatArea(UnitRecord*, int, int) {}
void StageScene::ComputeNeighbourArea(UnitRecord*, int, int, int) {}
void StageScene::ComputeDistanceField(UnitRecord*, int, int, int, int) {}
int StageScene::PathScore(UnitRecord*, int, int, int, int, int& outX, int& outY) {
    outX = -1;
    outY = -1;
    return 0;
}
void StageScene::FloodMoveByTerrain(int, int, int) {}
void StageScene::FloodMoveFlat(int, int, int) {}
void StageScene::FloodRadius(int, int, int) {}
void StageScene::FloodThreat(int, int, int) {}
void StageScene::FlagNeighbours(int, int) {}
void StageScene::FloodDistanceByTerrain(int, int, int) {}
void StageScene::FloodDistanceFree(int, int, int) {}
void StageScene::FloodDistanceFlat(int, int, int) {}
void StageScene::PathFloodByTerrain(int, int, int) {}
void StageScene::PathFloodFree(int, int, int) {}
void StageScene::PathFloodFlat(int, int, int) {}
void StageScene::PathFloodReach(int, int, int) {}
void StageScene::PathFindNearest(int, int, int) {}

// ---- Event shop: the shop component has not landed; the command finishes
// at once without opening a shop ----
int32_t StageScene::CmdShop() {
    return 1;
}

// ---- Enemy orders: no order succeeds, nobody moves ----
UnitRecord* StageScene::ChooseAiAction(EnemyRecord* unit) {
    m_nAiBehaviour = 0;
    if (unit) {
        unit->m_nDestX = unit->m_nX;
        unit->m_nDestY = unit->m_nY;
    }
    return nullptr;
}
bool StageScene::AiTargetPlayerSide(EnemyRecord*, EnemyAiOrder&, UnitRecord*& out) {
    out = nullptr;
    return false;
}
bool StageScene::AiTargetOwnSide(EnemyRecord*, EnemyAiOrder&, UnitRecord*& out) {
    out = nullptr;
    return false;
}
bool StageScene::AiMoveToDestination(EnemyRecord*, EnemyAiOrder&, UnitRecord*& out) {
    out = nullptr;
    return false;
}
bool StageScene::IsOnFlaggedCell(const UnitRecord*, CheckedVector<int32_t>&) {
    return false;
}
void StageScene::ComputeApproach(UnitRecord*, int, int, int, int) {}
void StageScene::FloodApproachByTerrain(int, int, int) {}
void StageScene::FloodApproachFlat(int, int, int) {}
bool StageScene::ApplyAiAction(UnitRecord*, UnitRecord*) {
    return false;
}
void StageScene::BuildUnitCommands(UnitRecord*) {}

// Complete: a move on the grid, limited by a range grid when one is given.
bool StageScene::MoveUnit(UnitRecord* unit, int x, int y, CheckedVector<int32_t>* grid) {
    if (!unit) return false;
    const int c = CellIndex(x, y);
    if (grid && grid->CheckedVectorAt(c) < 1) return false;
    UnitRecord* occupant = m_UnitGrid.CheckedVectorAt(c);
    if (occupant && occupant != unit) return false;
    m_UnitGrid.CheckedVectorAt(CellIndex(unit->m_nX, unit->m_nY)) = nullptr;
    PutUnitOnCell(unit, x, y);
    return true;
}

// Complete but for the carried event, which moves with the unit once the
// unit record can move it.
void StageScene::PutUnitOnCell(UnitRecord* unit, int x, int y) {
    unit->m_nX = x;
    unit->m_nY = y;
    m_UnitGrid.CheckedVectorAt(CellIndex(x, y)) = unit;
}

// ---- Skills and items on the map: nothing can be used ----
// Complete.
bool StageScene::IsOpponent(UnitRecord* unit, UnitRecord* other) {
    return unit && other && IsActiveOnMap(unit) && unit->m_bEnemy != other->m_bEnemy;
}
bool StageScene::CanUseSkillOutsideBattle(UnitRecord*, SkillSlot&) {
    return false;
}
bool StageScene::IsValidHealTarget(UnitRecord*, UnitRecord*, SkillSlot&) {
    return false;
}
bool StageScene::UseSkillOnUnit(UnitRecord*, UnitRecord*, SkillSlot&) {
    return false;
}
bool StageScene::CanUseItemOnMap(UnitRecord*, ItemSlot&) {
    return false;
}
bool StageScene::IsValidItemTarget(UnitRecord*, UnitRecord*, ItemSlot&) {
    return false;
}
bool StageScene::UseItemOnUnit(UnitRecord*, UnitRecord*, ItemSlot&) {
    return false;
}
bool StageScene::ApplyRecovery(UnitRecord*, int, int, int, int, int) {
    return false;
}
