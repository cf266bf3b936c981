/*
 * Plays single frames of the stage scene's turn flow and checks what each one leaves behind. A
 * test puts the stage into a state with Enter, feeds buttons or directions with Run, and reads the
 * state, the sub-step, the cursor and the unit records. Together the tests follow an ally from the
 * cursor through destination, command menu, target choice and battle to the end of its action, and
 * then the enemy phase back to the next turn. The menu cursor stack, SceneMgr, SystemData and
 * g_BattleStage are shared with the scene, so a test sets the parts it depends on before it enters
 * a state.
 */
#include <vector>

#include "stage_fixture.h"

#include "platform/clock.h"
#include "support/system_sounds.h"
#include "support/temp_folder.h"
#include "scenes/framework/frame_services.h"

namespace {

// A started stage: the leader (slot 0) on (1, 1), member 1 on (2, 1), the
// enemy on (2, 2), in the allies' first turn.
class StageTurnTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The placement is added before the stage is made, so that the new stage already holds the
        // enemy at index 0.
        AddPlacement(1, 2, 2);
        stage_ = MakeStage();
        ASSERT_TRUE(stage_->PlaceInGroup(&Member(0), CellPos{1, 1}));
        ASSERT_TRUE(stage_->PlaceInGroup(&Member(1), CellPos{2, 1}));
        stage_->m_Allies = {&Member(0), &Member(1)};
        enemy_ = stage_->m_Enemies.at(0);
        stage_->Enter(kStageAllyTurnCursor);
    }

    void CursorTo(int x, int y) { stage_->SetCursor(&stage_->Cursor(), x, y); }
    // The range floods are not this scene's part: tests write the grids.
    void MarkGrid(CheckedVector<int32_t>& grid, std::initializer_list<CellPos> cells) {
        // Assigning the grid's own size keeps its length and zeroes every cell first, so only the
        // listed cells are non-zero, whatever was marked before.
        grid.assign(grid.size(), 0);
        for (const CellPos& cell : cells) grid[CellIndex(cell.x, cell.y)] = 1;
    }

    std::unique_ptr<TestStage> stage_;
    // A plain pointer taken from the stage's enemy list; the fixture does not delete it, and SetUp
    // fetches it anew for each test.
    EnemyRecord* enemy_ = nullptr;
};

TEST_F(StageTurnTest, CursorDecideByWhatIsUnderIt) {
    stage_->Run();  // sub-step 0 runs into 1 in the same frame
    EXPECT_EQ(stage_->m_nSubStep, 1);

    Member(1).m_bActed = 1;
    CursorTo(2, 1);
    stage_->Run(kButtonDecide);  // acted: refused
    EXPECT_EQ(stage_->m_nState, kStageAllyTurnCursor);
    EXPECT_EQ(stage_->m_nSubStep, 1);

    CursorTo(2, 2);
    stage_->Run(kButtonDecide);  // an enemy: its move range is shown
    EXPECT_EQ(stage_->m_nSubStep, 3);
    // Cancel closes the range display but leaves the cursor on the enemy's column.
    stage_->Run(kButtonCancel);
    EXPECT_EQ(stage_->m_nSubStep, 1);
    EXPECT_EQ(stage_->Cursor().nCol, 2);

    CursorTo(6, 6);
    stage_->Run(kButtonDecide);  // nobody: the map menu
    EXPECT_EQ(stage_->m_nState, kStageMapMenu);

    // The second argument is the sub-step to start in, so the cursor is ready at once, without the
    // frame that passes through sub-step 0.
    stage_->Enter(kStageAllyTurnCursor, 1);
    // Clear leaves one level on the stack; choosing the ally adds one, which gives the depth of 2
    // below.
    MenuCursor.Clear();
    CursorTo(1, 1);
    stage_->Run(kButtonDecide);
    EXPECT_EQ(stage_->m_nState, kStageSelectDestination);
    EXPECT_EQ(stage_->m_pActingUnit, &Member(0));
    EXPECT_EQ(MenuCursor.Depth(), 2);
}

