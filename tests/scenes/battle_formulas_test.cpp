/*
 * Checks the arithmetic of battle: damage, healing, chances, attribute rates, random spread, stat
 * changes and the choice of target. The free formulas are called with plain numbers, while the
 * methods run on the units of a scene made by Begin. Most tables of cases sit on the edges where
 * truncation, rounding or a bound decides the result. Rates are global settings, changed inside a
 * test and set anew by the fixture before the next one.
 */
#include "scenes/battle/battle_formulas.h"

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "foundation/number_helpers.h"
#include "foundation/random.h"
#include "foundation/sjis_literal.h"

namespace {

using BattleFormulaTest = BattleTest;

// Damage is attack * 1.5 + power - defence * 0.5, truncated and raised to at least 0 before the HP
// change is subtracted. For 1 against 20 that is 1.5 - 10 = -8.5, so 0, and an HP change of 5
// leaves -5.
TEST_F(BattleFormulaTest, DamageAndHealFormulasTruncateAfterTheirProducts) {
    SystemData.m_dAttackRate = 1.5;
    SystemData.m_dDefenceRate = 0.5;
    const struct {
        int attack, defence, power, hpChange, damage;
    } damage[] = {
        {10, 5, 3, 0, 15},   // 15 + 3 - 2.5 = 15.5
        {10, 5, 3, 4, 11},   // the HP change comes off after truncation
        {3, 20, 0, 0, 0},    // a negative result becomes 0
        {1, 20, 0, 5, -5},   // and the HP change may then make it healing
        {10, 5, 0, -7, 19},  // 12.5 -> 12, minus -7
    };
    for (const auto& c : damage)
        EXPECT_EQ(DamageFormula(c.attack, c.defence, c.power, c.hpChange), c.damage)
            << c.attack << " " << c.defence << " " << c.power << " " << c.hpChange;
    // Healing uses the attack rate too, but adds the HP change: 7 * 1.5 + 2 = 12.5 gives 12, and
    // -3 makes it 9. With power -5 the sum is negative and becomes 0 before 4 is added.
    const struct {
        int magic, power, hpChange, heal;
    } heal[] = {{7, 2, 0, 12}, {7, 2, -3, 9}, {0, -5, 4, 4}, {3, 0, 1, 5}};
    for (const auto& c : heal)
        EXPECT_EQ(HealFormula(c.magic, c.power, c.hpChange), c.heal) << c.magic << " " << c.power;
}

TEST_F(BattleFormulaTest, HitAndCriticalChancesTruncateTowardZero) {
    Begin();
    BattleUnit& unit = scene_->m_UnitA;
    SystemData.m_dHitRate = 0.5;
    SystemData.m_dCriticalRate = 0.25;
    // The chance is the base plus the rate times this stat minus the other side's reaction: (3 -
    // 10) * 0.5 = -3.5. The result is not held at 0, so negative chances come back as they are.
    unit.ValueRef(6) = 3;
    const struct {
        int base, reaction, hit, critical;
    } cases[] = {
        {0, 10, -3, 0},    // -3.5 -> -3; a critical base of 0 gives 0
        {80, 10, 76, 78},  // 80 - 3.5, 80 - 1.75
        {90, 0, 91, 90},   // 91.5, 90.75
        {5, 30, -8, -1},   // -8.5 and -1.75: toward zero, not down
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unit.HitChance(c.base, c.reaction), c.hit) << c.base << " " << c.reaction;
        EXPECT_EQ(unit.CritChance(c.base, c.reaction), c.critical) << c.base << " " << c.reaction;
    }
}

