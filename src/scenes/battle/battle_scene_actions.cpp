/*
 * Works out what an action would do and then carries it out. PredictAction fills an ActionResult
 * with hit rate, critical rate, attribute and HP amount, changing no unit. ExecuteAction runs the
 * matching Execute method, which calls PredictAction on m_Result again, rolls against those
 * numbers and then changes HP, SP, stats, popups and messages. Skills go through m_Handlers, where
 * the effect number picks both the predicting and the executing method. An HP amount above 0 is
 * damage and one below 0 is healing. m_Result is shared, so the stat changes must run while it
 * still holds the current action.
 */
#include <algorithm>

#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "foundation/number_helpers.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "scenes/battle/battle_formulas.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_sound.h"

namespace {

constexpr int kSoundCritical = 9;

// ChangeStat indexes this list by stat number, so its order must follow the stat numbers. It also
// explains the bare numbers passed to Value below: 2 is こうげき, 3 まもり, 4 まりょく, 5 ていこう and 7 はんのう.
const char* const kStatNames[kStatCount] = {"HP",       "SP",   "こうげき", "まもり", "まりょく",
                                            "ていこう", "わざ", "はんのう", "はやさ"};

// The skill's hit rate, or the weapon's when the skill has none.
int SkillHit(const SkillRecord& skill, const BattleUnit& actor) {
    return skill.m_nHitRate != 0 ? skill.m_nHitRate : actor.BaseHit();
}

}  // namespace

// Side 0 is unit A and side 1 is unit B. Another side gives null, which the skill methods take as
// an action without a unit to act on, so callers must test the result.
BattleUnit* BattleScene::UnitOfSide(int side) {
    if (side == 0) return &m_UnitA;
    if (side == 1) return &m_UnitB;
    return nullptr;
}

// Gives a side number for UnitOfSide. A plain attack goes to the opposite side: an actor with
// m_bEnemy 1 aims at side 0, another at side 1. Skills and items decide through their own record.
// The id is an index into the table that fits actionType, and an attack ignores it.
int BattleScene::TargetSide(const BattleUnit& actor, int actionType, int id) const {
    switch (actionType) {
        case kActionAttack:
            return actor.m_bEnemy != 1 ? 1 : 0;
        case kActionSkill:
        case kActionQuickSkill:
            return SkillTable.CheckedVectorAt(id).TargetSide(actor.m_bEnemy);
        case kActionItem:
            return ItemTable.CheckedVectorAt(id).TargetSide(actor.m_bEnemy);
        default:
            return 0;
    }
}

bool BattleScene::CanUseSkill(const BattleUnit& unit, const SkillSlot& slot, bool quickOnly) const {
    const SkillRecord& skill = SkillTable.CheckedVectorAt(slot.m_nSkill);
    // A record with id 0 counts as an empty slot and cannot be used, whatever SP the unit has.
    if (skill.m_nId == 0) return false;
    if (quickOnly && skill.m_bQuick == 0) return false;
    // SP equal to the cost is enough: 5 SP pay for a skill that costs 5 and leave 0.
    return unit.Value(kStatSp) >= SkillCost(skill);
}

// Dispatches on m_nActionType and reads m_nSkillId or m_nItemId, so those must be set before the
// call. An unknown action type leaves the result as it was.
void BattleScene::PredictAction(ActionResult& result) {
    BattleUnit& actor = Actor();
    BattleUnit& target = Other();
    switch (m_nActionType) {
        case kActionAttack:
            PredictAttack(result, actor, target);
            break;
        case kActionSkill:
        case kActionQuickSkill:
            PredictSkill(result, actor, SkillTable.CheckedVectorAt(m_nSkillId), target);
            break;
        case kActionItem:
            PredictItem(result, actor, ItemTable.CheckedVectorAt(m_nItemId), target);
            break;
        default:
            break;
    }
}