TEST_F(StageTurnTest, MoveThenCancelPutsTheUnitBack) {
    stage_->Run();
    CursorTo(1, 1);
    stage_->Run(kButtonDecide);
    ASSERT_EQ(stage_->m_nState, kStageSelectDestination);
    // Only the column from (1, 1) to (1, 3) counts as reachable: (5, 5) holds 0 and is refused,
    // (1, 3) holds 1 and is accepted.
    MarkGrid(stage_->m_MoveGrid, {{1, 1}, {1, 2}, {1, 3}});
    stage_->Run();
    CursorTo(5, 5);  // outside the range: refused
    stage_->Run(kButtonDecide);
    EXPECT_EQ(stage_->m_nSubStep, 1);
    CursorTo(1, 3);
    stage_->Run(kButtonDecide);
    ASSERT_EQ(stage_->m_nSubStep, 2);
    // The grid changes as soon as the destination is chosen, before a command is picked. The old
    // cell must be emptied too, or the same unit would be found in two places.
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(1, 3)], &Member(0));
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(1, 1)], nullptr);

    stage_->Run(kButtonCancel);
    EXPECT_EQ(stage_->m_nSubStep, 1);
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(1, 1)], &Member(0));
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(1, 3)], nullptr);
    EXPECT_EQ(Member(0).m_nY, 1);
    EXPECT_EQ(stage_->Cursor().nRow, 1);  // the cursor is back on the start
    // The view starts seven rows above the cursor: row 1 gives -6, so a view may begin off the
    // map.
    EXPECT_EQ(stage_->m_nViewY, 1 - 7);
}

TEST_F(StageTurnTest, CommandMenuRowsLeadToTheirStates) {
    // Command n sits in row n and leads to state 11 + n, so row 3 opens state 14. The stack is
    // rebuilt in each pass because a decision adds a level: one after Clear, three after the two
    // pushes, four after the decision.
    for (int row = 0; row < 5; ++row) {
        MenuCursor.Clear();
        MenuCursor.Push(1);
        MenuCursor.Push(0);
        stage_->m_pActingUnit = &Member(0);
        stage_->m_UnitCommands = {0, 1, 2, 3, 4};
        stage_->Enter(kStageSelectDestination, 2);
        stage_->Cursor().nRow = row;
        stage_->Run(kButtonDecide);
        EXPECT_EQ(stage_->m_nState, 11 + row);
        EXPECT_EQ(MenuCursor.Depth(), 4);
    }
    // With every command switched off (or none that applies) the menu offers
    // nothing: decide is refused with the error sound.
    TempFolder folder;
    SystemSounds sounds(folder);
    ASSERT_TRUE(sounds.Ready());
    MenuCursor.Clear();
    MenuCursor.Push(1);
    MenuCursor.Push(0);
    stage_->m_UnitCommands.clear();
    stage_->Enter(kStageSelectDestination, 2);
    // Called only for its effect: it takes the sounds noted so far, so the check below sees just
    // those of the refused decision.
    SystemSounds::Played();
    stage_->Run(kButtonDecide);
    EXPECT_EQ(stage_->m_nState, kStageSelectDestination);
    EXPECT_EQ(stage_->m_nSubStep, 2);
    EXPECT_EQ(MenuCursor.Depth(), 3);
    EXPECT_EQ(SystemSounds::Played(), std::vector<int>{3});
}

