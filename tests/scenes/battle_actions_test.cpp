/*
 * Checks how a battle scene turns a chosen action into a predicted result and then into changed
 * units. A test fills the tables and unit records, lets Begin build a scene from them, names the
 * action with Choose and runs PredictAction or ExecuteAction. Values put in a unit record must be
 * there before Begin, while ValueRef changes a unit of the scene already running. ExecuteAction
 * needs no PredictAction before it and can be run again on the same choice, with HP and SP
 * carrying on. A positive amount is damage, a negative one healing.
 */
#include <gtest/gtest.h>

#include <climits>

#include "battle_fixture.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "foundation/random.h"

namespace {

using BattleActionTest = BattleTest;

TEST_F(BattleActionTest, AttackPredictionUsesWeaponAndDefence) {
    ally_.m_Equip[0] = ItemSlot(1, 1);
    ally_.m_Stats[2].m_nValue = 30;
    Begin();
    // Set on the scene's unit and not in the enemy record, so the second Begin below brings back
    // 10 and the unarmed hit is 90 + (10 - 10).
    scene_->m_UnitB.ValueRef(7) = 4;  // reaction
    Choose(true, kActionAttack);
    scene_->PredictAction(scene_->m_Result);
    // This reference ends with the scene: the next Begin replaces it, which is why the second half
    // reads m_Result through scene_ again.
    const ActionResult& r = scene_->m_Result;
    EXPECT_EQ(r.pActor, &scene_->m_UnitA);
    EXPECT_EQ(r.pTarget, &scene_->m_UnitB);
    EXPECT_EQ(r.nHit, 86);       // weapon 80 + (10 - 4)
    EXPECT_EQ(r.nCritical, 16);  // weapon 10 + (10 - 4)
    EXPECT_EQ(r.nAttribute, 1);
    EXPECT_EQ(r.nAmount, 40);  // (30 - 10) at 200 %

    // Without a weapon: hit 90, no critical, no attribute.
    ally_.m_Equip[0] = ItemSlot();
    Begin();
    Choose(true, kActionAttack);
    scene_->PredictAction(scene_->m_Result);
    EXPECT_EQ(scene_->m_Result.nHit, 90);
    EXPECT_EQ(scene_->m_Result.nCritical, 0);
    EXPECT_EQ(scene_->m_Result.nAmount, 20);
}

TEST_F(BattleActionTest, SkillPredictionsByEffectKind) {
    ally_.m_Stats[2].m_nValue = 25;
    ally_.m_Stats[4].m_nValue = 18;
    // A skill hit rate of 0 falls back on the weapon's, 90 when unarmed, as the physical and heal
    // cases show. Technique and reaction are both 10 here, so they shift none of the rates.
    const int physical = AddSkill(kSkillWeaponAttack, 1, 5, 0, 0);
    // The HP change is meant from the target's side: a positive one takes damage off an attack,
    // and in a support skill it becomes a negative amount, which is healing.
    SkillTable[physical].m_nModifier[kStatHp] = 3;
    const int magic = AddSkill(kSkillMagicAttack, 1, 4, 70, 5);
    const int heal = AddSkill(kSkillHeal, 0, 2, 0, 0);
    const int fixed = AddSkill(kSkillSupport, 0, 0, 60, 0);
    SkillTable[fixed].m_nModifier[kStatHp] = 12;
    const int overkill = AddSkill(kSkillWeaponAttack, 1, 0, 100, 0);
    SkillTable[overkill].m_nModifier[kStatHp] = 500;
    const struct {
        int skill, hit, critical, amount;
        bool targetA;
    } cases[] = {
        {physical, 90, 0, 17, false},  // weapon hit 90; 25 + 5 - 10 - 3
        {magic, 70, 5, 12, false},     // 18 + 4 - 10 against resistance
        {heal, 90, 0, -20, true},      // -(18 + 2) healing, no technique adjustment
        {fixed, 60, 0, -12, true},     // a positive HP change heals
        {overkill, 100, 0, 0, false},  // an HP change above the result deals 0
    };
    for (const auto& c : cases) {
        Begin();
        Choose(true, kActionSkill, c.skill);
        // A marker no case can produce: if PredictAction left the amount alone, 777 would show up.
        // The time skill below relies on the same marker to prove the opposite.
        scene_->m_Result.nAmount = 777;
        scene_->PredictAction(scene_->m_Result);
        const ActionResult& r = scene_->m_Result;
        EXPECT_EQ(r.nHit, c.hit) << c.skill;
        EXPECT_EQ(r.nCritical, c.critical) << c.skill;
        EXPECT_EQ(r.nAmount, c.amount) << c.skill;
        EXPECT_EQ(r.pTarget, c.targetA ? &scene_->m_UnitA : &scene_->m_UnitB) << c.skill;
    }
    // A time effect keeps the previous amount.
    const int time = AddSkill(kSkillTime, 2, 1, 50, 0);
    Begin();
    Choose(true, kActionSkill, time);
    scene_->m_Result.nAmount = 777;
    scene_->PredictAction(scene_->m_Result);
    EXPECT_EQ(scene_->m_Result.nAmount, 777);
    EXPECT_EQ(scene_->m_Result.pTarget, nullptr);
    EXPECT_EQ(scene_->m_Result.nHit, 50);
}

// One choice is executed three times and only the attacker changes, so the target's HP runs 100,
// 80, 0. Popup kind 0 stands for a miss and 1 for damage.
TEST_F(BattleActionTest, AttackMissesHitsAndCriticals) {
    Begin();
    Choose(true, kActionAttack);
    BattleUnit& target = scene_->m_UnitB;
    scene_->m_UnitA.ValueRef(2) = 30;

    scene_->m_UnitA.ValueRef(6) = -100;  // hit 90 - 110: never hits
    scene_->ExecuteAction();
    EXPECT_EQ(target.Value(kStatHp), 100);
    EXPECT_EQ(target.m_Popup.bActive, 1);
    EXPECT_EQ(target.m_Popup.nKind, 0);
    EXPECT_EQ(target.m_Popup.nValue, 0);

    scene_->m_UnitA.ValueRef(6) = 20;  // hit 100, critical 0
    scene_->ExecuteAction();
    EXPECT_EQ(target.Value(kStatHp), 80);
    EXPECT_EQ(target.m_Popup.nKind, 1);
    EXPECT_EQ(target.m_Popup.nValue, 20);

    // The weapon goes on the unit itself because the scene has already begun. Its hit becomes 80 +
    // (210 - 10), so this blow cannot miss, and its 80 damage takes exactly the 80 HP left.
    scene_->m_UnitA.m_Equip[0] = ItemSlot(1, 1);  // critical 10 + 200: always; doubled
    scene_->m_UnitA.ValueRef(6) = 210;
    scene_->ExecuteAction();
    EXPECT_EQ(target.Value(kStatHp), 0);  // (30 - 10) at 200 % = 40, doubled
    EXPECT_EQ(target.m_Popup.nValue, 80);
    EXPECT_EQ(target.m_nDown, 1);
}

TEST_F(BattleActionTest, SkillCostIsPaidUnlessAMissIsFree) {
    const int skill = AddSkill(kSkillMagicAttack, 1, 5, 100, 0);
    SkillTable[skill].m_nCost = 8;
    for (int freeOnFail : {1, 0}) {
        SystemData.m_bFreeOnFail = freeOnFail;
        Begin();
        Choose(true, kActionSkill, skill);
        // Hit is 100 + (-1000 - 10), far below 0; putting 10 back later restores a sure 100.
        scene_->m_UnitA.ValueRef(6) = -1000;  // misses
        scene_->ExecuteAction();
        // With free misses SP runs 20, 12, 4 over the three executions; otherwise 12, 4 and then
        // 0, since 4 - 8 is cut off.
        EXPECT_EQ(scene_->m_UnitA.Value(kStatSp), freeOnFail ? 20 : 12);
        scene_->m_UnitA.ValueRef(6) = 10;
        scene_->ExecuteAction();
        EXPECT_EQ(scene_->m_UnitA.Value(kStatSp), freeOnFail ? 12 : 4);
        // The only damage so far is the second execution's 10 + 5 - 10 = 5, so the miss cost no
        // HP.
        EXPECT_EQ(scene_->m_UnitB.Value(kStatHp), 95);
        scene_->ExecuteAction();  // SP never below 0
        EXPECT_EQ(scene_->m_UnitA.Value(kStatSp), freeOnFail ? 4 : 0);
    }
}

TEST_F(BattleActionTest, HealAndSupportEffectsOnHp) {
    const int heal = AddSkill(kSkillHeal, 0, 30, 100, 0);
    const int harm = AddSkill(kSkillSupport, 1, 0, 100, 0);
    SkillTable[harm].m_nModifier[kStatHp] = -500;
    Begin();
    Choose(true, kActionSkill, heal);
    scene_->ExecuteAction();  // at full HP: stays full, shows the healed amount
    EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), 100);
    // A healing popup shows the full 10 + 30 even when no HP was missing, whereas the harm below
    // shows the 99 HP really lost, not 500.
    EXPECT_EQ(scene_->m_UnitA.m_Popup.nValue, 40);
    EXPECT_EQ(scene_->m_UnitA.m_Popup.nKind, 3);

    Choose(true, kActionSkill, harm);  // 500 damage leaves 1 HP, no spread
    scene_->ExecuteAction();
    EXPECT_EQ(scene_->m_UnitB.Value(kStatHp), 1);
    EXPECT_EQ(scene_->m_UnitB.m_nDown, 0);
    EXPECT_EQ(scene_->m_UnitB.m_Popup.nValue, 99);
    EXPECT_EQ(scene_->m_UnitB.m_Popup.nKind, 1);
}

