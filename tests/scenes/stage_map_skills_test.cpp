/*
 * Checks healing by skill and by medicine on a row of five plain cells: who may be a target, what
 * a use costs and how much it restores. The fixture defines two skills and three items and places
 * a user at (0, 0) and a target beside it. Each test then adjusts the global tables and the units'
 * stats before it calls the scene. Where a hit depends on chance, the test either sets a rate that
 * decides it or picks a random seed whose first roll is known.
 */
#include <climits>

#include "foundation/random.h"
#include "stage_logic_fixture.h"

namespace {

// These ids index the skill and item tables, which the base fixture sizes to 4, so a new id above
// 3 needs larger tables. Id 0 stands for an empty slot.
constexpr int kHealSkill = 1;
constexpr int kManaSkill = 2;
constexpr int kMedicine = 1;
constexpr int kPercentMedicine = 2;
constexpr int kWeapon = 3;

class StageMapSkills : public MapLogicFixture {
protected:
    void SetUp() override {
        // The base must run first: it resets and sizes the tables filled below and creates the
        // scene that Map and Ally use.
        MapLogicFixture::SetUp();
        SkillRecord& heal = SkillTable[kHealSkill];
        heal.m_nEffect = kSkillHeal;
        heal.m_nCost = 4;
        heal.m_nPower = 15;
        heal.m_nHitRate = 100;
        SkillRecord& mana = SkillTable[kManaSkill];
        mana.m_nEffect = kSkillHeal;
        mana.m_nPower = 0;
        mana.m_nModifier[0] = -100;  // no HP from it at all
        mana.m_nModifier[1] = 6;
        ItemTable[kMedicine].m_nKind = kItemMedicine;
        ItemTable[kMedicine].m_nModifier[0] = 12;
        ItemTable[kPercentMedicine].m_nKind = kItemMedicine;
        ItemTable[kPercentMedicine].m_bPercent = 1;
        ItemTable[kPercentMedicine].m_nModifier[0] = 30;
        ItemTable[kWeapon].m_nKind = kItemWeapon;
        Map({"....."});
        user = &Ally(0, 0);
        // Ally leaves a unit with 0 SP, and the user needs 4 for each healing skill.
        Stats(*user, 20, 20, 10, 10);
        target = &Ally(1, 0);
    }

    // A seed whose first hit roll (1..100) is above, or at most, the limit.
    static uint32_t SeedRolling(bool above, int limit) {
        // The search itself draws a number, so the caller must seed again with the result. The
        // limit must leave a possible roll: asking for one above 100 would never return.
        for (uint32_t seed = 1;; ++seed) {
            SRand(seed);
            const int roll = Rand() % 100 + 1;
            if ((roll > limit) == above) return seed;
        }
    }