TEST_F(StageTurnTest, AttackTargetMustBeAnOpponentNextToTheUnit) {
    stage_->m_pActingUnit = &Member(1);
    MenuCursor.Push(0);
    stage_->Enter(kStageSelectAttackTarget);
    stage_->Run();
    ASSERT_EQ(stage_->m_nSubStep, 3);
    EXPECT_EQ(stage_->Cursor().nCol, 2);
    // The grid is written after the state's first frame, so these are the cells the decisions
    // below are judged by.
    MarkGrid(stage_->m_AreaGrid, {{2, 1}, {1, 1}, {3, 1}, {2, 0}, {2, 2}});

    struct Case {
        CellPos cell;
        bool accepted;
    };
    // The first cell is in the area but holds an ally, the second is in the area but empty, and
    // the third lies outside it. The accepted cell must stay last, because it leaves the target
    // state and the checks after the loop read what it stored.
    const Case cases[] = {{{1, 1}, false}, {{3, 1}, false}, {{5, 5}, false}, {{2, 2}, true}};
    enemy_->m_nX = 2;
    enemy_->m_nY = 2;
    // Marks the land under the enemy, which is the value expected as the battle's land below.
    CurrentStage.m_Tiles[CellIndex(2, 2)] = 3;
    for (const Case& c : cases) {
        CursorTo(c.cell.x, c.cell.y);
        stage_->Run(kButtonDecide);
        EXPECT_EQ(stage_->m_nState == kStageBeforeBattle, c.accepted)
            << c.cell.x << "," << c.cell.y;
    }
    EXPECT_EQ(stage_->m_pBattleAlly, &Member(1));
    EXPECT_EQ(stage_->m_pBattleEnemy, enemy_);
    EXPECT_EQ(stage_->m_nBattleLand, 3);

    stage_->Run();  // before-battle events, then the fade-out towards the battle
    EXPECT_EQ(stage_->m_nState, kStageFadeOut);
    EXPECT_EQ(SceneMgr.m_nNextScene, kBattleScene);
    EXPECT_EQ(g_BattleStage.pAlly, &Member(1));
    EXPECT_EQ(g_BattleStage.pEnemy, enemy_);
    EXPECT_EQ(g_BattleStage.nLand, 3);
    EXPECT_EQ(g_BattleStage.bAllyPhase, 1);
    // The limit of 100 frames makes a fade that never ends fail here instead of looping forever.
    ASSERT_GT(stage_->RunUntilChange(100), 0);
    EXPECT_EQ(stage_->m_nState, 0);  // kept for the battle, resumed in its fade-in
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 1);
    EXPECT_EQ(SceneMgr.m_nScene, kBattleScene);

    // The battle removes a fallen unit through the link.
    g_BattleStage.RemoveUnitFromGrid(*enemy_);
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(2, 2)], nullptr);
}

TEST_F(StageTurnTest, BackFromABattleWonWithExtraAction) {
    // The extra action is set up from three things: this setting, the battle as the previous
    // scene, and an enemy that is down.
    SystemData.m_bExtraActionOnKill = 1;
    SceneMgr.m_nPrevScene = kBattleScene;
    stage_->m_pActingUnit = stage_->m_pBattleAlly = &Member(1);
    stage_->m_pBattleEnemy = enemy_;
    enemy_->m_bDown = 1;
    stage_->Enter(kStageFadeIn);
    ASSERT_GT(stage_->RunUntilChange(100), 0);
    EXPECT_EQ(stage_->m_nState, kStageAfterAllyAction);
    EXPECT_EQ(stage_->m_bExtraAction, 1);
    EXPECT_EQ(stage_->Cursor().nCol, 2);  // on the ally
    // This frame uses the extra action up: the ally stays free to act, and the flag returns to 0
    // so that it cannot carry over to a later action.
    stage_->Run();
    EXPECT_EQ(stage_->m_nState, kStageAllyTurnCursor);
    EXPECT_EQ(Member(1).m_bActed, 0);  // it may act once more
    EXPECT_EQ(stage_->m_bExtraAction, 0);
}

// At namespace scope, so that the lambda without captures installed as PresentFrame can count in
// it.
int g_Presents = 0;

TEST_F(StageTurnTest, BackFromABattleInTheEnemyPhase) {
    SceneMgr.m_nPrevScene = kBattleScene;
    stage_->m_bAllyPhase = 0;
    // Here the acting unit is the enemy, so the fade-in must mark it as acted and go on to the
    // enemy phase step, which could otherwise pick it again.
    stage_->m_pActingUnit = stage_->m_pBattleEnemy = enemy_;
    stage_->m_pBattleAlly = &Member(1);
    stage_->Enter(kStageFadeIn);
    ASSERT_GT(stage_->RunUntilChange(100), 0);
    EXPECT_EQ(stage_->m_nState, kStageEnemyPhaseStep);
    EXPECT_EQ(enemy_->m_bActed, 1);
    EXPECT_EQ(MenuCursor.Depth(), 1);
}

