/*
 * Walks a small world map through its scene handlers and checks movement, entry conditions, the
 * stage confirmation and the fades. A test first writes map points and Progress, then calls Start,
 * and after that sends single frames through Walk or Confirm, choosing the handler itself. State 0
 * is the fade-in, 1 walking, 2 the confirmation and 3 the fade-out. The map, progress, cursor
 * stack and the scene's static members are shared, so the fixture resets the scene's statics on
 * both sides of a test.
 */
#include "scenes/worldmap/world_map_scene.h"

#include "data/stage_record.h"
#include "scene_test_env.h"
#include "scenes/worldmap/world_map_rules.h"
#include "support/temp_folder.h"

namespace {

constexpr int kOpenTerrain = 5;     // passable
constexpr int kBlockedTerrain = 0;  // blocked

// The tests use kind 0 for a stage, 1 for a road and 2 for a wall. Conditions and flags keep their
// defaults until the caller sets them.
StageEntry MakeEntry(int kind, int stage) {
    StageEntry entry;
    entry.m_nKind = kind;
    entry.m_nStage = stage;
    return entry;
}

// A 20 × 15 map of open terrain around the walker's start (5, 5): a wall
// entry to the left, blocked terrain above, a road over blocked terrain below.
class WorldMapSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WorldMapScene::ResetShared();
        for (int32_t& tile : WorldMapData.m_Tiles) tile = kOpenTerrain;
        SetTerrain(5, 4, kBlockedTerrain);
        SetTerrain(5, 6, kBlockedTerrain);
        // These two points come first in the list. Tests that add a point per case cut back to
        // them with resize(2), so adding another fixed point here means changing those calls.
        AddPoint(4, 5, MakeEntry(2, 0));
        AddPoint(5, 6, MakeEntry(1, 0));
        Progress.m_nWorldX = 5;
        Progress.m_nWorldY = 5;
    }
    void TearDown() override {
        scene_.reset();
        WorldMapScene::ResetShared();
        SceneTest::TearDown();
    }

    static void SetTerrain(int x, int y, int terrain) {
        // WorldCellIndex clamps, so a cell outside the map would quietly change one on the edge.
        WorldMapData.m_Tiles[static_cast<size_t>(WorldCellIndex(x, y))] = terrain;
    }
    static MapPoint& AddPoint(int x, int y, const StageEntry& entry) {
        MapPoint& point = WorldMapData.m_Points.emplace_back();
        point.m_nX = x;
        point.m_nY = y;
        // Replaces the list instead of appending, because a new MapPoint already has an entry that
        // would be found first.
        point.m_Entries = {entry};
        return point;
    }
    // A party whose slot 2 holds the leader.
    static void AddLeader() {
        PartyRoster[2].m_nClass = 1;
        PartyRoster[2].m_bLeader = 1;
    }
    // Builds a fresh scene on every call, so a test can run it once per case. Progress has to be
    // filled in beforehand, since Init takes the walker's cell and facing from it. The state is
    // then set to walking without a fade-in.
    void Start() {
        scene_ = std::make_unique<WorldMapScene>();
        scene_->Init();
        TakeWindowClose();  // no pictures in the test
        scene_->m_nState = 1;
    }
    // Runs one walking frame even if an earlier frame changed the state, so tests check m_nState
    // where it matters.
    void Walk(uint16_t dir, uint16_t buttons) {
        Press(dir, buttons);
        scene_->Walk();
    }
    void Confirm(uint16_t dir, uint16_t buttons) {
        Press(dir, buttons);
        scene_->ConfirmStage();
    }
    // Returns the top cursor level. That is the walker only at depth 1; while the confirmation is
    // open it is that menu's cursor, and nRow is the chosen item.
    static CursorLevel& Walker() { return *MenuCursor.m_pCurrent; }

    std::unique_ptr<WorldMapScene> scene_;
};

