#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/item_slot.h"
#include "data/learnable_skill.h"
#include "data/skill_slot.h"
#include "data/stat_entry.h"
#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

class MapEvent;
class Font;
struct SD;

// Statistic indices.
constexpr int kStatHp = 0;
constexpr int kStatSp = 1;
constexpr int kStatCount = 9;
constexpr int kStatMax = 999;
// Experience that makes one level.
constexpr int kExpPerLevel = 100;

// A character: an ally of the database, a party member or an enemy.
class UnitRecord : public SerialRecord {
public:
    UnitRecord();
    ~UnitRecord() override = default;

    void RegisterMembers(int nVersion) override;
    virtual void Reset();
    virtual void Relevel();
    // The unit's 32 × 32 map chip at (x, y); the base record draws nothing.
    // byDeployment picks the recoloured sheet by the deployed flag instead of
    // the acted flag (allies only).
    virtual void DrawChip(SD* target, int32_t x, int32_t y, int32_t byDeployment);

    // Information panels, in font 0; nothing (or only the skill list's empty
    // window) for an empty party slot.
    void DrawFace(SD* target, int32_t x, int32_t y);
    void DrawStatusPanel(SD* target, int32_t x, int32_t y, int32_t showBase);
    void DrawSkillList(SD* target, int32_t x, int32_t y, int32_t first, int32_t rows);

    // Repairs class, equipment and skill ids against the tables.
    void FixReferences();
    int PickRandomName();
    void BuildFromClass(int randomStats, int scoutPoints, int rebuilding);
    void InitGrowthRemainders(int rebuilding);
    void SetLevel(int level, int rebuilding);
    void ApplyLevelUps(int rebuilding);
    int AddSkill(int skillId);
    void LearnSkillsUpTo(int level);
    void ApplyStatPercents(const int32_t percents[kStatCount]);
    void RecomputeTotals();
    int CountSkills() const;
    int FindSkillSlot(int skillId) const;
    int FindSkillSlotOfKind(int effectKind);
    // Equipment against the party inventory (PartyInventory); 1 done, 0 refused.
    int Equip(int slot, const ItemSlot& entry);
    int Unequip(int slot);
    void UnequipAll();
    // Every piece of equipment back to the inventory, or, when one cannot go
    // back (its stack is full or no entry is free), nothing changes and the
    // result is false: no item is lost.
    bool ReturnEquipment();
    int GetHitRate();
    void RestoreHpSp();
    int CalcExpGain(int opponentLevel, int bonus);

    void ClearMapFlags();
    void RecoverAfterStage();
    void ClearStageFlags();
    // 1 when the unit carries a map event, which then moves to the unit's cell; 0 otherwise.
    int MoveHeldEvent();

    int32_t m_nId = 0;
    int32_t m_bRandomName = 0;
    int32_t m_bEnemy = 0;
    int32_t m_bLeader = 0;
    int32_t m_nClass = 0;
    int32_t m_nLevel = 0;
    int32_t m_nMaxLevel = 0;
    int32_t m_nExp = 0;
    int32_t m_nOwnStart[kStatCount] = {};
    int32_t m_nOwnEnd[kStatCount] = {};
    int32_t m_nStart[kStatCount] = {};
    int32_t m_nEnd[kStatCount] = {};
    int32_t m_nGrowthRest[kStatCount] = {};
    int32_t m_bGrows[kStatCount] = {};
    int32_t m_bRandomStats = 0;
    int32_t m_bRandomSkills = 0;
    int32_t m_bDeployed = 0;
    int32_t m_bActed = 0;
    int32_t m_bDown = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nEnemyGroup = 0;
    // Run-time link to the map event the unit carries during a stage; files
    // hold a meaningless int32 in its place, written as 0.
    MapEvent* m_pHeldEvent = nullptr;
    int32_t m_nDestX = 0;
    int32_t m_nDestY = 0;
    std::string m_strName;
    std::string m_strMemo;

    std::array<StatEntry, kStatCount> m_Stats;
    std::array<ItemSlot, 2> m_Equip;  // 0 weapon, 1 other equipment
    std::array<CheckedVector<int32_t>, kStatCount> m_Growth;
    CheckedVector<int32_t> m_Aptitude;
    CheckedVector<SkillSlot> m_Skills;
    CheckedVector<LearnableSkill> m_LearnSkills;

protected:
    // UnitRecord::Reset without the virtual dispatch, for constructors.
    void ResetUnitParts();
    // Streams the statistics, equipment and lists that follow the record stream.
    bool LoadUnitParts(DataFile& file);
    void SaveUnitParts(DataFile& file);
    // After a load: the stored event reference means nothing.
    void DropStoredEventReference();

private:
    int32_t m_nHeldEventStored = 0;
};