TEST_F(StageTurnTest, AutomaticTurnEndOnlyAfterTheLastAlly) {
    // The hook and the virtual clock are global and are put back at the end. The test uses only
    // EXPECT checks, since a failing ASSERT would return early and skip that.
    const FrameServices saved = g_FrameServices;
    g_FrameServices.PresentFrame = [](int) { ++g_Presents; };
    platform::UseVirtualClock(true);
    platform::SetVirtualTime(0);
    for (int autoEnd : {0, 1}) {
        g_Presents = 0;
        SystemData.m_bAutoTurnEnd = autoEnd;
        // The pass without automatic turn end leaves both flags set, so they are cleared again
        // before the next one.
        Member(0).m_bActed = 0;
        Member(1).m_bActed = 0;
        stage_->m_bAllyPhase = 1;
        stage_->m_pActingUnit = &Member(0);
        stage_->Enter(kStageAfterAllyAction);
        stage_->Run();
        EXPECT_EQ(Member(0).m_bActed, 1);
        EXPECT_EQ(stage_->m_nState, kStageAllyTurnCursor);
        stage_->m_pActingUnit = &Member(1);
        stage_->Enter(kStageAfterAllyAction);
        stage_->Run();
        EXPECT_EQ(stage_->m_nState, autoEnd ? kStageEnemyPhaseStep : kStageAllyTurnCursor);
        EXPECT_EQ(stage_->m_bAllyPhase, autoEnd ? 0 : 1);
        if (autoEnd) {
            EXPECT_EQ(Member(0).m_bActed, 0);  // the allies' flags are cleared
            EXPECT_EQ(g_Presents, 2);          // two frames around a one-second pause
            EXPECT_GE(platform::TimeMs(), 1000u);
        } else {
            EXPECT_EQ(g_Presents, 0);
        }
        EXPECT_EQ(MenuCursor.Depth(), 1);
    }
    platform::UseVirtualClock(false);
    g_FrameServices = saved;
}

TEST_F(StageTurnTest, MapMenuSearchAndTurnEnd) {
    // With the leader done, the search has to pass over it and stop at member 1 on (2, 1).
    Member(0).m_bActed = 1;
    MenuCursor.Push(0);
    stage_->Enter(kStageMapMenu);
    stage_->Run(kButtonDecide);  // row 0: search
    ASSERT_EQ(stage_->m_nState, kStageSearchNextAlly);
    stage_->Run();
    EXPECT_EQ(stage_->m_nState, kStageAllyTurnCursor);
    EXPECT_EQ(stage_->Cursor().nCol, 2);  // the first ally that has not acted
    EXPECT_EQ(stage_->Cursor().nRow, 1);
    EXPECT_EQ(MenuCursor.Depth(), 1);

    MenuCursor.Push(0);
    stage_->Enter(kStageMapMenu);
    stage_->Cursor().nRow = 3;
    stage_->Run(kButtonDecide);  // turn end
    ASSERT_EQ(stage_->m_nState, kStageConfirmTurnEnd);
    stage_->Run();
    // The prompt opens on row 1, the row that declines, so deciding at once returns to the map
    // menu. One step up reaches row 0, which ends the turn.
    EXPECT_EQ(stage_->Cursor().nRow, 1);
    stage_->Run(kButtonDecide);  // "やっぱりやめる"
    EXPECT_EQ(stage_->m_nState, kStageMapMenu);
    stage_->Enter(kStageConfirmTurnEnd);
    MenuCursor.Push(0);
    stage_->Run();
    stage_->Run(0, kDirUp);
    stage_->Run(kButtonDecide);
    EXPECT_EQ(stage_->m_nState, kStageEnemyPhaseStep);
    EXPECT_EQ(stage_->m_bAllyPhase, 0);
}

