#pragma once

#include <cstdint>
#include <functional>

class EnemyRecord;
class FriendRecord;
class UnitRecord;

// What the battle takes from the stage scene that opened it: the two units,
// the terrain, who started the fight, the experience percents, and the
// removal of a fallen unit from the stage grid. The stage fills it before it
// requests the battle.
struct BattleStageLink {
    FriendRecord* pAlly = nullptr;
    EnemyRecord* pEnemy = nullptr;
    int32_t nLand = 0;
    int32_t bAllyPhase = 0;
    int32_t bClearedBefore = 0;
    int32_t nExpPercent = 100;
    int32_t nReplayExpPercent = 100;
    std::function<void(UnitRecord&)> RemoveUnitFromGrid;
};

extern BattleStageLink g_BattleStage;