// A plain attack is measured like a physical skill with power 0 and HP modifier 0. Hit and
// critical rates are both weighed against the target's stat 7, and the weapon supplies base rates
// and attribute.
void BattleScene::PredictAttack(ActionResult& result, BattleUnit& actor, BattleUnit& target) {
    result.pActor = &actor;
    result.pTarget = &target;
    result.nHit = actor.HitChance(actor.BaseHit(), target.Value(7));
    result.nCritical = actor.CritChance(actor.WeaponCritical(), target.Value(7));
    const int amount = DamageFormula(actor.Value(2), target.Value(3), 0, 0);
    result.nAttribute = actor.WeaponAttribute();
    result.nAmount = ApplyDefenceReduction(target, amount, result.nAttribute);
}

void BattleScene::PredictSkill(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                               BattleUnit&) {
    result.pActor = &actor;
    // The target comes from the skill's own side rule, not from the opponent passed in, so a skill
    // can act on its user. The pointer is stored even when null, and DrawActionInfo tests it
    // before it shows HP.
    BattleUnit* unit = UnitOfSide(TargetSide(actor, m_nActionType, skill.m_nId));
    result.pTarget = unit;
    const int effect = skill.m_nEffect;
    // An effect kind outside the table predicts nothing.
    if (effect < 0 || effect >= 7) return;
    (this->*m_Handlers[effect].pPredict)(result, actor, skill, unit);
}

// Pits the actor's stat 2 against the unit's stat 3. The plain rates are written first so that a
// skill without a unit still reports a hit rate; with a unit they are then replaced by rates
// weighed against its stat 7.
void BattleScene::PredictPhysical(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                                  BattleUnit* unit) {
    result.nHit = SkillHit(skill, actor);
    result.nCritical = skill.m_nCritical;
    // Attribute 0 on the skill means it has none of its own, so the weapon's is used. PredictMagic
    // has no such fallback.
    result.nAttribute = skill.m_nAttribute != 0 ? skill.m_nAttribute : actor.WeaponAttribute();
    // Without a unit to act on there is nothing to measure against.
    if (!unit) return;
    result.nHit = actor.HitChance(result.nHit, unit->Value(7));
    result.nCritical = actor.CritChance(skill.m_nCritical, unit->Value(7));
    const int amount =
        DamageFormula(actor.Value(2), unit->Value(3), skill.m_nPower, skill.m_nModifier[kStatHp]);
    result.nAmount = ApplyDefenceReduction(*unit, amount, result.nAttribute);
}

// Follows the same steps as PredictPhysical, but sets stat 4 against stat 5 and takes the
// attribute from the skill alone.
void BattleScene::PredictMagic(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                               BattleUnit* unit) {
    result.nHit = SkillHit(skill, actor);
    result.nCritical = skill.m_nCritical;
    result.nAttribute = skill.m_nAttribute;
    if (!unit) return;
    result.nHit = actor.HitChance(result.nHit, unit->Value(7));
    result.nCritical = actor.CritChance(skill.m_nCritical, unit->Value(7));
    const int amount =
        DamageFormula(actor.Value(4), unit->Value(5), skill.m_nPower, skill.m_nModifier[kStatHp]);
    result.nAmount = ApplyDefenceReduction(*unit, amount, result.nAttribute);
}

// Sorts a signed amount into the right reduction. HealAmount turns positive input into 0, so
// sending damage there would lose it.
int BattleScene::SignedAmount(BattleUnit& unit, int amount, int attribute) {
    // Healing through the heal rate, damage through the defence; 0 stays 0.
    if (amount < 0) return HealAmount(unit, amount, attribute);
    if (amount > 0) return ApplyDefenceReduction(unit, amount, attribute);
    return 0;
}

// The healing formula gives a positive number for healing, while amounts here count healing as
// negative, hence the sign change. A formula result of 30 becomes -30 and is treated as healing; a
// result of -20 becomes 20 and is reduced by defence like damage. The hit rate is not weighed
// against the unit's stat 7.
void BattleScene::PredictHeal(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                              BattleUnit* unit) {
    result.nHit = SkillHit(skill, actor);
    result.nCritical = skill.m_nCritical;
    result.nAttribute = skill.m_nAttribute;
    if (!unit) return;
    // Negated in 64 bits: an HP change of INT_MIN from the file stays harm.
    const int amount = ClampToInt(
        -int64_t{HealFormula(actor.Value(4), skill.m_nPower, skill.m_nModifier[kStatHp])});
    result.nAmount = SignedAmount(*unit, amount, result.nAttribute);
}