TEST_F(StageTurnTest, EachEnemyTakesFourPausesThenTheTurnCounts) {
    for (int rate : {60, 30}) {
        SceneMgr.SetFrameRate(rate);
        enemy_->m_bActed = 0;
        stage_->m_bAllyPhase = 0;
        stage_->m_nStageTurn = 1;
        stage_->Enter(kStageEnemyPhaseStep);
        stage_->Run();
        ASSERT_EQ(stage_->m_nState, kStageEnemyAiStep);
        EXPECT_EQ(stage_->m_pActingEnemy, enemy_);
        EXPECT_EQ(stage_->Cursor().nCol, 2);
        int frames = 0;
        // The bound of 1000 frames ends the loop even if the state never changes; the frame count
        // check then fails.
        while (stage_->m_nState == kStageEnemyAiStep && frames < 1000) {
            stage_->Run();
            ++frames;
        }
        // Each pause is 12 frames at 60 frames a second and scales with the rate: 4 * 12 * 60 / 60
        // = 48 frames, and 4 * 12 * 30 / 60 = 24. Both last 0.8 seconds.
        EXPECT_EQ(frames, 4 * 12 * rate / 60);
        EXPECT_EQ(stage_->m_nState, kStageEnemyPhaseStep);
        EXPECT_EQ(enemy_->m_bActed, 1);
        stage_->Run();  // no enemy left: the allies' turn 2 begins on the leader
        EXPECT_EQ(stage_->m_nState, kStageAllyTurnCursor);
        EXPECT_EQ(stage_->m_nStageTurn, 2);
        EXPECT_EQ(stage_->m_bAllyPhase, 1);
        EXPECT_EQ(enemy_->m_bActed, 0);
        EXPECT_EQ(stage_->Cursor().nCol, 1);
        EXPECT_EQ(stage_->Cursor().nRow, 1);
    }
}

