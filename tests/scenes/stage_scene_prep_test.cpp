/*
 * Drives the stage scene one frame at a time through what comes before the first turn: set-up,
 * placing and swapping party members, reading the conditions, starting and going back. A test
 * first changes the shared records, such as CurrentStage and SystemData, because MakeStage builds
 * the scene from them. Enter then puts the scene straight into a state, and Run plays one frame
 * with the given buttons. The checks read the state, the sub-step, the unit grid and the members'
 * flags. Tests move the cursor only after a state's first Run, which sets the cursor up.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "stage_fixture.h"
#include "support/draw_recording.h"

namespace {

using StagePrepTest = StageFixture;

TEST_F(StagePrepTest, InitBuildsMenusGridsLeaderAndEnemies) {
    struct Case {
        std::vector<int> prepOff;
        std::vector<int> expected;
    };
    // Each menu row holds the number of an entry that is still on: with 1, 3 and 6 off, rows 0 to
    // 3 hold 0, 2, 4 and 5. Entry 0 stays even when its own flag is off, so the menu is not empty.
    const Case cases[] = {
        {{}, {0, 1, 2, 3, 4, 5, 6}},
        {{1, 3, 6}, {0, 2, 4, 5}},
        {{0, 1, 2, 3, 4, 5, 6}, {0}},
    };
    for (const Case& c : cases) {
        // The flags outlive the stage, so the entries switched off by the previous case are turned
        // on again first.
        for (MenuFlag& flag : SystemData.m_PrepMenu) flag.m_bOn = 1;
        for (int off : c.prepOff) SystemData.m_PrepMenu[static_cast<size_t>(off)].m_bOn = 0;
        auto stage = MakeStage();
        ASSERT_EQ(stage->m_nPrepCount, static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(stage->m_PrepEntries[i], c.expected[i]);
    }

    CurrentStage.m_Placements.clear();
    AddPlacement(1, 5, 5);      // on the map, group 0: placed
    AddPlacement(0, 6, 6);      // the "none" enemy: no unit
    AddPlacement(2, 12, 3);     // off the map
    AddPlacement(2, 7, 7, 3);   // group 3 is not active
    AddPlacement(2, 8, 6, 101); // groups beyond the 101 flags, and below them, are none
    AddPlacement(1, 8, 5, -1);
    Member(2).m_bLeader = 1;    // the last leader in roster order leads
    Member(1).m_bDeployed = 1;  // stage flags are cleared
    auto stage = MakeStage();
    EXPECT_EQ(stage->m_UnitGrid.size(), CurrentStage.m_Tiles.size());
    EXPECT_EQ(stage->m_MoveGrid.size(), CurrentStage.m_Tiles.size());
    EXPECT_EQ(stage->m_pLeader, &Member(2));
    EXPECT_EQ(Member(1).m_bDeployed, 0);
    // Six placements give five enemies: the "none" one takes no slot, while the four that cannot
    // stand on the map keep a record with m_bDeployed 0.
    ASSERT_EQ(stage->m_Enemies.size(), 5u);
    EXPECT_EQ(stage->m_Enemies[0]->m_bDeployed, 1);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(5, 5)], stage->m_Enemies[0]);
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(stage->m_Enemies[i]->m_bDeployed, 0) << i;
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(7, 7)], nullptr);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(8, 6)], nullptr);
    // Index 3 is the placement with group 101, because the "none" placement is not counted.
    EXPECT_FALSE(stage->IsActiveOnMap(stage->m_Enemies[3]));
    // The view starts with the placement group's cell at view cell (9, 7).
    EXPECT_EQ(stage->m_nViewX, 2 - 9);
    // The view's origin may lie outside the map: cell (2, 1) gives (-7, -6).
    EXPECT_EQ(stage->m_nViewY, 1 - 7);
    EXPECT_EQ(CurrentStage.m_pPlacementGroup, &CurrentStage.m_Groups[1]);
    EXPECT_EQ(MenuCursor.Depth(), 1);
}

// The value is taken when the scene is constructed, so each check builds a new one. Stage number 0
// counts as cleared although this test sets no flag for it; other numbers follow m_ClearedFlags,
// as stage 5 shows.
TEST_F(StagePrepTest, ClearedBeforeComesFromTheProgressRecord) {
    Progress.m_nStageNumber = 0;
    EXPECT_EQ(TestStage().m_bClearedBefore, 1);
    Progress.m_nStageNumber = 5;
    EXPECT_EQ(TestStage().m_bClearedBefore, 0);
    Progress.m_ClearedFlags[5] = 1;
    EXPECT_EQ(TestStage().m_bClearedBefore, 1);
}

TEST_F(StagePrepTest, FadeInFromTheWorldMapGoesToThePreparationMenu) {
    auto stage = MakeStage();
    const int frames = stage->RunUntilChange(100);
    // More than one frame means the fade really ran, and the state was not just skipped.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(stage->m_nState, kStagePrepMenu);
}

TEST_F(StagePrepTest, PlacementRules) {
    AddPlacement(1, 3, 1);  // an enemy inside the placement area
    auto stage = MakeStage();
    stage->Enter(kStagePlacement);
    stage->Run();              // cursor level zeroed
    // Set after the first frame, which would otherwise zero it again.
    stage->Cursor().nCol = 1;  // party slot 1
    stage->Run(kButtonDecide);
    ASSERT_EQ(stage->m_nSubStep, 2);
    EXPECT_EQ(stage->m_pPlacingMember, &Member(1));

    // A placement leaves the scene in sub-step 2 with the same member in hand, so each call can
    // place that member again without going back to the party list.
    auto placeAt = [&](int x, int y) {
        stage->SetCursor(&stage->Cursor(), x, y);
        stage->Run(kButtonDecide);
    };
    placeAt(1, 1);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(1, 1)], &Member(1));
    EXPECT_EQ(Member(1).m_bDeployed, 1);
    placeAt(2, 1);  // placed again elsewhere: the old cell empties
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(1, 1)], nullptr);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(2, 1)], &Member(1));
    EXPECT_EQ(Member(1).m_nX, 2);
    placeAt(3, 1);  // held by an enemy
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(3, 1)], stage->m_Enemies[0]);
    placeAt(5, 5);  // outside the area
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(5, 5)], nullptr);
    // The two refused tries leave the member on the last cell that was accepted.
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(2, 1)], &Member(1));

    // Another member on that cell takes the first one off.
    EXPECT_TRUE(stage->PlaceInGroup(&Member(0), CellPos{2, 1}));
    // The grid holds one unit per cell, so the member pushed off must lose its deployed flag as
    // well, or it would count as placed without a cell.
    EXPECT_EQ(Member(1).m_bDeployed, 0);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(2, 1)], &Member(0));

    // An empty party slot is refused; cancel goes back to the menu.
    stage->Run(kButtonCancel);
    EXPECT_EQ(stage->m_nSubStep, 1);
    stage->Cursor() = CursorLevel{5, 0, 0, 0};
    stage->Run(kButtonDecide);
    EXPECT_EQ(stage->m_nSubStep, 1);
    // Member(1) was in hand before the cancel; a refused slot must not leave that old pointer
    // behind.
    EXPECT_EQ(stage->m_pPlacingMember, nullptr);
    stage->Run(kButtonCancel);
    EXPECT_EQ(stage->m_nState, kStagePrepMenu);
}

// Swapping takes two picks: the first cell is remembered in sub-step 2, and the second one
// completes the exchange and returns to sub-step 1 for the next pair.
TEST_F(StagePrepTest, SwapAndUnplace) {
    auto stage = MakeStage();
    ASSERT_TRUE(stage->PlaceInGroup(&Member(0), CellPos{1, 1}));
    ASSERT_TRUE(stage->PlaceInGroup(&Member(1), CellPos{2, 1}));
    stage->Enter(kStageSwapPositions);
    stage->Run();
    auto pick = [&](int x, int y) {
        stage->SetCursor(&stage->Cursor(), x, y);
        stage->Run(kButtonDecide);
    };
    pick(1, 1);
    ASSERT_EQ(stage->m_nSubStep, 2);
    pick(2, 1);
    EXPECT_EQ(stage->m_nSubStep, 1);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(1, 1)], &Member(1));
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(2, 1)], &Member(0));
    // Unlike placing a member on a taken cell, a swap leaves both of them deployed.
    EXPECT_EQ(Member(0).m_bDeployed, 1);
    EXPECT_EQ(Member(1).m_bDeployed, 1);
    // Onto an empty cell: a single member moves.
    pick(2, 1);
    pick(4, 1);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(2, 1)], nullptr);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(4, 1)], &Member(0));
    // A first cell outside the area is refused.
    pick(6, 6);
    EXPECT_EQ(stage->m_nSubStep, 1);
    stage->Run(kButtonCancel);
    EXPECT_EQ(stage->m_nState, kStagePrepMenu);

    stage->Enter(kStageUnplace);
    stage->Run();
    stage->SetCursor(&stage->Cursor(), 4, 1);
    stage->Run(kButtonDecide);
    EXPECT_EQ(Member(0).m_bDeployed, 0);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(4, 1)], nullptr);
    // Member(1) still stands on (1, 1), so -1 means that no leader is placed, not that the map is
    // empty.
    EXPECT_EQ(stage->FindPlacedLeader(), -1);
}

TEST_F(StagePrepTest, SkillListSitsBelowTheMemoLines) {
    struct Case {
        const char* memo;
        int lines;
    };
    const Case cases[] = {{"", 0}, {"one", 1}, {"one\ntwo", 2}};
    for (const Case& c : cases) {
        auto stage = MakeStage();
        ASSERT_TRUE(stage->PlaceInGroup(&Member(1), CellPos{1, 1}));
        Member(1).m_strMemo = c.memo;
        // Twelve slots are more than the list can show, so m_nListRows stops at 10; only the first
        // slot is given a skill.
        Member(1).m_Skills.resize(12);
        Member(1).m_Skills[0] = SkillSlot(1);
        SkillTable[1].m_strHelp = "help";
        MenuCursor.Push(0);
        stage->Enter(kStageViewMap);
        stage->Run();
        stage->SetCursor(&stage->Cursor(), 1, 1);
        stage->Run(kButtonDecide);
        ASSERT_EQ(stage->m_nSubStep, 2);
        {
            testing_support::DrawRecording recording;
            stage->Run();
            // The list of ten rows under its title line, its first skill's
            // help 24 pixels above it, and the unit's panel.
            const int y = 216 + 16 * c.lines;
            // For "one\ntwo" y is 248: the list's window starts there, the line under its title is
            // at 263 and the help at 224. The window's height of 176 is eleven rows of 16, the
            // title and ten skills. Each line is only searched for, so other drawing and its order
            // do not matter.
            const std::vector<std::string> lines = recording.Lines();
            for (const std::string& line :
                 std::vector<std::string>{"window font0 16,16 608x160",
                                          "window font0 216," + std::to_string(y) + " 208x176",
                                          "fill 216," + std::to_string(y + 15) + " 208x1 pal189",
                                          "window font0 16," + std::to_string(y - 24) + " 608x16",
                                          "text font0 16," + std::to_string(y - 24) + " \"help\""})
                EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                    << c.memo << ": " << line;
        }
        EXPECT_EQ(stage->m_nListRows, 10);
        // The first row lies 16 below the top of the window, under the title: 264 for two memo
        // lines, then 280 after one step down.
        EXPECT_EQ(stage->Cursor().nY, 216 + 16 * c.lines + 16) << c.memo;
        stage->Run(0, kDirDown);
        EXPECT_EQ(stage->Cursor().nY, 216 + 16 * c.lines + 32) << c.memo;
        stage->Run(kButtonCancel);
        EXPECT_EQ(stage->m_nSubStep, 1);
    }
}

TEST_F(StagePrepTest, StartNeedsAPlacedLeader) {
    AddPlacement(1, 6, 6);
    auto stage = MakeStage();
    stage->m_Enemies[0]->m_bLeader = 1;  // an enemy leader does not count
    ASSERT_TRUE(stage->PlaceInGroup(&Member(1), CellPos{1, 1}));
    // Enter skips the menu that leads here, so the test adds a cursor level itself.
    MenuCursor.Push(0);
    stage->Enter(kStageConfirmStart);
    stage->Run();
    EXPECT_EQ(stage->m_nSubStep, 1);  // "place the leader"
    stage->Run(kButtonDecide);
    EXPECT_EQ(stage->m_nState, kStagePrepMenu);

    ASSERT_TRUE(stage->PlaceInGroup(&Member(0), CellPos{3, 1}));
    MenuCursor.Push(0);
    stage->Enter(kStageConfirmStart);
    stage->Run();
    ASSERT_EQ(stage->m_nSubStep, 2);
    // Because row 1 is preselected, a decide without moving goes back and starts nothing.
    EXPECT_EQ(stage->Cursor().nRow, 1);  // "やっぱりやめる" preselected
    stage->Run(kButtonDecide);
    EXPECT_EQ(stage->m_nState, kStagePrepMenu);
    // The allies' list is filled only once the start is confirmed.
    EXPECT_TRUE(stage->m_Allies.empty());

    MenuCursor.Push(0);
    stage->Enter(kStageConfirmStart);
    stage->Run();
    stage->Run(0, kDirUp);
    stage->Run(kButtonDecide);
    EXPECT_EQ(stage->m_nState, kStageAllyTurnCursor);
    ASSERT_EQ(stage->m_Allies.size(), 2u);
    // The list follows the roster, not the order of placing: Member(1) was placed first but comes
    // second.
    EXPECT_EQ(stage->m_Allies[0], &Member(0));
    EXPECT_EQ(stage->m_Allies[1], &Member(1));
}

TEST_F(StagePrepTest, GoingBackFadesOutToTheWorldMap) {
    auto stage = MakeStage();
    MenuCursor.Push(0);
    stage->Enter(kStageConfirmGoBack);
    stage->Run();
    stage->Run(0, kDirDown);  // row 1 wraps to row 0
    stage->Run(kButtonDecide);
    EXPECT_EQ(Progress.m_bBackFromStage, 1);
    EXPECT_EQ(SceneMgr.m_nNextScene, kWorldMapScene);
    ASSERT_EQ(stage->m_nState, kStageFadeOut);
    EXPECT_GT(stage->RunUntilChange(100), 0);
    // The state -1 and the new m_nScene are there once the fade-out has ended; decide itself only
    // named the next scene. With m_bKeepScenes at 0 the scene manager is then free to delete the
    // stage.
    EXPECT_EQ(stage->m_nState, -1);
    EXPECT_EQ(SceneMgr.m_nScene, kWorldMapScene);
    EXPECT_EQ(SceneMgr.m_nPrevScene, kStageScene);
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 0);
}

TEST_F(StagePrepTest, ConditionListSkipsBlankRowsBothWays) {
    CurrentStage.m_Victory.resize(2);
    CurrentStage.m_Defeat.resize(1);
    auto stage = MakeStage();
    MenuCursor.Push(0);
    stage->Enter(kStageShowConditions);
    stage->Run();
    stage->Run();  // row 0 is a heading: moved down to the first condition
    EXPECT_EQ(stage->Cursor().nRow, 1);
    stage->Run(0, kDirUp);  // up from the first reaches the last
    // Row 7 is the single defeat condition. The rows between it and the victory conditions on rows
    // 1 and 2 hold nothing to choose, so moving up from row 1 passes over them as well as the
    // heading.
    EXPECT_EQ(stage->Cursor().nRow, 7);
    stage->Run(0, kDirDown);  // down from the last wraps to the first
    EXPECT_EQ(stage->Cursor().nRow, 1);
    // A row's height follows from its number, blank rows included: row 1 is at 104 + 16 = 120.
    EXPECT_EQ(stage->Cursor().nY, 104 + 16);
    stage->Run(0, kDirDown);
    EXPECT_EQ(stage->Cursor().nRow, 2);
    stage->Run(0, kDirUp);
    EXPECT_EQ(stage->Cursor().nRow, 1);
}

TEST_F(StagePrepTest, ConditionOfAnEnemyCountsOnlyPlacementsWithUnits) {
    AddPlacement(1, 5, 5);
    AddPlacement(0, 6, 6);  // no unit
    AddPlacement(2, 8, 2);
    CurrentStage.m_Victory.resize(2);
    CurrentStage.m_Victory[0].m_nKind = 2;
    // The number counts only placements that have a unit, from 0: the placement on (5, 5) is 0,
    // the one on (6, 6) is passed over, and 1 is the enemy on (8, 2).
    CurrentStage.m_Victory[0].m_nPlacement = 1;
    CurrentStage.m_Victory[1].m_nKind = 2;
    CurrentStage.m_Victory[1].m_nPlacement = 7;  // no such unit
    auto stage = MakeStage();
    stage->m_nViewX = 0;
    stage->m_nViewY = 0;
    MenuCursor.Push(0);
    stage->Enter(kStageShowConditions);
    // Cancel in the list returns to this state. Enter does not come through the menu, so the test
    // sets it by hand.
    stage->m_nSavedState = kStagePrepMenu;
    stage->Run();
    stage->Run();
    stage->Run(kButtonDecide);
    ASSERT_EQ(stage->m_nSubStep, 3);
    EXPECT_EQ(stage->Cursor().nCol, 8);
    EXPECT_EQ(stage->Cursor().nRow, 2);
    stage->Run(kButtonCancel);
    // The fallback is measured from the view, so its origin is zeroed again, wherever showing the
    // first condition left it: (0 + 9, 0 + 7) is the expected cell.
    stage->m_nViewX = 0;
    stage->m_nViewY = 0;
    stage->Run(0, kDirDown);
    stage->Run(kButtonDecide);
    ASSERT_EQ(stage->m_nSubStep, 3);
    EXPECT_EQ(stage->Cursor().nCol, 9);  // the view's centre
    EXPECT_EQ(stage->Cursor().nRow, 7);
    // The first cancel leaves the cell being shown and returns to the list; the second one leaves
    // the list.
    stage->Run(kButtonCancel);
    stage->Run(kButtonCancel);
    EXPECT_EQ(stage->m_nState, kStagePrepMenu);
}

}  // namespace