TEST_F(WorldMapSceneTest, CellIndexClampsIntoTheMap) {
    struct Case {
        int x, y, index;
    };
    // A row takes 32 indices though only 20 are used. (25, 2) clamps to x 19 and gives 19 + 64 =
    // 83; (3, 20) clamps to y 14 and gives 3 + 448 = 451.
    const Case cases[] = {
        {3, 2, 3 + (2 << 5)}, {-1, 2, 2 << 5},        {25, 2, 19 + (2 << 5)},
        {3, -1, 3},           {3, 20, 3 + (14 << 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(WorldCellIndex(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST_F(WorldMapSceneTest, WalkerStepsOverOpenCellsAndTurnsAtBlockedOnes) {
    // Puts a road on the edge cell itself, so the step off the map must be refused even though the
    // cell it would clamp to is open.
    AddPoint(0, 3, MakeEntry(1, 0));
    struct Case {
        int x, y;
        uint16_t dir;
        int toX, toY, facing;
    };
    // Facing is 0 down, 1 up, 2 left and 3 right. In the last case the wall stops the step left,
    // and the open road below is not tried in its place.
    const Case cases[] = {
        {5, 5, kRight, 6, 5, 3},                                     // open terrain
        {5, 5, kLeft, 5, 5, 2},                                      // wall entry
        {5, 5, kUp, 5, 5, 1},                                        // blocked terrain
        {5, 5, kDown, 5, 6, 0},                                      // road over blocked terrain
        {0, 3, kLeft, 0, 3, 2},                                      // the map's edge
        {19, 14, kDown, 19, 14, 0}, {5, 5, kLeft | kDown, 5, 5, 2},  // left goes first
    };
    for (const Case& c : cases) {
        Progress.m_nWorldX = c.x;
        Progress.m_nWorldY = c.y;
        Progress.m_nFacing = 0;
        Start();
        Walk(c.dir, 0);
        EXPECT_EQ(Walker().nCol, c.toX) << c.x << "," << c.y << " dir " << c.dir;
        EXPECT_EQ(Walker().nRow, c.toY) << c.x << "," << c.y << " dir " << c.dir;
        EXPECT_EQ(scene_->m_nFacing, c.facing) << c.x << "," << c.y << " dir " << c.dir;
        // The walker stays at one place on the screen and the map moves under it: 288 is 9 * 32
        // and 224 is 7 * 32, the same 9 and 7 taken off for the view.
        EXPECT_EQ(Walker().nX, 288);
        EXPECT_EQ(Walker().nY, 224);
        // The previous cell is the one the frame began on, also when the step was refused.
        EXPECT_EQ(Progress.m_nPrevWorldX, c.x);
        EXPECT_EQ(Progress.m_nPrevWorldY, c.y);
        EXPECT_EQ(scene_->m_nViewCol, Walker().nCol - 9);
        EXPECT_EQ(scene_->m_nViewRow, Walker().nRow - 7);
        EXPECT_EQ(scene_->m_nState, 1);
    }
}

TEST_F(WorldMapSceneTest, ActiveEntryIsTheFirstWhoseConditionsHold) {
    StageEntry needsStage = MakeEntry(0, 11);
    needsStage.m_nRequiredStage = 3;
    StageEntry needsVariable = MakeEntry(0, 12);
    needsVariable.m_nVarIndex = 10;
    needsVariable.m_nVarValue = 5;
    needsVariable.m_nVarCompare = 2;  // at least
    MapPoint& point = AddPoint(8, 8, needsStage);
    point.m_Entries.push_back(needsVariable);
    // This entry has no condition, so it is the fallback whenever the two before it fail.
    point.m_Entries.push_back(MakeEntry(0, 13));

    struct Case {
        int cleared3, variable10, stage;
    };
    // With variable 10 at 4 the test for at least 5 fails and stage 13 is left. In the last case
    // both conditions hold, and stage 11 wins because it comes first.
    const Case cases[] = {{0, 0, 13}, {1, 0, 11}, {0, 5, 12}, {0, 4, 13}, {1, 9, 11}};
    for (const Case& c : cases) {
        Progress.m_ClearedFlags[3] = c.cleared3;
        Progress.m_Variables[10] = c.variable10;
        const StageEntry* entry = WorldMapScene::ActiveEntry(WorldMapData.FindPoint(8, 8));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_nStage, c.stage);
    }
    EXPECT_EQ(WorldMapScene::ActiveEntry(nullptr), nullptr);
    // Only the entry that needs stage 3 remains, so a point can exist and still have nothing
    // active.
    point.m_Entries.resize(1);
    Progress.m_ClearedFlags[3] = 0;
    EXPECT_EQ(WorldMapScene::ActiveEntry(&point), nullptr);
}

TEST_F(WorldMapSceneTest, StageEntryOpensByStepOrByDecide) {
    struct Case {
        int needDecide, cleared, replayable;
        uint16_t buttons;
        int state;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 2},        // opens on the step
        {0, 1, 0, 0, 1},        // cleared: waits for decide
        {0, 1, 0, kDecide, 1},  // and refuses it when not replayable
        {0, 1, 1, kDecide, 2}, {1, 0, 0, 0, 1}, {1, 0, 0, kDecide, 2},
    };
    for (const Case& c : cases) {
        // Drops the point added by the previous case; otherwise two points would share cell (6,
        // 5).
        WorldMapData.m_Points.resize(2);
        StageEntry entry = MakeEntry(0, 20);
        entry.m_bNeedDecide = c.needDecide;
        entry.m_bReplayable = c.replayable;
        AddPoint(6, 5, entry);
        Progress.m_ClearedFlags[20] = c.cleared;
        // An opened entry stores x 6 in Progress, so the start column has to be put back. The row
        // stays 5 in all cases.
        Progress.m_nWorldX = 5;
        Start();
        Walk(kRight, 0);
        // The second frame is sent only when the step did not open the entry, and it tests the
        // buttons on the cell already reached.
        if (scene_->m_nState == 1) Walk(0, c.buttons);
        EXPECT_EQ(scene_->m_nState, c.state) << c.needDecide << c.cleared << c.replayable;
        if (c.state == 2) {
            EXPECT_EQ(MenuCursor.Depth(), 2);
            EXPECT_EQ(Progress.m_nWorldX, 6);
            EXPECT_EQ(Progress.m_nWorldY, 5);
        }
    }
}

TEST_F(WorldMapSceneTest, CancelLeavesForTheCampFromTheWalkersCell) {
    Start();
    // One step first, so the stored cell (6, 5) differs from the start and proves that cancel
    // wrote it.
    Walk(kRight, 0);
    Walk(0, kCancel);
    EXPECT_EQ(scene_->m_nState, 3);
    EXPECT_EQ(SceneMgr.m_nNextScene, kCampScene);
    EXPECT_EQ(Progress.m_nWorldX, 6);
    EXPECT_EQ(Progress.m_nWorldY, 5);
    for (int frame = 0; frame < 20 && SceneMgr.m_nScene != kCampScene; ++frame) scene_->FadeOut();
    EXPECT_EQ(SceneMgr.m_nScene, kCampScene);
    EXPECT_EQ(SceneMgr.m_nPrevScene, kWorldMapScene);
}

TEST_F(WorldMapSceneTest, ChoosingALoadedStageWithALeaderRequestsTheStageScene) {
    TempFolder folder;
    StageRecord stage;
    stage.m_strName = "Hill";
    // The entry below names s1.dat, but this is the only stage file written. Finding "Hill" later
    // shows that the name was turned into the stg_002 form.
    ASSERT_TRUE(stage.SaveToFile("s1.stg_002"));
    StageEntry entry = MakeEntry(0, 7);
    entry.m_bNeedDecide = 1;
    entry.m_nEnding = 2;  // the last stage: clearing it ends the game
    entry.m_strStageFile = "s1.dat";
    AddPoint(6, 5, entry);
    AddLeader();

    Start();
    Walk(kRight, 0);
    Walk(0, kDecide);
    // A frame without input loads the stage and sets up the menu. The cursor begins on give-up, so
    // starting the stage takes a deliberate move up.
    Confirm(0, 0);
    EXPECT_EQ(Walker().nRow, 1);  // on the give-up item
    EXPECT_EQ(WorldMapScene::s_bStageLoaded, 1);
    EXPECT_EQ(CurrentStage.m_strName, "Hill");
    Confirm(kUp, 0);
    EXPECT_EQ(Walker().nRow, 0);
    EXPECT_EQ(Walker().nX, 80);
    EXPECT_EQ(Walker().nY, 288);
    Confirm(0, kDecide);

    EXPECT_EQ(scene_->m_nState, 3);
    EXPECT_EQ(SceneMgr.m_nNextScene, kStageScene);
    EXPECT_EQ(Progress.m_nStageNumber, 7);
    ASSERT_NE(Progress.m_pStageEntryRef, nullptr);
    EXPECT_EQ(Progress.m_pStageEntryRef->m_nEnding, 2);
    // The facing of the step right was carried into Progress on leaving.
    EXPECT_EQ(Progress.m_nFacing, 3);
    EXPECT_TRUE(boxes_.empty());
    for (int frame = 0; frame < 20 && SceneMgr.m_nScene != kStageScene; ++frame) scene_->FadeOut();
    EXPECT_EQ(SceneMgr.m_nScene, kStageScene);
    EXPECT_EQ(MenuCursor.Depth(), 1);
}

TEST_F(WorldMapSceneTest, ConfirmationRefusesWithoutLeaderOrStageFile) {
    TempFolder folder;
    StageRecord stage;
    ASSERT_TRUE(stage.SaveToFile("s1.stg_000"));
    struct Case {
        const char* file;
        bool leader;
        int boxes;
        int subStepAfterDecide;
    };
    // Each case lacks one thing. Without a leader the file loads with no box, and decide leads to
    // sub-step 2, whose message needs another decide. Without the file one box appears on the
    // first frame, and decide goes straight back to walking.
    const Case cases[] = {{"s1.stg", false, 0, 2}, {"missing.stg", true, 1, 0}};
    for (const Case& c : cases) {
        WorldMapData.m_Points.resize(2);
        StageEntry entry = MakeEntry(0, 7);
        entry.m_bNeedDecide = 1;
        entry.m_strStageFile = c.file;
        AddPoint(6, 5, entry);
        // Comes before the leader and the start cell are set, so it cannot undo them.
        ResetProgress();
        if (c.leader) AddLeader();
        boxes_.clear();
        Progress.m_nWorldX = 5;
        Progress.m_nWorldY = 5;
        Start();
        Walk(kRight, 0);
        Walk(0, kDecide);
        Confirm(0, 0);
        ASSERT_EQ(static_cast<int>(boxes_.size()), c.boxes) << c.file;
        if (c.boxes) EXPECT_NE(boxes_[0].find("missing.stg"), std::string::npos);
        Confirm(kUp, 0);
        Confirm(0, kDecide);
        EXPECT_EQ(scene_->m_nSubStep, c.subStepAfterDecide) << c.file;
        if (scene_->m_nSubStep == 2) Confirm(0, kDecide);  // the no-leader message
        EXPECT_EQ(scene_->m_nState, 1) << c.file;
        EXPECT_EQ(MenuCursor.Depth(), 1);
        EXPECT_EQ(Walker().nCol, 6);  // still on the entry it chose
    }
}

TEST_F(WorldMapSceneTest, GivingUpAnEntryThatOpenedByItselfStepsBack) {
    // m_bNeedDecide is left unset, so the step itself opens the confirmation. Giving up then
    // returns the walker to (5, 5), while an entry opened by decide keeps the walker on its cell.
    AddPoint(6, 5, MakeEntry(0, 20));
    Start();
    Walk(kRight, 0);
    ASSERT_EQ(scene_->m_nState, 2);
    Confirm(0, 0);
    Confirm(0, kCancel);
    EXPECT_EQ(scene_->m_nState, 1);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    EXPECT_EQ(Walker().nCol, 5);
    EXPECT_EQ(Walker().nRow, 5);
}

TEST_F(WorldMapSceneTest, FadeInAfterAGivenUpStageStandsBeforeTheEntry) {
    struct Case {
        int cleared, col;
    };
    // An uncleared stage puts the walker back on the previous cell, column 5; a cleared one leaves
    // it on the entry, column 6.
    for (const Case& c : {Case{0, 5}, Case{1, 6}}) {
        WorldMapData.m_Points.resize(2);
        AddPoint(6, 5, MakeEntry(0, 20));
        Progress.m_ClearedFlags[20] = c.cleared;
        Progress.m_nWorldX = 6;
        Progress.m_nWorldY = 5;
        Progress.m_nPrevWorldX = 5;
        Progress.m_nPrevWorldY = 5;
        Progress.m_bBackFromStage = 1;
        Start();
        // Start sets the walking state, so the fade-in has to be chosen again by hand.
        scene_->m_nState = 0;
        for (int frame = 0; frame < 20 && scene_->m_nState == 0; ++frame) scene_->FadeIn();
        EXPECT_EQ(scene_->m_nState, 1);
        EXPECT_EQ(Progress.m_bBackFromStage, 0);
        EXPECT_EQ(Walker().nCol, c.col);
        EXPECT_EQ(scene_->m_nViewCol, c.col - 9);
        // The map must have been drawn for the corrected cell: column 5 gives -4, where the
        // entry's own column would give -3.
        EXPECT_EQ(WorldMapScene::s_nRenderedCol, c.col - 9);
    }
}

TEST_F(WorldMapSceneTest, InitRecoversThePartyAndTakesTheStoredFacing) {
    PartyRoster[0].m_nClass = 1;
    PartyRoster[0].m_bDeployed = 1;
    PartyRoster[0].m_bActed = 1;
    Progress.m_nFacing = 2;
    Start();
    EXPECT_EQ(PartyRoster[0].m_bDeployed, 0);
    EXPECT_EQ(PartyRoster[0].m_bActed, 0);
    EXPECT_EQ(scene_->m_nFacing, 2);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    // From the start cell (5, 5): 5 - 9 = -4 and 5 - 7 = -2.
    EXPECT_EQ(scene_->m_nViewCol, -4);
    EXPECT_EQ(scene_->m_nViewRow, -2);
}

}  // namespace