TEST_F(BattleActionTest, CriticalDamageCutDoublesThePowerOnly) {
    // A critical rate of 1000 makes the critical certain, so the cut of 7 must come out as 14.
    const int guard = AddSkill(kSkillGuard, 0, 7, 100, 1000);
    SkillTable[guard].m_nModifier[kStatHp] = 10;
    Begin();
    scene_->m_UnitA.ValueRef(kStatHp) = 50;
    Choose(true, kActionSkill, guard);
    scene_->ExecuteAction();
    EXPECT_EQ(scene_->m_UnitA.m_nDamageCut, 14);
    EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), 60);  // healed 10, not 20
}

// HP amounts at the int limits from Skill.dat and Item.dat keep their sign:
// harm stays harm (down to 1 HP) and a medicine never heals by it.
TEST_F(BattleActionTest, HpAmountsAtTheIntLimitsKeepTheirSign) {
    const int heal = AddSkill(kSkillHeal, 0, INT_MIN);  // the formula gives 0 before the change
    const int support = AddSkill(kSkillSupport, 0, 0);
    enum Source { kHealSkill, kSupportSkill, kMedicine, kPercentMedicine };
    // INT_MIN has no positive counterpart in an int, so merely flipping its sign would overflow;
    // INT_MIN + 1 is the lowest value that can be flipped. Testing both shows that the edge
    // behaves like its neighbour: harm stops at 999 and a medicine gives 0.
    const struct {
        Source source;
        int value, amount, hp;
    } cases[] = {
        {kHealSkill, INT_MIN, 999, 1},      {kHealSkill, INT_MIN + 1, 999, 1},
        {kSupportSkill, INT_MIN, 999, 1},   {kSupportSkill, INT_MIN + 1, 999, 1},
        {kMedicine, INT_MIN, 0, 50},        {kMedicine, INT_MIN + 1, 0, 50},
        {kPercentMedicine, INT_MIN, 0, 50}, {kPercentMedicine, INT_MIN + 1, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " value " << c.value);
        // Refilled in each round, because a medicine that hits is taken out of the inventory.
        Progress.m_Inventory.assign(4, ItemSlot());
        Progress.AddItem(2, 1);
        SkillTable[heal].m_nModifier[kStatHp] = c.value;
        SkillTable[support].m_nModifier[kStatHp] = c.value;
        ItemTable[2].m_nModifier[kStatHp] = c.value;
        ItemTable[2].m_bPercent = c.source == kPercentMedicine ? 1 : 0;
        Begin();
        // Skills start from full HP so that the fall to 1 is plain; medicines start from 50 so
        // that wrong healing as well as wrong harm would show.
        scene_->m_UnitA.ValueRef(kStatHp) =
            c.source == kHealSkill || c.source == kSupportSkill ? 100 : 50;
        if (c.source == kHealSkill || c.source == kSupportSkill)
            Choose(true, kActionSkill, c.source == kHealSkill ? heal : support);
        else
            Choose(true, kActionItem, 2);
        scene_->PredictAction(scene_->m_Result);
        EXPECT_EQ(scene_->m_Result.nAmount, c.amount);
        scene_->ExecuteAction();
        EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), c.hp);
    }
}