    FriendRecord* user = nullptr;
    FriendRecord* target = nullptr;
};

// A target is valid if it lacks something that this skill gives. At 12 of 20 HP the healing skill
// accepts it, while the other skill, which restores SP alone, refuses it.
TEST_F(StageMapSkills, HealTargetNeedsSomethingToRestore) {
    struct Case {
        const char* what;
        int skill;
        int hp, sp;
        bool valid;
    } cases[] = {
        {"missing HP", kHealSkill, 12, 10, true},
        {"full HP and SP", kHealSkill, 20, 10, false},
        {"full HP, missing SP, restores SP", kManaSkill, 20, 3, true},
        {"missing HP, skill restores SP only", kManaSkill, 12, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stats(*target, c.hp, 20, c.sp, 10);
        SkillSlot slot(c.skill);
        EXPECT_EQ(scene->IsValidHealTarget(target, user, slot), c.valid);
    }
}

TEST_F(StageMapSkills, HealTargetSideAndPresence) {
    Stats(*target, 5, 20);
    EnemyRecord& enemy = Enemy(2, 0);
    Stats(enemy, 5, 20);
    SkillSlot heal(kHealSkill);
    EXPECT_TRUE(scene->IsValidHealTarget(target, user, heal));
    // The side is judged from the user, not from the player: the same wounded enemy is refused for
    // an ally and accepted when it heals itself.
    EXPECT_FALSE(scene->IsValidHealTarget(&enemy, user, heal));
    EXPECT_TRUE(scene->IsValidHealTarget(&enemy, &enemy, heal));
    SkillTable[kHealSkill].m_nTarget = 1;  // aimed at the other side
    EXPECT_TRUE(scene->IsValidHealTarget(&enemy, user, heal));
    target->m_bDown = 1;
    // The target setting goes back to the own side, so being down is the one reason left for the
    // refusal.
    SkillTable[kHealSkill].m_nTarget = 0;
    EXPECT_FALSE(scene->IsValidHealTarget(target, user, heal));
    EXPECT_FALSE(scene->IsOpponent(target, &enemy));  // a fallen unit opposes nobody
    // The relation is not symmetric: a fallen unit as the second argument still counts as an
    // opponent.
    EXPECT_TRUE(scene->IsOpponent(&enemy, target));
}

TEST_F(StageMapSkills, SkillUseSpendsPointsAndHeals) {
    Stats(*target, 3, 20);
    SkillSlot heal(kHealSkill);
    SkillSlot none(0);
    EXPECT_FALSE(scene->CanUseSkillOutsideBattle(user, none));
    ASSERT_TRUE(scene->UseSkillOnUnit(target, user, heal));
    // The power of 15 lifts 3 HP to 18, and the cost of 4 leaves 6 of the user's 10 SP.
    EXPECT_EQ(target->m_Stats[0].m_nValue, 18);
    EXPECT_EQ(user->m_Stats[1].m_nValue, 6);
    // 2 SP left cannot pay 4.
    Stats(*user, 20, 20, 2, 10);
    Stats(*target, 3, 20);
    EXPECT_FALSE(scene->UseSkillOnUnit(target, user, heal));
    // A refused use changes neither unit: no points are taken and nothing is healed.
    EXPECT_EQ(target->m_Stats[0].m_nValue, 3);
    EXPECT_EQ(user->m_Stats[1].m_nValue, 2);
}

TEST_F(StageMapSkills, SkillWithoutHitRateUsesTheWeaponsOr90) {
    // A hit rate of 0 means that the skill sets none: the rate then comes from the weapon in slot
    // 0, or is 90 without one. A roll above 90 thus misses bare-handed but hits with the weapon's
    // 100.
    SkillTable[kHealSkill].m_nHitRate = 0;
    SkillSlot heal(kHealSkill);
    struct Case {
        bool weapon;    // a weapon of hit rate 100 in slot 0
        bool highRoll;  // the roll lies above 90
        bool hits;
    } cases[] = {
        {false, true, false},
        {false, false, true},
        {true, true, true},
    };
    ItemTable[kWeapon].m_nHitRate = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << c.highRoll);
        user->m_Equip[0].m_nItem = c.weapon ? kWeapon : 0;
        Stats(*user, 20, 20, 10, 10);
        Stats(*target, 3, 20);
        // Seeded directly before the use, so that the hit roll is the first number drawn.
        SRand(SeedRolling(c.highRoll, 90));
        // True means that the skill was used, not that it hit.
        EXPECT_TRUE(scene->UseSkillOnUnit(target, user, heal));
        EXPECT_EQ(target->m_Stats[0].m_nValue, c.hits ? 18 : 3);
        EXPECT_EQ(user->m_Stats[1].m_nValue, 6);  // spent either way
    }
}

TEST_F(StageMapSkills, RecoveryRules) {
    ClassTable[kWalker].m_DamageRate.assign(3, 100);
    // Attribute 2 halves both amounts and drops the fraction: 15 HP become 7 (10 + 7 = 17) and 3
    // SP become 1 (5 + 1 = 6). A critical doubles the HP part alone: 10 + 30 = 40, while SP gets
    // its plain 2.
    ClassTable[kWalker].m_DamageRate[2] = 50;
    struct Case {
        const char* what;
        int hp, sp;  // amounts
        int critical;
        int attribute;
        int expectedHp, expectedSp;  // from 10 / 40 HP and 5 / 10 SP
    } cases[] = {
        {"plain", 15, 2, 0, 0, 25, 7},
        {"attribute rate 50 percent truncates", 15, 3, 0, 2, 17, 6},
        {"critical counts the HP twice", 15, 2, 100, 0, 40, 7},
        {"a loss never takes HP below 1", -50, -50, 0, 0, 1, 0},
        {"kept at the maximum", INT_MAX, INT_MAX, 100, 2, 40, 10},
        {"huge losses", INT_MIN, INT_MIN, 100, 0, 1, 0},
    };
    // The INT_MAX and INT_MIN rows would overflow an int when the critical doubles them; the
    // results must still end at the maximum, or at 1 HP and 0 SP.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stats(*target, 10, 40, 5, 10);
        EXPECT_TRUE(scene->ApplyRecovery(target, c.hp, c.sp, 100, c.critical, c.attribute));
        EXPECT_EQ(target->m_Stats[0].m_nValue, c.expectedHp);
        EXPECT_EQ(target->m_Stats[1].m_nValue, c.expectedSp);
    }
    Stats(*target, 10, 40, 5, 10);
    // With 0 instead of 100 as the fourth argument the recovery misses: it returns false and
    // leaves the stats alone, unlike a skill use, which reports true on a miss.
    EXPECT_FALSE(scene->ApplyRecovery(target, 15, 2, 0, 0, 0));
    EXPECT_EQ(target->m_Stats[0].m_nValue, 10);
}