// Like PredictHeal, but the skill's HP modifier is the amount itself and the actor's stats play no
// part in it. A modifier of 50 enters SignedAmount as -50.
void BattleScene::PredictFixedHeal(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                                   BattleUnit* unit) {
    result.nHit = SkillHit(skill, actor);
    result.nCritical = skill.m_nCritical;
    result.nAttribute = skill.m_nAttribute;
    if (!unit) return;
    const int amount = ClampToInt(-int64_t{skill.m_nModifier[kStatHp]});
    result.nAmount = SignedAmount(*unit, amount, result.nAttribute);
}

// Does not look at the unit, so the skill's or weapon's hit rate stands unweighed: a skill rate of
// 80 stays 80.
void BattleScene::PredictSpecial(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                                 BattleUnit*) {
    result.nHit = SkillHit(skill, actor);
    result.nCritical = skill.m_nCritical;
    result.nAttribute = skill.m_nAttribute;
}

void BattleScene::PredictItem(ActionResult& result, BattleUnit& actor, ItemRecord& item,
                              BattleUnit&) {
    if (item.m_nKind != kItemMedicine) return;
    result.pActor = &actor;
    // Medicine acts on its user, so actor and target are the same unit. ExecuteItem later heals
    // whichever unit is stored here.
    result.pTarget = &actor;
    result.nHit = item.m_nHitRate;
    result.nCritical = item.m_nCritical;
    const int modifier = item.m_nModifier[kStatHp];
    // With m_bPercent set, the modifier is a share of the user's base HP; otherwise it is a number
    // of points.
    const int heal = item.m_bPercent ? PercentOf(actor.Base(kStatHp), modifier) : modifier;
    const int amount = ClampToInt(-int64_t{heal});  // INT_MIN never turns into healing
    result.nAttribute = item.m_nAttribute;
    result.nAmount = HealAmount(actor, amount, result.nAttribute);
}

// The return value is 0 for each action type; the outcome is left in m_Result, the units, their
// popups and m_Messages.
int BattleScene::ExecuteAction() {
    BattleUnit& actor = Actor();
    BattleUnit& target = Other();
    switch (m_nActionType) {
        case kActionAttack:
            ExecuteAttack(actor, target);
            break;
        case kActionSkill:
        case kActionQuickSkill:
            ExecuteSkill(actor, SkillTable.CheckedVectorAt(m_nSkillId), target);
            break;
        case kActionItem:
            // The user is passed as the target too, so a miss and the item's stat changes land on
            // the same unit that PredictItem heals.
            ExecuteItem(actor, ItemTable.CheckedVectorAt(m_nItemId), actor);
            break;
        default:
            break;
    }
    return 0;
}

// Popup kinds set in this file are 0 for a miss, 1 for damage and 3 for healing.
void BattleScene::Miss(BattleUnit& unit) {
    unit.m_Popup.nValue = 0;
    unit.m_Popup.bActive = 1;
    unit.m_Popup.nKind = 0;
}

bool BattleScene::CriticalRoll() const {
    return PercentChance(m_Result.nCritical);
}

void BattleScene::ExecuteAttack(BattleUnit&, BattleUnit& target) {
    // Predicts afresh instead of relying on numbers from an earlier preview. That also undoes the
    // doubling a previous critical left in m_Result, which would otherwise be doubled again.
    PredictAction(m_Result);
    if (!PercentChance(m_Result.nHit)) {
        Miss(target);
        return;
    }
    if (CriticalRoll()) {
        PlaySystemSound(kSoundCritical);
        m_Result.nAmount *= 2;  // amounts are bounded to 999
    }
    ApplyDamage(target, m_Result.nAmount);
    // Set after ApplyDamage, which fills in the popup's value and active flag but not its kind.
    target.m_Popup.nKind = 1;
}