TEST_F(BattleActionTest, MedicineIsUsedUpOnlyWhenItHits) {
    Progress.m_Inventory.assign(4, ItemSlot());
    Progress.AddItem(2, 2);
    Begin();
    scene_->m_UnitA.ValueRef(kStatHp) = 50;
    Choose(true, kActionItem, 2);
    // The hit rate is read from the table when the action runs, so changing it after Begin still
    // takes effect.
    ItemTable[2].m_nHitRate = 0;  // misses
    scene_->ExecuteAction();
    EXPECT_EQ(Progress.CountItem(2), 2);
    EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), 50);
    EXPECT_EQ(scene_->m_UnitA.m_Popup.nKind, 0);

    ItemTable[2].m_nHitRate = 100;
    scene_->ExecuteAction();
    EXPECT_EQ(Progress.CountItem(2), 1);
    // 50 + 30, on the user; the enemy's untouched HP below shows that the medicine went to nobody
    // else.
    EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), 80);
    EXPECT_EQ(scene_->m_UnitA.m_Popup.nKind, 3);
    EXPECT_EQ(scene_->m_UnitB.Value(kStatHp), 100);
}

TEST_F(BattleActionTest, CanUseSkillNeedsARealSkillTheQuickFlagAndSp) {
    const int normal = AddSkill(kSkillMagicAttack, 1, 0);
    const int quick = AddSkill(kSkillMagicAttack, 1, 0);
    SkillTable[quick].m_bQuick = 1;
    SkillTable[quick].m_nCost = 20;
    Begin();
    // A reference to the scene's own unit, so the SP lowered further down is seen by the last
    // check.
    const BattleUnit& unit = scene_->m_UnitA;
    // Skill id 0 is an empty slot. The last argument asks for quick skills only, and SP equal to
    // the cost is enough: 20 passes, 19 does not.
    EXPECT_FALSE(scene_->CanUseSkill(unit, SkillSlot(0), false));
    EXPECT_TRUE(scene_->CanUseSkill(unit, SkillSlot(normal), false));
    EXPECT_FALSE(scene_->CanUseSkill(unit, SkillSlot(normal), true));
    EXPECT_TRUE(scene_->CanUseSkill(unit, SkillSlot(quick), true));
    scene_->m_UnitA.ValueRef(kStatSp) = 19;
    EXPECT_FALSE(scene_->CanUseSkill(unit, SkillSlot(quick), false));
}

