/*
 * Keeps a battle's private copy of a unit. The setup methods copy name, class, stats, equipment
 * and skills out of the stage record, and terrain changes then touch only that copy. The gauge,
 * hit and critical formulas read the copied stats together with rates from the system record.
 * WriteBack passes HP, SP and the down state to the record through m_pUnit, so the record must
 * outlive the battle.
 */
#include "scenes/battle/battle_unit.h"

#include <algorithm>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "foundation/number_helpers.h"
#include "scenes/battle/battle_stage_link.h"

namespace {

constexpr int kFirstBattleStat = 2;  // attack; HP and SP are not changed by terrain

// The modifier of a land for a stat, in points.
int LandModifier(const LandRecord& land, const StatEntry& stat, int index) {
    // A percentage is taken from the base and not from the running value, so what a land adds is
    // the same amount that is later taken off, whatever else changed the value in between.
    const int modifier = land.m_nModifier[index];
    return land.m_bPercent ? PercentOf(stat.m_nBase, modifier) : modifier;
}

int ClampStat(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, kStatMax));
}

}  // namespace

BattleUnit::BattleUnit() {
    Reset();
}

void BattleUnit::RegisterMembers(int) {
    ClearMembers();
    RegisterStrings(&m_strName, 1);
    RegisterInts(&m_bEnemy, 1);
    RegisterInts(&m_bLeader, 1);
    RegisterInts(&m_nClass, 1);
    RegisterInts(&m_nGauge, 1);
    RegisterInts(&m_bStarter, 1);
    RegisterInts(&m_bHasActed, 1);
    RegisterInts(&m_bQuickUsed, 1);
    RegisterInts(&m_nDamageCut, 1);
    RegisterInts(&m_nDown, 1);
}

void BattleUnit::Reset() {
    Clear();
    m_pUnit = nullptr;
    m_nActions = 0;
    m_nGauge = 0;
    m_bQuickUsed = 0;
    m_bTimeFollowUp = 0;
    m_bHasActed = 0;
    m_nDamageCut = 0;
}

void BattleUnit::SetupFromUnit(UnitRecord& record) {
    m_pUnit = &record;
    m_strName = record.m_strName;
    m_bEnemy = record.m_bEnemy;
    m_bLeader = record.m_bLeader;
    m_nClass = record.m_nClass;
    // From attack on, base and value both start at the equipped value: a raw 20 raised to 25 by a
    // weapon gives 25 and 25, and percentage terrain then works from 25.
    for (int stat = 0; stat < kStatCount; ++stat) {
        const StatEntry& source = record.m_Stats[static_cast<size_t>(stat)];
        StatEntry& entry = m_Stats[static_cast<size_t>(stat)];
        entry.m_nStat = stat;
        // HP and SP: maximum and current; the others start at the value with equipment.
        entry.m_nBase = stat <= kStatSp ? source.m_nBase : source.m_nValue;
        entry.m_nValue = source.m_nValue;
    }
    m_Equip = record.m_Equip;
    m_Skills = record.m_Skills;
}

void BattleUnit::SetupFromFriend(FriendRecord& record) {
    SetupFromUnit(record);
}

void BattleUnit::SetupFromEnemy(EnemyRecord& record) {
    SetupFromUnit(record);
    m_AiRules = record.m_AiRules;
}

void BattleUnit::WriteBack() {
    if (!m_pUnit) return;
    UnitRecord& record = *m_pUnit;
    record.m_bDown = m_nDown;
    record.m_Stats[kStatHp].m_nValue = Value(kStatHp);
    record.m_Stats[kStatSp].m_nValue = Value(kStatSp);
    if (m_nDown == 0) return;
    if (m_bEnemy == 0 && SystemData.m_bFallenReturn == 0) {
        if (auto* ally = dynamic_cast<FriendRecord*>(m_pUnit)) {
            // The copy is taken before the class is zeroed, so the fallen list keeps the unit's
            // class along with the HP, SP and down state just written. Class 0 then marks the
            // party slot as empty.
            FriendRecord fallen = *ally;
            fallen.m_bLeader = 0;
            Progress.AddFallen(&fallen);
            ally->m_nClass = 0;
        }
    }
    // The test is needed because calling an empty std::function throws. For an ally that has just
    // left the party, the callback receives a record whose class is already 0.
    if (g_BattleStage.RemoveUnitFromGrid) g_BattleStage.RemoveUnitFromGrid(record);
}