void BattleScene::ExecuteSkill(BattleUnit& actor, SkillRecord& skill, BattleUnit&) {
    BattleUnit* unit = UnitOfSide(TargetSide(actor, m_nActionType, skill.m_nId));
    int took = 0;
    const int effect = skill.m_nEffect;
    if (effect >= 0 && effect < 7) took = (this->*m_Handlers[effect].pExecute)(actor, skill, unit);
    // SP is paid when the effect reports 1, or on failure too unless m_bFreeOnFail is set. With 12
    // SP and a cost of 5, a miss leaves 7 SP when the flag is 0 and 12 when it is set. An effect
    // number outside the table counts as a failure.
    if (took == 1 || SystemData.m_bFreeOnFail == 0)
        actor.ValueRef(kStatSp) =
            std::clamp(actor.Value(kStatSp) - SkillCost(skill), 0, actor.Base(kStatSp));
}

// Returns 1 when the effect took and 0 when it did not, which is what ExecuteSkill uses to decide
// on the SP cost. The other skill Execute methods keep the same meaning.
int BattleScene::ExecuteDamage(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit) {
    PredictAction(m_Result);
    const bool hit = PercentChance(m_Result.nHit);
    // A unit effect aimed at time or terrain has no unit to act on: it misses.
    if (!unit) return 0;
    if (!hit) {
        Miss(*unit);
        return 0;
    }
    if (CriticalRoll()) {
        PlaySystemSound(kSoundCritical);
        m_Result.nAmount *= 2;  // amounts are bounded to 999
    }
    ApplyDamage(*unit, m_Result.nAmount);
    unit->m_Popup.nKind = 1;
    ApplyStatChanges(actor, skill, *unit);
    return 1;
}

// The HP amount of a heal or support effect: healing as healing, damage that
// never takes the last hit point.
static void ApplyHealOrHarm(BattleScene& scene, BattleUnit& unit, int amount) {
    if (amount < 0) {
        scene.ApplyHeal(unit, amount);
        unit.m_Popup.nKind = 3;
    } else if (amount > 0) {
        const int before = unit.Value(kStatHp);
        // Keeps at least 1 HP, so this harm cannot bring a unit down and m_nDown needs no update.
        // With 5 HP and an amount of 20, the difference is -15, the unit ends at 1 HP and the
        // popup shows 4, the loss that really happened. The subtraction is done in 64 bits to
        // avoid overflow.
        int after = static_cast<int>(std::max<int64_t>(int64_t{before} - amount, 1));
        after = std::min(after, unit.Base(kStatHp));
        unit.ValueRef(kStatHp) = after;
        unit.m_Popup.nValue = before - after;
        unit.m_Popup.bActive = 1;
        unit.m_Popup.nKind = 1;
    }
}

int BattleScene::ExecuteHeal(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit) {
    PredictAction(m_Result);
    const bool hit = PercentChance(m_Result.nHit);
    if (!unit) return 0;
    if (!hit) {
        Miss(*unit);
        return 0;
    }
    // Doubling keeps the sign, so a critical strengthens healing and harm alike: -40 becomes -80.
    // No critical sound is played here.
    if (CriticalRoll()) m_Result.nAmount *= 2;  // amounts are bounded to 999
    ApplyHealOrHarm(*this, *unit, m_Result.nAmount);
    ApplyStatChanges(actor, skill, *unit);
    return 1;
}

int BattleScene::ExecuteDamageCut(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit) {
    PredictAction(m_Result);
    const bool hit = PercentChance(m_Result.nHit);
    if (!unit) return 0;
    if (!hit) {
        Miss(*unit);
        return 0;
    }
    // A critical doubles the cut rather than the HP amount. The cut adds to what the unit already
    // has: 10 plus a critical power of 15 gives 40. It is summed in 64 bits and clamped when
    // stored.
    const int64_t power = CriticalRoll() ? int64_t{skill.m_nPower} * 2 : skill.m_nPower;
    unit->m_nDamageCut = ClampToInt(unit->m_nDamageCut + power);
    ApplyHealOrHarm(*this, *unit, m_Result.nAmount);
    ApplyStatChanges(actor, skill, *unit);
    return 1;
}