TEST_F(StageMapSkills, MedicineUse) {
    struct Case {
        const char* what;
        int item;
        int hitRate;
        int maxHp;
        int expectedHp;  // from 1
    } cases[] = {
        {"fixed amount", kMedicine, 100, 45, 13},
        {"30 percent of 45 is 13.5, rounded to 14", kPercentMedicine, 100, 45, 15},
        {"a miss still uses the item up", kMedicine, 0, 45, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemTable[c.item].m_nHitRate = c.hitRate;
        // Each case starts with two pieces in the middle row, so a count of 1 afterwards shows
        // that exactly one was used up.
        Progress.m_Inventory.assign(3, ItemSlot());
        Progress.m_Inventory[1] = ItemSlot(c.item, 2);
        Stats(*target, 1, c.maxHp);
        ItemSlot& row = Progress.m_Inventory[1];
        EXPECT_TRUE(scene->CanUseItemOnMap(user, row));
        EXPECT_TRUE(scene->UseItemOnUnit(target, user, row));
        // The percentage is taken of the maximum HP, not of what is missing, and rounds up at one
        // half: 1 + 14 = 15. The attribute rate in ApplyRecovery truncates instead.
        EXPECT_EQ(target->m_Stats[0].m_nValue, c.expectedHp);
        EXPECT_EQ(Progress.CountItem(c.item), 1);
    }
}

TEST_F(StageMapSkills, LastMedicineOfARowStillHeals) {
    Progress.m_Inventory.assign(1, ItemSlot(kPercentMedicine, 1));
    Stats(*target, 1, 45);
    // The argument is the inventory's own row, which this use empties, yet the target must still
    // get the full 14 HP of the item it held.
    EXPECT_TRUE(scene->UseItemOnUnit(target, user, Progress.m_Inventory[0]));
    EXPECT_EQ(target->m_Stats[0].m_nValue, 15);
    EXPECT_EQ(Progress.CountItem(kPercentMedicine), 0);
}

TEST_F(StageMapSkills, MedicineTargetsAndKinds) {
    EnemyRecord& enemy = Enemy(2, 0);
    EnemyRecord& other = Enemy(3, 0);
    Stats(*target, 5, 20);
    Stats(enemy, 5, 20);
    Stats(other, 5, 20);
    ItemSlot medicine(kMedicine, 1);
    ItemSlot weapon(kWeapon, 1);
    ItemSlot empty(0, 0);
    EXPECT_TRUE(scene->IsValidItemTarget(target, user, medicine));
    EXPECT_FALSE(scene->IsValidItemTarget(&enemy, user, medicine));
    EXPECT_TRUE(scene->IsValidItemTarget(&other, &enemy, medicine));
    // Sides are relative to the user here too, so an enemy cannot treat the player's unit.
    EXPECT_FALSE(scene->IsValidItemTarget(target, &enemy, medicine));
    Stats(*target, 20, 20);
    EXPECT_FALSE(scene->IsValidItemTarget(target, user, medicine));  // nothing to restore
    EXPECT_FALSE(scene->CanUseItemOnMap(user, weapon));
    EXPECT_FALSE(scene->CanUseItemOnMap(user, empty));
    EXPECT_FALSE(scene->UseItemOnUnit(target, user, weapon));
}

TEST_F(StageMapSkills, HugePercentDoesNotOverflow) {
    // These percentages of 999 exceed the range of an int. The gain must stop at the maximum of
    // 999 HP, and the loss must take SP from 50 to 0 without wrapping round.
    ItemTable[kPercentMedicine].m_nModifier[0] = INT_MAX;
    ItemTable[kPercentMedicine].m_nModifier[1] = INT_MIN;
    Progress.m_Inventory.assign(1, ItemSlot(kPercentMedicine, 5));
    Stats(*target, 1, 999, 50, 999);
    EXPECT_TRUE(scene->UseItemOnUnit(target, user, Progress.m_Inventory[0]));
    EXPECT_EQ(target->m_Stats[0].m_nValue, 999);
    EXPECT_EQ(target->m_Stats[1].m_nValue, 0);
}

}  // namespace