TEST_F(BattleActionTest, TerrainChangeSwapsModifiersAndTurnLimit) {
    // A terrain skill's power is the land's id plus one, so 3 means land 2. Power 9 points past
    // the last land, and INT_MIN checks that taking one off does not wrap round to a valid id.
    const int toMinus = AddSkill(kSkillTerrain, 3, 3, 100, 0);  // land 2
    const int toTime = AddSkill(kSkillTerrain, 3, 5, 100, 0);   // land 4
    const int toNowhere = AddSkill(kSkillTerrain, 3, 9, 100, 0);
    const int belowAll = AddSkill(kSkillTerrain, 3, INT_MIN, 100, 0);
    // The global link is emptied so that the link handed to Begin is the only source of the units
    // and the land.
    g_BattleStage = BattleStageLink();
    scene_ = std::make_unique<BattleScene>();
    BattleStageLink link;
    link.pAlly = &ally_;
    link.pEnemy = &enemy_;
    link.bAllyPhase = 1;
    link.nLand = 1;
    scene_->Begin(link);
    EXPECT_EQ(scene_->m_UnitA.Value(2), 20);

    Choose(true, kActionSkill, toMinus);
    scene_->ExecuteAction();
    EXPECT_EQ(scene_->m_nTerrain, 2);
    EXPECT_EQ(scene_->m_UnitA.Value(2), 0);  // +10 off, -10 on
    EXPECT_EQ(scene_->m_UnitB.Value(2), 0);

    Choose(true, kActionSkill, toTime);
    scene_->ExecuteAction();
    EXPECT_EQ(scene_->m_nTurnLimit, 14);  // 27 at 50 %, rounded
    // Land 2's -10 is taken back, 0 + 10, and land 4 brings no attack change of its own.
    EXPECT_EQ(scene_->m_UnitA.Value(2), 10);

    for (const int skill : {toNowhere, belowAll}) {  // no such land: a hit that changes nothing
        Choose(true, kActionSkill, skill);
        scene_->ExecuteAction();
        EXPECT_EQ(scene_->m_nTerrain, 4);
        EXPECT_EQ(scene_->m_nTurnLimit, 14);
    }
}