void BattleUnit::ApplyModifiers(int terrain, const LandRecord* previous) {
    const LandRecord& land = LandTable.CheckedVectorAt(terrain);
    for (int stat = kFirstBattleStat; stat < kStatCount; ++stat) {
        StatEntry& entry = m_Stats[static_cast<size_t>(stat)];
        // Summed wide: a file's modifier may be anything an int holds.
        if (previous && previous->m_nModifier[stat] != 0)
            entry.m_nValue = ClampStat(int64_t{entry.m_nValue} - LandModifier(*previous, entry, stat));
        if (land.m_nModifier[stat] != 0)
            entry.m_nValue = ClampStat(int64_t{entry.m_nValue} + LandModifier(land, entry, stat));
    }
}

int BattleUnit::GaugeStep(int otherSpeed) const {
    const int speed = Value(8);
    const int offset = SystemData.m_nSpeedOffset;
    // The rates are percents chosen by who started the fight, and the other unit is taken to have
    // the opposite role. With offset 10, both rates 100 and speeds 30 and 10, the shares are 40
    // and 20, and 40 / 60 * 200 gives 133.
    const int ownRate =
        m_bStarter ? SystemData.m_nAttackerSpeedRate : SystemData.m_nDefenderSpeedRate;
    const int otherRate =
        m_bStarter ? SystemData.m_nDefenderSpeedRate : SystemData.m_nAttackerSpeedRate;
    const int mine = TruncateToInt(static_cast<double>((int64_t{speed} + offset) * ownRate) * 0.01);
    const int theirs =
        TruncateToInt(static_cast<double>((int64_t{otherSpeed} + offset) * otherRate) * 0.01);
    // These two exits cover a share of zero or less on one side only. After them the sum can be 0
    // only when both shares are 0, which counts as an even match and avoids the division by zero.
    if (mine > 0 && theirs <= 0) return 200;
    if (mine <= 0 && theirs > 0) return 0;
    const int64_t sum = int64_t{mine} + theirs;
    if (sum == 0) return 100;
    return TruncateToInt(static_cast<double>(mine) / static_cast<double>(sum) * 200);
}

int BattleUnit::BaseHit() const {
    return m_pUnit ? m_pUnit->GetHitRate() : 90;
}

int BattleUnit::WeaponCritical() const {
    const int weapon = m_Equip[0].m_nItem;
    // Equipment slot 0 holds the weapon, and item 0 means none is worn, so the table is not
    // consulted for it.
    return weapon == 0 ? 0 : ItemTable.CheckedVectorAt(weapon).m_nCritical;
}

int BattleUnit::WeaponAttribute() const {
    const int weapon = m_Equip[0].m_nItem;
    return weapon == 0 ? 0 : ItemTable.CheckedVectorAt(weapon).m_nAttribute;
}

int BattleUnit::HitChance(int base, int targetReaction) const {
    // The result is not limited to 0..100. With a rate of 2.0, stat 30 against reaction 20 and
    // base 90 give 110.
    return TruncateToInt((Value(6) - targetReaction) * SystemData.m_dHitRate + base);
}

int BattleUnit::CritChance(int base, int targetReaction) const {
    // A base of 0 rules out criticals altogether; otherwise a large lead over the target's
    // reaction would still produce a chance.
    if (base == 0) return 0;
    return TruncateToInt((Value(6) - targetReaction) * SystemData.m_dCriticalRate + base);
}

void BattleUnit::RestoreHpSp() {
    ValueRef(kStatHp) = Base(kStatHp);
    ValueRef(kStatSp) = Base(kStatSp);
}
