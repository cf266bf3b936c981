// STAND-INS for the stage operations that are written in files of their own
// (ranges, event triggers and thread, event commands, enemy orders, skills
// and items on the map). Each one here does nothing, or, where marked
// "complete", is already the whole operation. Delete an entry when its real
// body lands; delete the file when it is empty.
#include "scenes/stage/stage_scene.h"

#include "data/progress_record.h"
#include "scenes/framework/scene_manager.h"

// ---- Event triggers and thread: no event ever runs ----
int32_t StageScene::RunEvents(UnitRecord*, int timing) {
    m_nEventTiming = timing;
    return m_nEventResult;
}
bool StageScene::FindNextEvent(UnitRecord*, int) {
    return false;
}
bool StageScene::PageConditionsHold(EventPage*, MapEvent*) {
    return false;
}
EventPage* StageScene::FirstActivePage(MapEvent*) {
    return nullptr;
}
bool StageScene::PresenceConditionHolds(UnitRecord*, MapEvent*, EventPage*,
                                        CheckedVector<UnitRecord*>*) {
    return false;
}
bool StageScene::CollectPresenceUnits(CheckedVector<UnitRecord*>*, UnitRecord*, MapEvent*, int, int,
                                      int) {
    return false;
}
bool StageScene::CollectTargetAllies(CheckedVector<UnitRecord*>*, CheckedVector<FriendRecord*>&,
                                     MapEvent*, int, int) {
    return false;
}
bool StageScene::CollectTargetEnemies(CheckedVector<UnitRecord*>*, CheckedVector<EnemyRecord*>&,
                                      MapEvent*, int, int) {
    return false;
}
bool StageScene::MatchUnitInRange(CheckedVector<UnitRecord*>*, UnitRecord*, MapEvent*, int, int) {
    return false;
}
bool StageScene::IsOnEventCell(const UnitRecord*, const MapEvent*) {
    return false;
}
bool StageScene::IsInPositionGroup(const UnitRecord*, const CheckedVector<CellPos>&) {
    return false;
}
bool StageScene::SpecialCommandName(UnitRecord*, std::string&) {
    return false;
}
int StageScene::EventThread() {
    return 0;
}
void EventThreadStart() {}

// Complete: the acted flag, then the action-end passes.
bool StageScene::EndUnitAction(UnitRecord* unit) {
    if (!unit) return false;
    unit->m_bActed = 1;
    if (unit->m_bEnemy == 0 && RunEvents(unit, kTimingAllyActionEnd) != 0) return true;
    if (unit->m_bEnemy == 1 && RunEvents(unit, kTimingEnemyActionEnd) != 0) return true;
    if (RunEvents(unit, kTimingActionEnd) != 0) return true;
    return RunEvents(unit, kTimingHolderActionEnd) != 0;
}

// Complete: the turn-start passes of a side.
bool StageScene::RunTurnStartEvents(int side) {
    if (side == 0 && RunEvents(nullptr, kTimingAllyTurnStart) != 0) return true;
    if (side == 1 && RunEvents(nullptr, kTimingEnemyTurnStart) != 0) return true;
    return RunEvents(nullptr, kTimingTurnStart) != 0;
}

// Complete: a side's phase ends; the enemies' end counts the turn.
bool StageScene::EndPhase(int side) {
    if (side == 0) {
        for (FriendRecord& member : PartyRoster)
            if (member.m_nClass != 0) member.m_bActed = 0;
        m_bAllyPhase = 0;
        if (RunEvents(nullptr, kTimingAllyTurnEnd) != 0) return true;
        return RunEvents(nullptr, kTimingTurnEnd) != 0;
    }
    if (side == 1) {
        for (EnemyRecord* enemy : m_Enemies) enemy->m_bActed = 0;
        m_bAllyPhase = 1;
        if (RunEvents(nullptr, kTimingEnemyTurnEnd) != 0) return true;
        if (RunEvents(nullptr, kTimingTurnEnd) != 0) return true;
        ++m_nStageTurn;
        return false;
    }
    return false;
}

// ---- Event commands: finish at once ----
int32_t StageScene::CmdNone() {
    return 1;
}
int32_t StageScene::CmdMessage() {
    return 1;
}
int32_t StageScene::CmdWait() {
    return 1;
}
int32_t StageScene::CmdMoveCursor() {
    return 1;
}
int32_t StageScene::CmdEnemyGroup() {
    return 1;
}
int32_t StageScene::CmdEventVariable() {
    return 1;
}
int32_t StageScene::CmdVariable() {
    return 1;
}
int32_t StageScene::CmdMapChip() {
    return 1;
}
int32_t StageScene::CmdEventGraphic() {
    return 1;
}
int32_t StageScene::CmdBgm() {
    return 1;
}
int32_t StageScene::CmdStatus() {
    return 1;
}
int32_t StageScene::CmdMoney() {
    return 1;
}
int32_t StageScene::CmdItems() {
    return 1;
}
int32_t StageScene::CmdShop() {
    return 1;
}
int32_t StageScene::CmdHireShop() {
    return 1;
}
int32_t StageScene::CmdParty() {
    return 1;
}
int32_t StageScene::CmdStageClear() {
    return 1;
}
int32_t StageScene::CmdGameOver() {
    return 1;
}