int BattleScene::ExecuteTimeShift(BattleUnit& actor, SkillRecord& skill, BattleUnit*) {
    PredictAction(m_Result);
    if (!PercentChance(m_Result.nHit)) return 0;
    // Must come before BuildTimeline: it changes m_nCurrentTurn, from which the forecast starts,
    // and finds its goal by position among the entries that a rebuild would replace.
    ShiftTimeline(skill.m_nPower, actor);
    // The effect gives its unit a further action at once (the quick action
    // back, or a full gauge), but once only until the turn moves on: a free
    // time skill that a rule picks again and again would hold the battle for ever.
    const bool followUp = actor.m_bTimeFollowUp == 0;
    actor.m_bTimeFollowUp = 1;
    const bool quick = m_nActionType == kActionQuickSkill;
    // An ordinary action gives the quick action back at each use; a quick one does so the first
    // time only, until AdvanceTurn clears m_bTimeFollowUp.
    if (followUp || !quick) actor.m_bQuickUsed = 0;
    if (followUp && !quick) {
        // One action costs 1000 gauge, so this pays for a further one. A gauge of 300 becomes
        // 1300.
        actor.m_nGauge = ClampToInt(int64_t{actor.m_nGauge} + 1000);
        BuildTimeline(1);
    } else {
        BuildTimeline(0);
    }
    return 1;
}

int BattleScene::ExecuteTerrainChange(BattleUnit&, SkillRecord& skill, BattleUnit*) {
    PredictAction(m_Result);
    if (!PercentChance(m_Result.nHit)) return 0;
    // The skill's power is a land number counted from 1: power 3 picks index 2.
    const int64_t index = int64_t{skill.m_nPower} - 1;  // in 64 bits: the power may be INT_MIN
    // A land outside the table changes nothing, yet still reports 1, so ExecuteSkill charges the
    // SP.
    if (index < 0 || index >= static_cast<int64_t>(LandTable.size())) return 1;
    const int n = static_cast<int>(index);
    LandRecord previous;
    previous.Reset();
    // The old land is fetched before m_nTerrain changes, because both units need it to move their
    // modifiers from the old land to the new one.
    previous = LandTable.CheckedVectorAt(m_nTerrain);
    m_nTerrain = n;
    LoadBackground(n);
    m_UnitA.ApplyModifiers(n, &previous);
    m_UnitB.ApplyModifiers(n, &previous);
    const LandRecord& land = LandTable.CheckedVectorAt(n);
    const int limit = TurnLimitOn(land);
    // The forecast runs up to the turn limit, so it is rebuilt when the new land has effect 1 or
    // the limit differs, as when leaving a land that scaled it.
    if (land.m_nEffect == 1 || m_nTurnLimit != limit) {
        m_nTurnLimit = limit;
        BuildTimeline(0);
    }
    return 1;
}

void BattleScene::ExecuteItem(BattleUnit& actor, ItemRecord& item, BattleUnit& target) {
    if (item.m_nKind != kItemMedicine) return;
    PredictAction(m_Result);
    if (!PercentChance(m_Result.nHit)) {
        // A miss returns before AddItem, so the item stays in the inventory.
        Miss(target);
        return;
    }
    if (CriticalRoll()) m_Result.nAmount *= 2;  // amounts are bounded to 999
    BattleUnit& healed = m_Result.pTarget ? *m_Result.pTarget : actor;
    ApplyHeal(healed, m_Result.nAmount);
    healed.m_Popup.nKind = 3;
    ApplyItemStatChanges(actor, item, target);
    Progress.AddItem(item.m_nId, -1);
}

