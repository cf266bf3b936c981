#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "battle_fixture.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "media/input/input_state.h"
#include "media/ui/cursor_stack.h"
#include "platform/window_mailbox.h"
#include "support/system_sounds.h"
#include "support/temp_folder.h"

namespace {

using Sounds = std::vector<int>;
constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
constexpr uint16_t kUp = 4;

// The command menu and its lists, one state handler call per frame, with the
// system sounds on the offline output; side A acts.
class BattleMenuTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        sounds_ = std::make_unique<SystemSounds>(folder_);
        ASSERT_TRUE(sounds_->Ready());
        SystemData.m_BattleMenu.assign(4, MenuFlag(1));
    }
    void TearDown() override {
        InputStates.CheckedVectorAt(0) = InputState();
        scene_.reset();
        sounds_.reset();
        BattleTest::TearDown();
    }
    // A battle in side A's command menu.
    void Start() {
        Begin();
        platform::ResetWindowMailbox();  // no background picture here
        scene_->m_pActor = &scene_->m_UnitA;
        scene_->m_pTarget = &scene_->m_UnitB;
        scene_->m_nState = 2;
        scene_->m_nSubStep = 0;
        SystemSounds::Played();
    }
    // One frame of the current state with these buttons or directions.
    void Frame(uint16_t buttons, uint16_t dir = 0) {
        InputState& input = InputStates.CheckedVectorAt(0);
        input = InputState();
        input.wButton = buttons;
        input.wDir = dir;
        using Handler = int (BattleScene::*)();
        static const Handler kHandlers[] = {
            &BattleScene::FadeIn,        &BattleScene::TurnStart,     &BattleScene::CommandMenu,
            &BattleScene::ConfirmAttack, &BattleScene::SkillMenu,     &BattleScene::SkillMenu,
            &BattleScene::ItemMenu,      &BattleScene::AiTurn,        &BattleScene::ActionAnimation,
            &BattleScene::DamagePopups,  &BattleScene::BattleMessages, &BattleScene::DeathCheck,
            &BattleScene::NextTurn,      &BattleScene::Results};
        const int state = scene_->m_nState;
        ASSERT_TRUE(state >= 0 && state < static_cast<int>(std::size(kHandlers))) << state;
        (scene_.get()->*kHandlers[state])();
    }
    void ChooseCommand(int row) {
        MenuCursor.m_pCurrent->nRow = row;
        Frame(kDecide);
    }

    TempFolder folder_;
    std::unique_ptr<SystemSounds> sounds_;
};

TEST_F(BattleMenuTest, AQuickSkillLetsTheSameUnitActAgainAtOnce) {
    const int quick = AddSkill(kSkillMagicAttack, 1, 0);
    SkillTable[quick].m_bQuick = 1;
    ally_.m_Skills = {SkillSlot(quick)};
    Start();
    ChooseCommand(2);  // クイック
    ASSERT_EQ(scene_->m_nState, 5);
    EXPECT_EQ(scene_->m_bQuickCommand, 1);
    Frame(0);
    Frame(kDecide);
    Frame(kDecide);
    ASSERT_EQ(scene_->m_nState, 8);
    EXPECT_EQ(scene_->m_nActionType, kActionQuickSkill);
    EXPECT_EQ(scene_->m_UnitA.m_bQuickUsed, 1);

    // After the action the player's unit is back in its menu on the same turn.
    const int turn = scene_->m_nCurrentTurn;
    scene_->m_Messages = {"x"};
    scene_->m_nState = 12;
    Frame(0);
    EXPECT_EQ(scene_->m_nState, 2);
    EXPECT_EQ(scene_->m_nCurrentTurn, turn);
    EXPECT_EQ(scene_->m_UnitA.m_bQuickUsed, 1);
    EXPECT_TRUE(scene_->m_Messages.empty());
    // A second quick skill in that action only sounds the buzzer.
    SystemSounds::Played();
    ChooseCommand(2);
    EXPECT_EQ(scene_->m_nState, 2);
    EXPECT_EQ(SystemSounds::Played(), (Sounds{1, 3}));
    // Another command still goes on.
    ChooseCommand(0);
    EXPECT_EQ(scene_->m_nState, 3);

    // The enemy goes back to its rules; at the turn limit the battle ends.
    scene_->m_nActionType = kActionQuickSkill;
    scene_->m_pActor = &scene_->m_UnitB;
    scene_->m_nState = 12;
    Frame(0);
    EXPECT_EQ(scene_->m_nState, 7);
    scene_->m_nCurrentTurn = scene_->m_nTurnLimit;
    scene_->m_nState = 12;
    Frame(0);
    EXPECT_EQ(scene_->m_nState, 13);
}

TEST_F(BattleMenuTest, WithEveryCommandOffTheRulesChooseForThePlayersUnit) {
    SystemData.m_BattleMenu.assign(4, MenuFlag(0));
    Start();
    ASSERT_EQ(scene_->m_nCommands, 1);
    EXPECT_EQ(scene_->m_Commands[0], 4);
    scene_->m_nActionType = kActionItem;
    ChooseCommand(0);
    EXPECT_EQ(scene_->m_nState, 7);
    EXPECT_EQ(scene_->m_bQuickCommand, 0);
    Frame(0);
    EXPECT_EQ(scene_->m_nState, 8);
    EXPECT_EQ(scene_->m_nActionType, kActionAttack);
    EXPECT_EQ(scene_->m_nSkillId, 0);
}

TEST_F(BattleMenuTest, TheItemMenuOpensOnTheFirstMedicineAndTakesOnlyMedicines) {
    Progress.m_Inventory.assign(12, ItemSlot());
    // Weapons before the medicine (an empty entry would count as item 0, a medicine).
    Progress.m_Inventory[0] = ItemSlot(1, 1);
    Progress.m_Inventory[1] = ItemSlot(1, 1);
    Progress.m_Inventory[2] = ItemSlot(2, 3);
    Start();
    ChooseCommand(3);  // もちもの
    ASSERT_EQ(scene_->m_nState, 6);
    Frame(0);
    EXPECT_EQ(scene_->m_nActionType, kActionItem);
    EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 2);
    EXPECT_EQ(scene_->m_nListTop, 2);
    Frame(0);
    EXPECT_EQ(scene_->m_nListRows, 10);

    SystemSounds::Played();
    Frame(kDecide);
    EXPECT_EQ(SystemSounds::Played(), (Sounds{1}));
    ASSERT_EQ(scene_->m_nSubStep, 2);
    EXPECT_EQ(scene_->m_nItemId, 2);
    Frame(kCancel);
    EXPECT_EQ(scene_->m_nSubStep, 1);

    Frame(0, kUp);
    Frame(0, kUp);
    ASSERT_EQ(MenuCursor.m_pCurrent->nRow, 0);
    SystemSounds::Played();
    Frame(kDecide);  // the weapon cannot be used here
    EXPECT_EQ(SystemSounds::Played(), (Sounds{3}));
    EXPECT_EQ(scene_->m_nSubStep, 1);
    Frame(kCancel);
    EXPECT_EQ(scene_->m_nState, 2);
}

}  // namespace