TEST_F(BattleFormulaTest, AttributeRatesAndDefenceReduction) {
    Begin();
    BattleUnit& target = scene_->m_UnitB;
    const struct {
        int amount, attribute, damageCut, rated, reduced;
    } cases[] = {
        {7, 0, 0, 7, 7},         // no attribute
        {7, 1, 0, 14, 14},       // 200 %
        {600, 1, 0, 1200, 999},  // doubled before the 999 bound
        {50, 2, 0, 0, 0},        // 0 % turns any damage into 0
        {10, 0, 15, 10, 0},      // below the damage cut
        {-7, 0, 0, -7, 0},       // healing is no damage
        {1500, 0, 400, 1500, 999},
    };
    for (const auto& c : cases) {
        target.m_nDamageCut = c.damageCut;
        EXPECT_EQ(ApplyAttributeRate(target, c.amount, c.attribute), c.rated) << c.amount;
        // This applies the attribute rate itself, so it takes the raw amount. Passing the rated
        // one would count the rate twice.
        EXPECT_EQ(ApplyDefenceReduction(target, c.amount, c.attribute), c.reduced) << c.amount;
    }
    // The product is taken before the division, which truncates toward zero.
    ClassTable[1].m_DamageRate[1] = 150;
    // 7 * 150 = 1050, and 1050 / 100 gives 10; the negative amount gives -10 rather than -11.
    EXPECT_EQ(ApplyAttributeRate(target, 7, 1), 10);
    EXPECT_EQ(ApplyAttributeRate(target, -7, 1), -10);
}

TEST_F(BattleFormulaTest, RandomSpreadDrawsOnePercentInRange) {
    SystemData.m_nSpreadMin = 90;
    SystemData.m_nSpreadMax = 110;
    SRand(1);
    // Takes the number that the seed yields first, then seeds again so that RandomSpread draws the
    // same one. The 21 is the count of percentages from 90 to 110.
    const int first = Rand();
    SRand(1);
    EXPECT_EQ(RandomSpread(10), PercentOf(10, 90 + first % 21));
    for (uint32_t seed = 0; seed < 200; ++seed) {
        SRand(seed);
        const int spread = RandomSpread(10);
        EXPECT_GE(spread, 9);
        EXPECT_LE(spread, 11);
    }
    // An empty range gives its minimum and still draws once.
    SystemData.m_nSpreadMin = 120;
    SystemData.m_nSpreadMax = 80;
    SRand(5);
    EXPECT_EQ(RandomSpread(10), 12);
    // After the seed 5, this must be the second number drawn. If RandomSpread skipped its draw for
    // an empty range, it would be the first and later rolls would shift.
    const int next = Rand();
    SRand(5);
    Rand();
    EXPECT_EQ(Rand(), next);
}

