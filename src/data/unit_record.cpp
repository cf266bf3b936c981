/*
 * Maintains a unit's state across files, tables and stages. RegisterMembers covers the plain
 * fields, while LoadUnitParts and SaveUnitParts stream statistics, equipment and lists in one
 * shared order. FixReferences brings ids and list sizes into agreement with the loaded tables, and
 * the last methods clear flags around stages or move a carried event.
 */
#include "data/unit_record.h"

#include "data/database_tables.h"
#include "data/event_records.h"
#include "data/load_vector.h"
#include "data/system_record.h"

#include <algorithm>

UnitRecord::UnitRecord() {
    UnitRecord::RegisterMembers(kDataVersion);
    for (int k = 0; k < kStatCount; ++k) m_Stats[k].m_nStat = k;
}

void UnitRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nId, 1);
    if (nVersion >= 76) RegisterInts(&m_bRandomName, 1);
    RegisterInts(&m_bEnemy, 1);
    RegisterInts(&m_bLeader, 1);
    RegisterInts(&m_nClass, 1);
    RegisterInts(&m_nLevel, 1);
    RegisterInts(&m_nMaxLevel, 1);
    RegisterInts(&m_nExp, 1);
    RegisterInts(m_nOwnStart, kStatCount);
    RegisterInts(m_nOwnEnd, kStatCount);
    RegisterInts(m_nStart, kStatCount);
    RegisterInts(m_nEnd, kStatCount);
    RegisterInts(m_nGrowthRest, kStatCount);
    RegisterInts(m_bGrows, kStatCount);
    RegisterInts(&m_bRandomStats, 1);
    RegisterInts(&m_bRandomSkills, 1);
    RegisterInts(&m_bDeployed, 1);
    RegisterInts(&m_bActed, 1);
    RegisterInts(&m_bDown, 1);
    RegisterInts(&m_nX, 1);
    RegisterInts(&m_nY, 1);
    RegisterInts(&m_nEnemyGroup, 1);
    if (nVersion >= 72) {
        m_nHeldEventStored = 0;
        RegisterInts(&m_nHeldEventStored, 1);
    }
    RegisterInts(&m_nDestX, 1);
    RegisterInts(&m_nDestY, 1);
    RegisterStrings(&m_strName, 1);
    RegisterStrings(&m_strMemo, 1);
}

// Sets class 1 rather than 0, because 0 marks an empty slot. Name, experience, growth lists and
// map flags are left as they are.
void UnitRecord::ResetUnitParts() {
    m_nClass = 1;
    m_nLevel = 1;
    for (int k = 0; k < kStatCount; ++k) {
        m_Stats[k].Clear();
        m_Stats[k].m_nStat = k;
    }
    for (ItemSlot& slot : m_Equip) slot.Clear();
    m_Aptitude.clear();
    m_Skills.clear();
    m_LearnSkills.clear();
}

void UnitRecord::Reset() {
    ResetUnitParts();
}

void UnitRecord::DropStoredEventReference() {
    m_nHeldEventStored = 0;
    m_pHeldEvent = nullptr;
}

// Needs the tables loaded: with an empty ClassTable it returns without checking anything. Class
// and level are settled first, because the growth lists are sized from them.
void UnitRecord::FixReferences() {
    if (ClassTable.empty()) return;
    if (m_nClass < 0 || static_cast<size_t>(m_nClass) >= ClassTable.size()) m_nClass = 1;
    // The level range sizes the growth lists, so it is kept within 1..999.
    m_nMaxLevel = std::clamp(ClassTable.CheckedVectorAt(m_nClass).m_nMaxLevel, 1, kStatMax);
    if (m_nLevel > m_nMaxLevel) m_nLevel = m_nMaxLevel;
    // A negative level would level up from before the growth lists' start.
    if (m_nLevel < 0) m_nLevel = 1;
    for (CheckedVector<int32_t>& growth : m_Growth) growth.resize(static_cast<size_t>(m_nMaxLevel));

    // A slot accepts only its own kind, so a weapon id in slot 1 becomes 0, which means no item.
    static constexpr int32_t kSlotKind[2] = {kItemWeapon, kItemEquipment};
    for (int slot = 0; slot < 2; ++slot) {
        int32_t& item = m_Equip[slot].m_nItem;
        // The range test comes first, since the kind test indexes ItemTable with the id.
        if (item < 0 || static_cast<size_t>(item) >= ItemTable.size()) item = 0;
        if (item != 0 && ItemTable.CheckedVectorAt(item).m_nKind != kSlotKind[slot]) item = 0;
    }
    // Follows the repairs above, so the totals are made from the corrected class, level and
    // equipment.
    RecomputeTotals();

    auto validSkill = [](int32_t id) {
        return id >= 0 && static_cast<size_t>(id) < SkillTable.size();
    };
    // A bad id becomes 0 instead of being erased, so the other skills keep their positions;
    // DrawSkillList leaves a blank row for it.
    for (SkillSlot& slot : m_Skills) {
        if (!validSkill(slot.m_nSkill)) slot.m_nSkill = 0;
    }
    for (LearnableSkill& entry : m_LearnSkills) {
        if (!validSkill(entry.m_nSkill)) entry.m_nSkill = 0;
    }
}

// Stops at the first failed read, without going on to the parts after it.
bool UnitRecord::LoadUnitParts(DataFile& file) {
    for (StatEntry& stat : m_Stats) {
        if (!stat.Load(file)) return false;
    }
    for (ItemSlot& slot : m_Equip) {
        if (!slot.Load(file)) return false;
    }
    for (CheckedVector<int32_t>& growth : m_Growth) {
        if (!LoadIntList(file, growth)) return false;
    }
    if (!LoadIntList(file, m_Aptitude)) return false;
    if (!LoadVector(file, m_Skills)) return false;
    return LoadVector(file, m_LearnSkills);
}

void UnitRecord::SaveUnitParts(DataFile& file) {
    for (StatEntry& stat : m_Stats) stat.Save(file);
    for (ItemSlot& slot : m_Equip) slot.Save(file);
    for (const CheckedVector<int32_t>& growth : m_Growth) SaveIntList(file, growth);
    SaveIntList(file, m_Aptitude);
    SaveVector(file, m_Skills);
    SaveVector(file, m_LearnSkills);
}

// Leaves m_bDown alone, so a fallen unit stays fallen.
void UnitRecord::ClearMapFlags() {
    m_bDeployed = 0;
    m_bActed = 0;
}

// Unlike ClearStageFlags, keeps a fallen unit down unless the system record lets the fallen
// return; RestoreHpSp runs in either case.
void UnitRecord::RecoverAfterStage() {
    m_bDeployed = 0;
    m_bActed = 0;
    RestoreHpSp();
    if (SystemData.m_bFallenReturn) m_bDown = 0;
}

void UnitRecord::ClearStageFlags() {
    m_bDeployed = 0;
    m_bActed = 0;
    m_bDown = 0;
}

int UnitRecord::MoveHeldEvent() {
    if (!m_pHeldEvent) return 0;
    m_pHeldEvent->m_nX = m_nX;
    m_pHeldEvent->m_nY = m_nY;
    return 1;
}
