#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "battle_fixture.h"
#include "data/ai_rule.h"
#include "data/database_tables.h"
#include "data/system_record.h"
#include "media/input/input_state.h"
#include "scenes/framework/scene_manager.h"

namespace {

// One action as it starts: the acting side, its type, its skill and the turn.
using Action = std::tuple<char, int, int, int>;

AiRule Rule(int kind, int skill, int priority) {
    AiRule rule;
    rule.m_nKind = kind;
    rule.m_nSkill = skill;
    rule.m_nPriority = priority;
    rule.m_nWeight = 1;
    return rule;
}

// The enemy starts the fight and acts on turn 0; every battle command is off,
// so both units act by their rules and the battle needs no key but decide.
class BattleTimeFollowUpTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        SystemData.m_BattleMenu.assign(4, MenuFlag(0));
        ally_.m_Stats[2].m_nValue = 60;  // two hits fell the enemy; its own do nothing
        for (CheckedVector<int32_t>& growth : ally_.m_Growth) growth.assign(10, 0);
        for (int stat = 0; stat < kStatCount; ++stat) ally_.m_nEnd[stat] = 50;
    }

    // Runs the battle frame by frame, decide pressed every other frame, until
    // it has faded out or `actionCap` actions have started.
    // The two records come out of it as they went in.
    std::vector<Action> Run(size_t actionCap) {
        const FriendRecord allyBefore = ally_;
        const EnemyRecord enemyBefore = enemy_;
        BattleStageLink link;
        link.pAlly = &ally_;
        link.pEnemy = &enemy_;
        link.bAllyPhase = 0;
        g_BattleStage = link;
        scene_ = std::make_unique<BattleScene>();
        InputState& input = InputStates.CheckedVectorAt(0);
        std::vector<Action> actions;
        int state = -1;
        for (int frame = 0; frame < 400000 && actions.size() < actionCap; ++frame) {
            input = InputState();
            input.wButton = frame % 2 == 0 ? 1 : 0;
            scene_->Update();
            if (scene_->m_nState == state) continue;
            state = scene_->m_nState;
            if (state == 8)
                actions.emplace_back(scene_->m_bSideAActs ? 'A' : 'B', scene_->m_nActionType,
                                     scene_->m_nSkillId, scene_->m_nCurrentTurn);
            if (state == -1) {
                ended_ = true;
                break;
            }
        }
        input = InputState();
        ally_ = allyBefore;
        enemy_ = enemyBefore;
        SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
        return actions;
    }

    bool ended_ = false;
};

// A free time skill chosen again and again by a rule gives one follow-up in a
// turn, not one after another for ever: the battle goes on and ends.
TEST_F(BattleTimeFollowUpTest, AFreeTimeSkillInARuleCannotHoldTheBattleForEver) {
    for (const bool quick : {true, false}) {
        for (const int power : {0, -1, 1}) {
            SCOPED_TRACE(testing::Message() << (quick ? "quick" : "normal") << " power " << power);
            const int time = AddSkill(kSkillTime, 2, power);
            SkillTable[time].m_bQuick = quick ? 1 : 0;
            enemy_.m_AiRules = {Rule(quick ? 2 : 1, time, 1)};
            ended_ = false;
            const std::vector<Action> actions = Run(200);
            EXPECT_TRUE(ended_);
            EXPECT_LT(actions.size(), 40u);
            // Never more than three actions of the enemy on one turn in a row.
            int row = 0, longest = 0;
            for (size_t i = 0; i < actions.size(); ++i) {
                const bool same = i > 0 && std::get<0>(actions[i]) == std::get<0>(actions[i - 1]) &&
                                  std::get<3>(actions[i]) == std::get<3>(actions[i - 1]);
                row = same ? row + 1 : 1;
                longest = std::max(longest, row);
            }
            EXPECT_LE(longest, 3);
        }
    }
}

// The ordinary chain: a quick time skill gives the quick action back, so the
// follow-up may be another quick skill, and then one normal action.
TEST_F(BattleTimeFollowUpTest, AQuickTimeSkillStillGivesItsFollowUpAtOnce) {
    const int time = AddSkill(kSkillTime, 2, 0);
    SkillTable[time].m_bQuick = 1;
    SkillTable[time].m_nCost = 5;
    const int quickMagic = AddSkill(kSkillMagicAttack, 1, 0);
    SkillTable[quickMagic].m_bQuick = 1;
    const int magic = AddSkill(kSkillMagicAttack, 1, 0);
    AiRule timeRule = Rule(2, time, 2);
    AiCondition fullSp;  // own SP at least 20: only before the first cast
    fullSp.m_nSide = 0;
    fullSp.m_nKind = kStatSp;
    fullSp.m_nCompare = 2;
    fullSp.m_nValue = 20;
    timeRule.m_Conditions.push_back(fullSp);
    enemy_.m_AiRules = {timeRule, Rule(2, quickMagic, 1), Rule(1, magic, 1)};
    const std::vector<Action> actions = Run(5);
    ASSERT_GE(actions.size(), 4u);
    EXPECT_EQ(actions[0], (Action{'B', kActionQuickSkill, time, 0}));
    EXPECT_EQ(actions[1], (Action{'B', kActionQuickSkill, quickMagic, 0}));
    EXPECT_EQ(actions[2], (Action{'B', kActionSkill, magic, 0}));
    EXPECT_EQ(actions[3], (Action{'B', kActionQuickSkill, quickMagic, 10}));  // the next gauge turn
    EXPECT_EQ(scene_->m_UnitB.Value(kStatSp), 15);
}

}  // namespace
