#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/cell_pos.h"
#include "data/enemy_ai_order.h"
#include "data/event_records.h"
#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

class DataFile;

// A named set of cells of the stage.
class PositionGroup : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    // Drops cells off the current stage and pulls the representative cell in.
    void Normalize();

    int32_t m_nX = 0;
    int32_t m_nY = 0;
    std::string m_strName;
    CheckedVector<CellPos> m_Cells;
};

// One enemy unit of the stage with its orders.
class EnemyPlacement : public SerialRecord {
public:
    EnemyPlacement() { SetDefaults(); }
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    void NormalizeOrders();
    void SetDefaults();

    int32_t m_nEnemy = 0;
    int32_t m_nX = -1;
    int32_t m_nY = -1;
    int32_t m_nEnemyGroup = 0;
    CheckedVector<EnemyAiOrder> m_Orders;
};

// One line of the stage information (victory, defeat or other).
class StageCondition : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    void Normalize();
    int HasLocation() const { return (m_nKind != 0 || m_nAreaGroup != 0) ? 1 : 0; }

    int32_t m_nKind = 0;
    int32_t m_nPlacement = 0;
    int32_t m_nGroup = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nAreaGroup = 0;
    std::string m_strText;
};

class StageRecord : public SerialRecord {
public:
    StageRecord();
    void RegisterMembers(int nVersion) override;
    // Reads a whole stage; the record starts from its defaults, so nothing of
    // an earlier stage survives into an older or damaged file.
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    void Normalize();
    void SetDefaults();
    void Resize(int width, int height);
    // The group at index, or null when the stage has no such group.
    PositionGroup* GroupAt(int index);

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRowStride = 0;
    int32_t m_nRowShift = 0;
    int32_t m_nPlacementGroup = 0;
    int32_t m_nReward = 0;
    int32_t m_nReplayRewardPercent = 0;
    int32_t m_nExpPercent = 0;
    int32_t m_nReplayExpPercent = 0;
    std::string m_strName;
    std::string m_strBgm;

    CheckedVector<int32_t> m_Tiles;
    CheckedVector<EnemyPlacement> m_Placements;
    CheckedVector<MapEvent> m_Events;
    CheckedVector<MapEvent> m_Events2;
    CheckedVector<PositionGroup> m_Groups;
    CheckedVector<StageCondition> m_Victory;
    CheckedVector<StageCondition> m_Defeat;
    CheckedVector<StageCondition> m_Other;

    // Run time only: m_Groups[m_nPlacementGroup], set when the stage scene starts.
    PositionGroup* m_pPlacementGroup = nullptr;
};

// The stage being played.
extern StageRecord CurrentStage;

// Loads the stage file of a world-map entry into CurrentStage: the numbered
// variants of the name with extension "stg", 999 down to 000.
bool LoadStageFile(std::string_view name);

// True while a stage file whose position groups come after its events and
// placements is read: the clamps that need the groups run once it is whole.
bool StageClampsDeferred();

// Cell operations on CurrentStage; off-map coordinates read the nearest edge.
int CellIndex(int x, int y);
int CellIndexOf(const CellPos& cell);
int CellIndexOfPoint(const CellPos* cell);
int TileAt(int x, int y);
int TileAtPoint(const CellPos* cell);
int PointInCells(const CellPos& cell, const CheckedVector<CellPos>& cells);
int CellInCells(int x, int y, const CheckedVector<CellPos>& cells);