// State 14: the list opens on the first healing skill; a skill the unit
// cannot pay is refused; decide opens the unit's cell and its four
// neighbours; only a unit there that the skill can help is healed, and the
// action then ends. Cancel in the list goes back to the command menu.
TEST_F(StageTurnTest, MapSkillUseChoosesAHealingSkillAndATargetNextToTheUnit) {
    SkillRecord& heal = SkillTable[1];
    heal.m_nEffect = kSkillHeal;
    heal.m_nCost = 4;
    heal.m_nPower = 15;
    heal.m_nHitRate = 100;
    FriendRecord& user = Member(0);  // on (1, 1)
    // Skill 1, the one set up for healing, comes second in the list, so the list has to open on
    // row 1 rather than at the top.
    user.m_Skills.assign({SkillSlot(2), SkillSlot(1)});
    user.m_Stats[kStatSp].m_nValue = user.m_Stats[kStatSp].m_nBase = 10;
    FriendRecord& hurt = Member(1);  // on (2, 1)
    // Member 1 lacks 35 of its 40 HP while the user is at 20 of 20, so only member 1 can gain from
    // the skill.
    hurt.m_Stats[kStatHp].m_nBase = 40;
    hurt.m_Stats[kStatHp].m_nValue = 5;
    user.m_Stats[kStatHp].m_nValue = user.m_Stats[kStatHp].m_nBase = 20;
    stage_->m_pActingUnit = &user;
    CursorTo(1, 1);

    // From the command menu's level; cancel goes back to it.
    MenuCursor.Push(0);
    stage_->Enter(kStageUseSkillOnMap);
    stage_->Run();
    ASSERT_EQ(stage_->m_nSubStep, 1);
    EXPECT_EQ(stage_->Cursor().nRow, 1);  // the healing skill
    EXPECT_EQ(stage_->m_nListTop, 1);
    stage_->Run(kButtonCancel);
    EXPECT_EQ(stage_->m_nState, kStageSelectDestination);
    EXPECT_EQ(stage_->m_nSubStep, 2);
    EXPECT_EQ(MenuCursor.Depth(), 1);

    // Too little SP: refused in the list.
    MenuCursor.Push(0);
    stage_->Enter(kStageUseSkillOnMap);
    stage_->Run();
    // SP drops below the cost of 4 after the list is already open, which shows that the cost is
    // checked at the decision itself.
    user.m_Stats[kStatSp].m_nValue = 3;
    stage_->Run(kButtonDecide);
    EXPECT_EQ(stage_->m_nSubStep, 1);
    user.m_Stats[kStatSp].m_nValue = 10;
    stage_->Run(kButtonDecide);
    ASSERT_EQ(stage_->m_nSubStep, 3);
    EXPECT_EQ(stage_->m_nAiSkillSlot, 1);
    EXPECT_EQ(stage_->Cursor().nCol, 1);  // the target cursor starts on the unit
    EXPECT_EQ(stage_->Cursor().nRow, 1);
    for (const CellPos cell : {CellPos{1, 1}, CellPos{0, 1}, CellPos{2, 1}, CellPos{1, 0},
                               CellPos{1, 2}})
        EXPECT_NE(stage_->m_AreaGrid[CellIndex(cell.x, cell.y)], 0) << cell.x << "," << cell.y;
    EXPECT_EQ(stage_->m_AreaGrid[CellIndex(3, 1)], 0);

    stage_->Run(kButtonDecide);  // the user itself lacks nothing
    EXPECT_EQ(stage_->m_nSubStep, 3);
    stage_->Run(0, kDirRight);
    stage_->Run(0, kDirRight);  // (3, 1): outside the area, and no unit
    stage_->Run(kButtonDecide);
    EXPECT_EQ(stage_->m_nSubStep, 3);
    // One step back from (3, 1) lands on (2, 1), and the target follows the cursor in that same
    // frame.
    stage_->Run(0, kDirLeft);
    ASSERT_EQ(stage_->m_pTarget, &hurt);
    stage_->Run(kButtonDecide);
    EXPECT_EQ(stage_->m_nState, kStageAfterAllyAction);
    // Only a rise in HP is required, not an amount. The SP is exact: 10 - 4 = 6, so the cost is
    // paid once and the refused decisions took nothing.
    EXPECT_GT(hurt.m_Stats[kStatHp].m_nValue, 5);
    EXPECT_EQ(user.m_Stats[kStatSp].m_nValue, 6);
}

TEST_F(StageTurnTest, CanActFollowsThePhase) {
    struct Case {
        bool enemy;
        int allyPhase, deployed, acted, down, group;
        bool expected;
    };
    // Each refused row differs in a single field from the accepted row of its side, so a failure
    // points to the one condition that was missed.
    const Case cases[] = {
        {false, 1, 1, 0, 0, 0, true},  {false, 0, 1, 0, 0, 0, false}, {false, 1, 1, 1, 0, 0, false},
        {false, 1, 0, 0, 0, 0, false}, {false, 1, 1, 0, 1, 0, false}, {true, 0, 1, 0, 0, 0, true},
        {true, 1, 1, 0, 0, 0, false},  {true, 0, 1, 0, 0, 5, false},
    };
    for (const Case& c : cases) {
        // The cast gives both branches a common type; the friend pointer then converts to the base
        // class by itself.
        UnitRecord* unit = c.enemy ? static_cast<UnitRecord*>(enemy_) : &Member(1);
        stage_->m_bAllyPhase = c.allyPhase;
        unit->m_bDeployed = c.deployed;
        unit->m_bActed = c.acted;
        unit->m_bDown = c.down;
        unit->m_nEnemyGroup = c.group;
        EXPECT_EQ(stage_->CanAct(unit), c.expected)
            << c.enemy << c.allyPhase << c.deployed << c.acted << c.down << c.group;
    }
    // A null unit is a valid argument and simply cannot act.
    EXPECT_FALSE(stage_->CanAct(nullptr));
}

}  // namespace