// Spreads the amount at random, then cuts it to 0..999, which also bounds a doubled critical. The
// popup shows the damage dealt even beyond the HP left: with 10 HP and 25 dealt, HP becomes 0,
// m_nDown is set and the popup shows 25.
int BattleScene::ApplyDamage(BattleUnit& target, int amount) {
    const int dealt = std::clamp(RandomSpread(amount), 0, 999);
    target.ValueRef(kStatHp) = std::clamp(target.Value(kStatHp) - dealt, 0, target.Base(kStatHp));
    if (target.Value(kStatHp) == 0) target.m_nDown = 1;
    target.m_Popup.nValue = dealt;
    target.m_Popup.bActive = 1;
    return dealt;
}

// Expects healing as a negative amount and keeps the result in -999..0. Positive input is made 0
// first, so damage that gets here has no effect.
int BattleScene::HealAmount(BattleUnit& target, int amount, int attribute) {
    const int a = amount > 0 ? 0 : amount;
    const int b = ApplyAttributeRate(target, a, attribute);
    const int c = PercentOf(b, SystemData.m_nHealRate);
    return std::clamp(c, -999, 0);
}

// Subtracting a negative amount raises HP, up to the base value. At 30 of 40 HP, an amount of -25
// gives 40 and the popup still shows 25. An amount of 0 leaves the popup untouched.
void BattleScene::ApplyHeal(BattleUnit& target, int amount) {
    const int a = std::clamp(amount, -999, 0);
    target.ValueRef(kStatHp) = std::clamp(target.Value(kStatHp) - a, 0, target.Base(kStatHp));
    if (target.Value(kStatHp) == 0) target.m_nDown = 1;
    if (a != 0) {
        target.m_Popup.nValue = -a;
        target.m_Popup.bActive = 1;
    }
}

// The attribute rate is applied before the clamp, so the final change stays within -999..999 even
// when the rate enlarges it.
int BattleScene::ClampStatChange(BattleUnit& unit, int amount, int attribute) {
    return std::clamp(ApplyAttributeRate(unit, amount, attribute), -999, 999);
}

// The new value is held in 0..maximum, but the message names the requested change: a stat of 5
// with a change of -8 becomes 0 and the line reads 8. A change of 0 adds no line.
void BattleScene::ChangeStat(BattleUnit& unit, int stat, int change, int maximum) {
    if (change == 0) return;
    unit.ValueRef(stat) =
        static_cast<int>(std::clamp<int64_t>(int64_t{unit.Value(stat)} + change, 0, maximum));
    const std::string& name = SjisLiteral(kStatNames[stat]);
    if (change > 0)
        AppendFormatLine(m_Messages, SjisLiteral("%s の %s + %d").c_str(), unit.m_strName.c_str(),
                         name.c_str(), change);
    else
        AppendFormatLine(m_Messages, SjisLiteral("%s の %s - %d").c_str(), unit.m_strName.c_str(),
                         name.c_str(), -change);
}

// Starts at SP because the HP modifier is already part of the amount the prediction worked out. SP
// is capped by the unit's base SP, the other stats by kStatMax.
void BattleScene::ApplyStatChanges(BattleUnit&, SkillRecord& skill, BattleUnit& unit) {
    for (int stat = kStatSp; stat < kStatCount; ++stat) {
        const int change = ClampStatChange(unit, skill.m_nModifier[stat], m_Result.nAttribute);
        ChangeStat(unit, stat, change, stat == kStatSp ? unit.Base(kStatSp) : kStatMax);
    }
}

void BattleScene::ApplyItemStatChanges(BattleUnit&, ItemRecord& item, BattleUnit& unit) {
    for (int stat = kStatSp; stat < kStatCount; ++stat) {
        int modifier = item.m_nModifier[stat];
        // The percentage is taken from each stat's base value, so earlier changes in the battle do
        // not alter what the item gives.
        if (item.m_bPercent) modifier = PercentOf(unit.Base(stat), modifier);
        const int change = ClampStatChange(unit, modifier, m_Result.nAttribute);
        ChangeStat(unit, stat, change, stat == kStatSp ? unit.Base(kStatSp) : kStatMax);
    }
}
