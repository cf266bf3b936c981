// Healing skills and medicines used on the map: who may act on whom, what it
// costs and how hit points and skill points change.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/truncate_to_int.h"
#include "foundation/number_helpers.h"
#include "scenes/battle/battle_formulas.h"
#include "scenes/stage/stage_scene.h"

namespace {

constexpr int kStatMagic = 4;

// The skill of a slot, or null when the slot names none of the table.
const SkillRecord* SkillOf(const SkillSlot& slot) {
    if (slot.m_nSkill <= 0 || static_cast<size_t>(slot.m_nSkill) >= SkillTable.size())
        return nullptr;
    return &SkillTable.CheckedVectorAt(slot.m_nSkill);
}

const ItemRecord* ItemOf(const ItemSlot& slot) {
    if (slot.m_nItem <= 0 || static_cast<size_t>(slot.m_nItem) >= ItemTable.size()) return nullptr;
    return &ItemTable.CheckedVectorAt(slot.m_nItem);
}

int32_t Current(const UnitRecord* unit, int stat) {
    return unit->m_Stats[stat].m_nValue;
}

int32_t Maximum(const UnitRecord* unit, int stat) {
    return unit->m_Stats[stat].m_nBase;
}

// Side 0 wants an ally, side 1 an enemy; any other side reaches no unit.
bool OnSide(const UnitRecord* target, int side) {
    if (side == 0) return target->m_bEnemy == 0;
    if (side == 1) return target->m_bEnemy != 0;
    return false;
}

// A recovery is worth making when it raises a statistic that is not full.
bool Recovers(const UnitRecord* target, int hpAmount, int spAmount) {
    return (hpAmount > 0 && Current(target, kStatHp) < Maximum(target, kStatHp)) ||
           (spAmount > 0 && Current(target, kStatSp) < Maximum(target, kStatSp));
}

int HealAmount(const UnitRecord* user, const SkillRecord& skill) {
    return HealFormula(Current(user, kStatMagic), skill.m_nPower, skill.m_nModifier[kStatHp]);
}

// modifier percent of the maximum: the product times 0.01, rounded half away
// from zero (the product is taken in 64 bits so that no value overflows).
int PercentOfMaximum(int32_t maximum, int32_t modifier) {
    const int64_t product = int64_t{maximum} * modifier;
    const double magnitude = std::round(static_cast<double>(std::llabs(product)) * 0.01);
    return TruncateToInt(product < 0 ? -magnitude : magnitude);
}

// value + delta kept within min..max.
int32_t AddWithin(int32_t value, int64_t delta, int32_t min, int32_t max) {
    const int64_t sum = value + delta;
    if (sum < min) return min;
    if (sum > max) return max;
    return static_cast<int32_t>(sum);
}

}  // namespace

bool StageScene::IsOpponent(UnitRecord* unit, UnitRecord* other) {
    return unit && other && IsActiveOnMap(unit) && unit->m_bEnemy != other->m_bEnemy;
}

bool StageScene::CanUseSkillOutsideBattle(UnitRecord* user, SkillSlot& slot) {
    const SkillRecord* skill = SkillOf(slot);
    return user && skill && skill->m_nEffect == kSkillHeal &&
           Current(user, kStatSp) >= skill->m_nCost;
}

bool StageScene::IsValidHealTarget(UnitRecord* target, UnitRecord* user, SkillSlot& slot) {
    const SkillRecord* skill = SkillOf(slot);
    if (!target || !user || !skill || !IsActiveOnMap(target)) return false;
    if (!OnSide(target, skill->TargetSide(user->m_bEnemy))) return false;
    if (skill->m_nEffect != kSkillHeal) return true;
    return Recovers(target, HealAmount(user, *skill), skill->m_nModifier[kStatSp]);
}

bool StageScene::UseSkillOnUnit(UnitRecord* target, UnitRecord* user, SkillSlot& slot) {
    if (!CanUseSkillOutsideBattle(user, slot) || !IsValidHealTarget(target, user, slot))
        return false;
    const SkillRecord& skill = *SkillOf(slot);
    if (skill.m_nEffect != kSkillHeal) return true;
    StatEntry& sp = user->m_Stats[kStatSp];
    sp.m_nValue = AddWithin(sp.m_nValue, -int64_t{skill.m_nCost}, 0, sp.m_nBase);
    const int hit = skill.m_nHitRate != 0 ? skill.m_nHitRate : user->GetHitRate();
    ApplyRecovery(target, HealAmount(user, skill), skill.m_nModifier[kStatSp], hit,
                  skill.m_nCritical, skill.m_nAttribute);
    // The skill points are spent whether or not the recovery hit.
    return true;
}

bool StageScene::CanUseItemOnMap(UnitRecord*, ItemSlot& slot) {
    const ItemRecord* item = ItemOf(slot);
    return item && item->m_nKind == kItemMedicine;
}

bool StageScene::IsValidItemTarget(UnitRecord* target, UnitRecord* user, ItemSlot& slot) {
    const ItemRecord* item = ItemOf(slot);
    if (!target || !user || !item || !IsActiveOnMap(target)) return false;
    if (!OnSide(target, item->TargetSide(user->m_bEnemy))) return false;
    if (item->m_nKind != kItemMedicine) return true;
    return Recovers(target, item->m_nModifier[kStatHp], item->m_nModifier[kStatSp]);
}

bool StageScene::UseItemOnUnit(UnitRecord* target, UnitRecord* user, ItemSlot& slot) {
    if (!CanUseItemOnMap(user, slot) || !IsValidItemTarget(target, user, slot)) return false;
    // The record is taken before the inventory changes: the slot may be an
    // inventory row that empties when its last item goes.
    const ItemRecord& item = *ItemOf(slot);
    const int32_t itemId = slot.m_nItem;
    if (item.m_nKind != kItemMedicine) return true;
    Progress.AddItem(itemId, -1);
    int amounts[2];
    for (int stat : {kStatHp, kStatSp}) {
        const int32_t modifier = item.m_nModifier[stat];
        amounts[stat] =
            item.m_bPercent != 0 ? PercentOfMaximum(Maximum(target, stat), modifier) : modifier;
    }
    ApplyRecovery(target, amounts[kStatHp], amounts[kStatSp], item.m_nHitRate, item.m_nCritical,
                  item.m_nAttribute);
    // The item is used up even when the recovery missed.
    return true;
}

bool StageScene::ApplyRecovery(UnitRecord* target, int hp, int sp, int hit, int critical,
                               int attribute) {
    if (!target || !PercentChance(hit)) return false;
    int64_t hpAmount = hp;
    int64_t spAmount = sp;
    if (attribute != 0) {
        const int64_t rate =
            ClassTable.CheckedVectorAt(target->m_nClass).m_DamageRate.CheckedVectorAt(attribute);
        hpAmount = hpAmount * rate / 100;
        spAmount = spAmount * rate / 100;
    }
    if (PercentChance(critical)) hpAmount *= 2;
    StatEntry& hpStat = target->m_Stats[kStatHp];
    StatEntry& spStat = target->m_Stats[kStatSp];
    const int64_t newHp = hpStat.m_nValue + hpAmount;
    if (newHp <= 0)
        hpStat.m_nValue = 1;
    else
        hpStat.m_nValue = newHp > hpStat.m_nBase ? hpStat.m_nBase : static_cast<int32_t>(newHp);
    spStat.m_nValue = AddWithin(spStat.m_nValue, spAmount, 0, spStat.m_nBase);
    return true;
}