// However large the land's percentage, the battle lasts at most 9999 turns,
// from its start and after a terrain effect.
TEST_F(BattleActionTest, BattleTimeInPercentStaysWithinTheTurnCut) {
    const int toTime = AddSkill(kSkillTerrain, 3, 5, 100, 0);  // land 4
    // 27 x INT_MAX does not fit an int, so the product must not be formed in one before it is
    // bounded. Halves round away from zero: 13.5 gives 14 and -13.5 gives -14.
    const struct {
        int percent, turns;
    } cases[] = {
        {100000, kMaxBattleTurns},  // 27 000 turns
        {INT_MAX, kMaxBattleTurns},
        {50, 14},
        {-50, -14},  // no turn at all
    };
    for (const auto& c : cases) {
        LandTable[4].m_nEffectValue = c.percent;
        BattleStageLink link;
        link.pAlly = &ally_;
        link.pEnemy = &enemy_;
        link.bAllyPhase = 1;
        link.nLand = 4;
        scene_ = std::make_unique<BattleScene>();
        scene_->Begin(link);
        ASSERT_EQ(scene_->m_nTurnLimit, c.turns) << c.percent;
        // The same percentage is checked by both routes: first as the land the battle starts on,
        // then as the land a skill changes to.
        Begin();  // on land 0, then to land 4
        Choose(true, kActionSkill, toTime);
        scene_->ExecuteAction();
        ASSERT_EQ(scene_->m_nTerrain, 4);
        ASSERT_EQ(scene_->m_nTurnLimit, c.turns) << c.percent;
    }
}

TEST_F(BattleActionTest, PercentTerrainComputesOnTheStartingValue) {
    BattleStageLink link;
    link.pAlly = &ally_;
    link.pEnemy = &enemy_;
    link.bAllyPhase = 1;
    link.nLand = 3;
    scene_ = std::make_unique<BattleScene>();
    scene_->Begin(link);
    EXPECT_EQ(scene_->m_UnitA.Value(2), 15);
    scene_->m_UnitA.ValueRef(2) = 40;  // raised in battle
    LandRecord previous = LandTable[3];
    // The first argument is the id of the land to apply, the second the record of the land to take
    // back. Land 3 had added 5, half of 10, so 5 comes off: 40 - 5. Half of the current 40 would
    // wrongly take 20.
    scene_->m_UnitA.ApplyModifiers(0, &previous);
    EXPECT_EQ(scene_->m_UnitA.Value(2), 35);  // 50 % of the base 10 comes off
}

// Modifiers anywhere in the int range move the stat to its bounds, never
// past them by a wrapped sum.
TEST_F(BattleActionTest, TerrainModifiersAtTheIntLimitsClampTheStat) {
    // The stat is bounded after each of the two steps, not just at the end. With INT_MIN twice,
    // taking it back from 20 rises to kStatMax, then applying it falls to 0; one wide sum would
    // give 20 again.
    const struct {
        int previous, current, value;  // previous 0: no land before
    } cases[] = {
        {INT_MIN, 0, kStatMax}, {INT_MIN + 1, 0, kStatMax},   {INT_MAX, 0, 0},
        {0, INT_MAX, kStatMax}, {0, INT_MAX - 1, kStatMax},   {0, INT_MIN, 0},
        {INT_MIN, INT_MIN, 0},  {INT_MAX, INT_MAX, kStatMax},
    };
    Begin();
    for (const auto& c : cases) {
        LandRecord previous = LandTable[0];
        previous.m_bPercent = 0;
        previous.m_nModifier[2] = c.previous;
        LandTable[0].m_bPercent = 0;
        LandTable[0].m_nModifier[2] = c.current;
        scene_->m_UnitA.ValueRef(2) = 20;
        // Land 0's changed record is what gets applied here; a null previous record means that
        // nothing is taken back first.
        scene_->m_UnitA.ApplyModifiers(0, c.previous != 0 ? &previous : nullptr);
        EXPECT_EQ(scene_->m_UnitA.Value(2), c.value) << c.previous << " then " << c.current;
    }
}

}  // namespace