TEST_F(BattleFormulaTest, HealAmountAndApplyHealBounds) {
    Begin();
    BattleUnit& unit = scene_->m_UnitA;
    SystemData.m_nHealRate = 50;
    // Healing amounts are negative. The attribute rate and the heal rate both apply: -30 at 200 %
    // and 50 % stays -30. -31 gives -15.5, which rounds away from zero to -16, and a positive
    // amount gives 0.
    const struct {
        int amount, attribute, heal;
    } cases[] = {{-30, 0, -15},    {-31, 0, -16}, {40, 0, 0},
                 {-3000, 0, -999}, {-30, 1, -30}, {-30, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scene_->HealAmount(unit, c.amount, c.attribute), c.heal) << c.amount;

    unit.ValueRef(kStatHp) = 100;
    scene_->ApplyHeal(unit, -40);  // full HP stays full, the popup shows the amount
    EXPECT_EQ(unit.Value(kStatHp), 100);
    EXPECT_EQ(unit.m_Popup.nValue, 40);
    EXPECT_EQ(unit.m_Popup.bActive, 1);
    // The popup of the first heal is still active and would hide whether the next call starts one.
    unit.m_Popup = DamagePopup();
    scene_->ApplyHeal(unit, 25);  // never damage
    EXPECT_EQ(unit.Value(kStatHp), 100);
    EXPECT_EQ(unit.m_Popup.bActive, 0);
}

TEST_F(BattleFormulaTest, ApplyDamageSpreadsBoundsAndDowns) {
    Begin();
    BattleUnit& unit = scene_->m_UnitB;
    SystemData.m_nSpreadMin = SystemData.m_nSpreadMax = 150;
    EXPECT_EQ(scene_->ApplyDamage(unit, 15), 23);  // 22.5 rounds half away from zero
    EXPECT_EQ(unit.Value(kStatHp), 77);
    EXPECT_EQ(unit.m_nDown, 0);
    // 900 * 150 % = 1350 is cut to 999. The return value and the popup keep that figure although
    // only 77 HP were left to lose.
    EXPECT_EQ(scene_->ApplyDamage(unit, 900), 999);
    EXPECT_EQ(unit.Value(kStatHp), 0);
    EXPECT_EQ(unit.m_nDown, 1);
    EXPECT_EQ(unit.m_Popup.nValue, 999);
    EXPECT_EQ(scene_->ApplyDamage(unit, -50), 0);
}

TEST_F(BattleFormulaTest, StatChangesWriteOneLinePerChangeAndKeepBounds) {
    Begin();
    BattleUnit& unit = scene_->m_UnitA;
    const int skill = AddSkill(kSkillSupport, 0, 0);
    SkillTable[skill].m_nModifier[kStatSp] = 50;  // SP stops at its maximum of 20
    SkillTable[skill].m_nModifier[2] = 995;       // others at 999, above their base
    SkillTable[skill].m_nModifier[3] = -15;       // and not below 0
    SkillTable[skill].m_nModifier[4] = 0;         // no change, no line
    // SP starts below its maximum so that the change has room: 5 + 50 stops at 20. The message
    // still names the full 50, not the 15 gained.
    unit.ValueRef(kStatSp) = 5;
    scene_->m_Result.nAttribute = 0;
    scene_->ApplyStatChanges(unit, SkillTable[skill], unit);
    EXPECT_EQ(unit.Value(kStatSp), 20);
    EXPECT_EQ(unit.Value(2), 999);
    EXPECT_EQ(unit.Value(3), 0);
    EXPECT_EQ(unit.Value(4), 10);
    ASSERT_EQ(scene_->m_Messages.size(), 3u);
    EXPECT_EQ(scene_->m_Messages[0], SjisLiteral("A の SP + 50"));
    EXPECT_EQ(scene_->m_Messages[1], SjisLiteral("A の こうげき + 995"));
    EXPECT_EQ(scene_->m_Messages[2], SjisLiteral("A の まもり - 15"));

    // Item changes in percent are taken of the base value.
    ItemTable[2].m_bPercent = 1;
    ItemTable[2].m_nModifier[5] = 50;
    // Clearing leaves only the item's lines to count. Item 2 also carries an HP change of 30,
    // which writes no line here.
    scene_->m_Messages.clear();
    scene_->ApplyItemStatChanges(unit, ItemTable[2], unit);
    // 50 % of the base 10 adds 5 to the value of 10.
    EXPECT_EQ(unit.Value(5), 15);
    ASSERT_EQ(scene_->m_Messages.size(), 1u);
    EXPECT_EQ(scene_->m_Messages[0], SjisLiteral("A の ていこう + 5"));
}

TEST_F(BattleFormulaTest, TargetSidesFollowTheActor) {
    Begin();
    const int self = AddSkill(kSkillHeal, 0, 0);
    const int other = AddSkill(kSkillWeaponAttack, 1, 0);
    const int time = AddSkill(kSkillTime, 2, 0);
    const int land = AddSkill(kSkillTerrain, 3, 0);
    // Sides 0 and 1 are A and B; 2 and 3 name no unit and are the same for both actors. A skill's
    // target 0 means the actor's own side and 1 the opposite one, so the same skill gives mirrored
    // results. A plain attack goes to the other side, and the medicine to the user's own.
    const struct {
        bool enemy;
        int type, id, side;
    } cases[] = {
        {false, kActionAttack, 0, 1},         {true, kActionAttack, 0, 0},
        {false, kActionSkill, self, 0},       {true, kActionSkill, self, 1},
        {false, kActionQuickSkill, other, 1}, {true, kActionSkill, other, 0},
        {true, kActionSkill, time, 2},        {false, kActionSkill, land, 3},
        {false, kActionItem, 2, 0},           {true, kActionItem, 2, 1},
    };
    for (const auto& c : cases) {
        const BattleUnit& actor = c.enemy ? scene_->m_UnitB : scene_->m_UnitA;
        EXPECT_EQ(scene_->TargetSide(actor, c.type, c.id), c.side) << c.type << " " << c.id;
    }
}

}  // namespace
