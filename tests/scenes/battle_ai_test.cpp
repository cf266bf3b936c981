/*
 * Checks how the computer-run unit picks its action from a list of rules. A test fills
 * enemy_.m_AiRules and calls Begin, which hands them to unit B. ChooseBattleAiRule drops rules
 * that cannot be used or whose conditions fail, keeps those of the highest priority and draws one
 * by weight; it returns false when there is nothing to draw. BattleAiChooseAction builds on it:
 * quick rules first, then the normal ones, then a plain attack. The choice ends up in the scene's
 * action type and skill id.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "data/ai_rule.h"
#include "data/database_tables.h"
#include "foundation/random.h"
#include "platform/window_mailbox.h"

namespace {

using BattleAiTest = BattleTest;

// Kind 0 is a plain attack, which ignores the skill; kind 1 uses a normal skill and kind 2 a quick
// one.
AiRule Rule(int kind, int skill, int priority, int weight) {
    AiRule rule;
    rule.m_nKind = kind;
    rule.m_nSkill = skill;
    rule.m_nPriority = priority;
    rule.m_nWeight = weight;
    return rule;
}

// Side 0 measures unit B, side 1 unit A, and side 2 no unit at all. Comparison 0 asks for equal, 1
// for different and 5 for less than.
AiCondition Condition(int side, int kind, int compare, int value, int percent = 0) {
    AiCondition condition;
    condition.m_nSide = side;
    condition.m_nKind = kind;
    condition.m_nCompare = compare;
    condition.m_nValue = value;
    condition.m_bPercent = percent;
    return condition;
}

TEST_F(BattleAiTest, WithoutUsableRulesTheUnitAttacks) {
    enemy_.m_AiRules.clear();
    Begin();
    // Filled with a skill beforehand, so the checks show that falling back to the attack
    // overwrites both type and id.
    scene_->m_nActionType = kActionSkill;
    scene_->m_nSkillId = 5;
    scene_->BattleAiChooseAction(scene_->m_UnitB, scene_->m_UnitA);
    EXPECT_EQ(scene_->m_nActionType, kActionAttack);
    EXPECT_EQ(scene_->m_nSkillId, 0);

    // A skill it cannot pay for, or a rule whose conditions fail, is passed over.
    const int costly = AddSkill(kSkillMagicAttack, 1, 0);
    SkillTable[costly].m_nCost = 21;
    // Each rule falls out for its own reason: a cost of 21 against 20 SP, a condition that a unit
    // at full HP does not meet, and skill 0, which is no skill. The last has the highest priority,
    // so priority alone does not make a rule usable.
    enemy_.m_AiRules = {Rule(1, costly, 5, 1), Rule(0, 0, 4, 1), Rule(1, 0, 6, 1)};
    enemy_.m_AiRules[1].m_Conditions.push_back(Condition(0, 0, 5, 50));  // HP < 50
    Begin();
    scene_->m_nActionType = kActionSkill;
    EXPECT_FALSE(scene_->ChooseBattleAiRule(scene_->m_UnitB, scene_->m_UnitA, false));
    scene_->BattleAiChooseAction(scene_->m_UnitB, scene_->m_UnitA);
    EXPECT_EQ(scene_->m_nActionType, kActionAttack);
}

TEST_F(BattleAiTest, HighestPriorityWinsAndWeightsShareTheDraw) {
    const int fire = AddSkill(kSkillMagicAttack, 1, 0);
    const int ice = AddSkill(kSkillMagicAttack, 1, 0);
    // Only the two rules of priority 3 take part, with weights 1 and 3. The weight of 50 sits at a
    // lower priority and must not enter the total of 4.
    enemy_.m_AiRules = {Rule(1, fire, 3, 1), Rule(0, 0, 2, 50), Rule(1, ice, 3, 3),
                        Rule(1, fire, -1, 9)};
    Begin();
    int ices = 0;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        SRand(seed);
        // Looks ahead at the number the chooser will draw; seeding again makes it come out once
        // more. This ties the test to the choice using the first draw, modulo the total weight.
        const int slot = Rand() % 4;
        SRand(seed);
        ASSERT_TRUE(scene_->ChooseBattleAiRule(scene_->m_UnitB, scene_->m_UnitA, false));
        EXPECT_EQ(scene_->m_nActionType, kActionSkill);
        // Draw 0 falls to the first rule and draws 1 to 3 to the second, so about 300 of the 400
        // seeds should give the second.
        EXPECT_EQ(scene_->m_nSkillId, slot < 1 ? fire : ice) << seed;
        EXPECT_EQ(scene_->m_nItemId, 0);
        if (scene_->m_nSkillId == ice) ++ices;
    }
    EXPECT_GT(ices, 250);
    EXPECT_LT(ices, 350);

    // Priority 0 rules only when nothing ranks higher; negative ones never.
    enemy_.m_AiRules = {Rule(0, 0, 0, 1), Rule(1, fire, -2, 5)};
    Begin();
    EXPECT_TRUE(scene_->ChooseBattleAiRule(scene_->m_UnitB, scene_->m_UnitA, false));
    EXPECT_EQ(scene_->m_nActionType, kActionAttack);
    enemy_.m_AiRules = {Rule(1, fire, -2, 5), Rule(0, 0, 1, 0)};  // weight 0: nothing to draw
    Begin();
    EXPECT_FALSE(scene_->ChooseBattleAiRule(scene_->m_UnitB, scene_->m_UnitA, false));
}

// Seeds the random source so that its next draw gives `slot` modulo `total`.
void InjectDraw(int total, int slot) {
    // Needs 0 <= slot < total, since no seed could match otherwise and the search would not end.
    // The second SRand is needed because testing the seed has already used up its first draw.
    uint32_t seed = 0;
    for (;; ++seed) {
        SRand(seed);
        if (Rand() % total == slot) break;
    }
    SRand(seed);
}

TEST_F(BattleAiTest, NegativeWeightsCountInTheTotalAndTakeNoSlot) {
    const int skills[] = {AddSkill(kSkillMagicAttack, 1, 0), AddSkill(kSkillMagicAttack, 1, 0),
                          AddSkill(kSkillMagicAttack, 1, 0)};
    // For each weight set: the rule (index) chosen by each draw 0..W-1, or
    // none when W is 0 or below and the unit attacks.
    const struct {
        std::vector<int> weights;
        std::vector<int> chosen;
    } cases[] = {
        {{1, -1, 3}, {0, 2, 2}},  // W 3: the third rule's last slot lies past W
        {{1, -2}, {}},            // W -1
        {{-1, 3}, {1, 1}},
        {{3, -1}, {0, 0}},
        {{2, 0, 2}, {0, 0, 2, 2}},
        {{0, 0}, {}},
        {{-5, 2, 2}, {}},
    };
    for (const auto& c : cases) {
        enemy_.m_AiRules.clear();
        for (size_t i = 0; i < c.weights.size(); ++i)
            enemy_.m_AiRules.push_back(Rule(1, skills[i], 1, c.weights[i]));
        Begin();
        if (c.chosen.empty()) {
            EXPECT_FALSE(scene_->ChooseBattleAiRule(scene_->m_UnitB, scene_->m_UnitA, false))
                << testing::PrintToString(c.weights);
            continue;
        }
        // One entry per possible draw, so the length of the list is also the total weight.
        const int total = static_cast<int>(c.chosen.size());
        for (int slot = 0; slot < total; ++slot) {
            InjectDraw(total, slot);
            ASSERT_TRUE(scene_->ChooseBattleAiRule(scene_->m_UnitB, scene_->m_UnitA, false));
            EXPECT_EQ(scene_->m_nSkillId, skills[c.chosen[static_cast<size_t>(slot)]])
                << testing::PrintToString(c.weights) << " draw " << slot;
        }
    }
}

TEST_F(BattleAiTest, ARuleNamingASkillOutsideTheTableNeverHolds) {
    const int fire = AddSkill(kSkillMagicAttack, 1, 0);
    // The table's size is the first index past its end; together with -1 it tests both sides of
    // the valid range.
    const int outside = static_cast<int>(SkillTable.size());
    for (const int kind : {1, 2}) {
        // The two bad rules rank above the good one, so picking the good one proves that they were
        // dropped and not just outvoted.
        enemy_.m_AiRules = {Rule(kind, outside, 5, 1), Rule(kind, -1, 5, 1), Rule(kind, fire, 1, 1)};
        // Marked quick so that the same skill can serve rules of kind 1 and kind 2.
        SkillTable[fire].m_bQuick = 1;
        Begin();
        // Also empties the queue, so a message found below could only come from the choice itself.
        platform::ResetWindowMailbox();  // the fixture's battle has no background
        EXPECT_TRUE(scene_->ChooseBattleAiRule(scene_->m_UnitB, scene_->m_UnitA, kind == 2));
        EXPECT_EQ(scene_->m_nSkillId, fire);
        platform::Message msg;
        EXPECT_FALSE(platform::PeekWindowMessage(msg, true));  // no close requested
    }
}

TEST_F(BattleAiTest, QuickRulesComeFirstOncePerAction) {
    const int quick = AddSkill(kSkillMagicAttack, 1, 0);
    SkillTable[quick].m_bQuick = 1;
    const int normal = AddSkill(kSkillMagicAttack, 1, 0);
    enemy_.m_AiRules = {Rule(1, normal, 1, 1), Rule(2, quick, 1, 1)};
    Begin();
    BattleUnit& unit = scene_->m_UnitB;
    // The quick rule wins although it comes second in the list at the same priority, because quick
    // rules are searched first.
    scene_->BattleAiChooseAction(unit, scene_->m_UnitA);
    EXPECT_EQ(scene_->m_nActionType, kActionQuickSkill);
    EXPECT_EQ(scene_->m_nSkillId, quick);
    EXPECT_EQ(unit.m_bQuickUsed, 1);
    // Called without a new Begin, so m_bQuickUsed is still set and the quick search is passed
    // over.
    scene_->BattleAiChooseAction(unit, scene_->m_UnitA);
    EXPECT_EQ(scene_->m_nActionType, kActionSkill);
    EXPECT_EQ(scene_->m_nSkillId, normal);

    // A quick rule naming a skill that is not quick is never chosen.
    SkillTable[quick].m_bQuick = 0;
    Begin();
    scene_->BattleAiChooseAction(scene_->m_UnitB, scene_->m_UnitA);
    EXPECT_EQ(scene_->m_nActionType, kActionSkill);
    // Finding no quick rule leaves the flag clear, so the chance of a quick skill is not spent.
    EXPECT_EQ(scene_->m_UnitB.m_bQuickUsed, 0);
}

TEST_F(BattleAiTest, ConditionsMeasureTheBattle) {
    Begin();
    BattleUnit& b = scene_->m_UnitB;
    BattleUnit& a = scene_->m_UnitA;
    b.ValueRef(kStatHp) = 29;
    a.ValueRef(8) = 14;
    a.m_nActions = 2;
    // The second value marks an entry as done. One of the three is, so quantity 12 counts two
    // still to act.
    b.m_Timeline = {TimelineEntry(0, 1), TimelineEntry(4, 0), TimelineEntry(9, 0)};
    scene_->m_nCurrentTurn = 9;
    scene_->m_nTurnLimit = 27;
    scene_->m_nTerrain = 0;
    const struct {
        AiCondition condition;
        bool holds;
    } cases[] = {
        {Condition(0, 0, 5, 30, 1), true},  // own HP below 30 %: 29 of 100
        {Condition(0, 0, 5, 29, 1), false},
        {Condition(1, 8, 0, 14), true},  // the opponent's speed
        {Condition(1, 8, 2, 15), false},
        {Condition(0, 9, 0, 1), true},        // class
        {Condition(0, 10, 3, 1), true},       // level
        {Condition(1, 11, 0, 2), true},       // actions begun
        {Condition(0, 12, 0, 2), true},       // entries still to act
        {Condition(2, 0, 0, 12345), true},    // no unit: skipped
        {Condition(2, 13, 0, 9), true},       // turn, needs no unit
        {Condition(2, 13, 3, 33, 1), false},  // 9 of 27 is 33.3 %
        {Condition(2, 13, 2, 33, 1), true},
        {Condition(2, 14, 0, 1), true},  // the first land counts 1
        {Condition(0, 0, 1, 29), false},
        {Condition(0, 0, 6, 29), false},  // no such comparison
        {Condition(0, 15, 0, 0), false},  // no such quantity
    };
    for (const auto& c : cases) {
        CheckedVector<AiCondition> list;
        list.push_back(c.condition);
        EXPECT_EQ(scene_->AiConditionsHold(b, list, a), c.holds)
            << "side " << c.condition.m_nSide << " kind " << c.condition.m_nKind;
    }
    // The first failing condition decides; an empty list holds.
    CheckedVector<AiCondition> list;
    EXPECT_TRUE(scene_->AiConditionsHold(b, list, a));
    list.push_back(Condition(0, 9, 0, 1));
    // The class cannot be 1 and 2 at once, so the list fails although its first condition holds:
    // the conditions are joined by and.
    list.push_back(Condition(0, 9, 0, 2));
    EXPECT_FALSE(scene_->AiConditionsHold(b, list, a));
    // The side names A or B whoever is choosing.
    list.clear();
    list.push_back(Condition(0, 0, 0, 29));
    // Unit A is choosing here, yet side 0 still reads unit B's HP of 29.
    EXPECT_TRUE(scene_->AiConditionsHold(a, list, b));
}

}  // namespace
