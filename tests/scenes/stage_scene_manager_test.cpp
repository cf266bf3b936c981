// The stage scene run by the scene manager, frame by frame through its own
// Update: its button latch, its fade-out's keep rule around a battle, and its
// deletion on the way to the world map.
#include "scenes/framework/frame_services.h"
#include "stage_fixture.h"

namespace {

// A battle that hands back to the stage on its first frame, as the battle's
// own fade-out does: the scenes are no longer kept.
class QuickBattle : public SceneBase {
public:
    QuickBattle() { SetStateHandlers<QuickBattle>({}); }
    void Update() override { UpdateScene(3); }
    int FadeIn() override {
        SceneMgr.m_bKeepScenes = 0;
        SceneMgr.m_nPrevScene = kBattleScene;
        SceneMgr.m_nScene = kStageScene;
        m_nState = -1;
        return 0;
    }
};

std::unique_ptr<SceneBase> CreateQuickBattle() {
    return std::make_unique<QuickBattle>();
}

class StageUnderSceneManagerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        saved_ = g_FrameServices;
        g_FrameServices = FrameServices{};  // input is set by the test, nothing presented
        RegisterStageScene();
        RegisterSceneCreator(kBattleScene, &CreateQuickBattle);
        SceneMgr.m_nScene = kStageScene;
        // Into the preparation menu through the real start: Init, fade-in, start events.
        for (int frame = 0; frame < 300 && !(Stage() && Stage()->m_nState == kStagePrepMenu);
             ++frame)
            Frame();
        ASSERT_NE(Stage(), nullptr);
        ASSERT_EQ(Stage()->m_nState, kStagePrepMenu);
    }
    void TearDown() override {
        SceneMgr.DeleteAll();
        ClearSceneCreators();
        SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
        g_FrameServices = saved_;
        StageFixture::TearDown();
    }
    StageScene* Stage() { return static_cast<StageScene*>(SceneMgr.m_pStage.get()); }
    // One frame with these buttons held (as the poll left them).
    void Frame(uint16_t buttons = 0) {
        InputStates.CheckedVectorAt(0).wButton = buttons;
        SceneMgr.Step();
    }
    // Frames until `done` holds; false when it never does.
    template <class Done>
    bool FramesUntil(Done done, int limit = 300) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void LeaveFor(int scene) {
        SceneMgr.m_nNextScene = scene;
        Stage()->m_nState = kStageFadeOut;
        Stage()->m_nSubStep = 0;
    }

    FrameServices saved_;
};

TEST_F(StageUnderSceneManagerTest, KeptForItsBattleResumedAfterItAndDeletedForTheWorldMap) {
    StageScene* stage = Stage();
    LeaveFor(kBattleScene);
    ASSERT_TRUE(FramesUntil([] { return SceneMgr.m_nScene == kBattleScene; }));
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 1);
    EXPECT_EQ(stage->m_nState, kStageFadeIn);
    EXPECT_EQ(SceneMgr.m_nPrevScene, kStageScene);

    Frame();  // the battle is made beside the kept stage and hands back at once
    EXPECT_EQ(Stage(), stage);
    EXPECT_EQ(SceneMgr.m_nScene, kStageScene);
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 0);
    Frame();  // the battle is deleted; the stage fades in again
    EXPECT_EQ(SceneMgr.m_pBattle, nullptr);
    EXPECT_EQ(Stage(), stage);
    // Back from a battle in the allies' phase: on to the end of the ally's action.
    ASSERT_TRUE(FramesUntil([&] { return stage->m_nState != kStageFadeIn; }));
    EXPECT_EQ(stage->m_nState, kStageAfterAllyAction);

    LeaveFor(kWorldMapScene);
    ASSERT_TRUE(FramesUntil([] { return SceneMgr.m_nScene == kWorldMapScene; }));
    EXPECT_EQ(stage->m_nState, -1);
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 0);
    EXPECT_EQ(SceneMgr.m_nPrevScene, kStageScene);
    Frame();
    EXPECT_EQ(SceneMgr.m_pStage, nullptr);
}

// The fourth button is latched by the stage: held over several frames it
// flips the terrain information once; a new press flips it back.
TEST_F(StageUnderSceneManagerTest, FourthButtonFlipsTheTerrainInformationOncePerPress) {
    Stage()->m_nState = kStageAllyTurnCursor;
    Stage()->m_nSubStep = 0;
    Progress.m_bShowOverlay = 0;
    Frame();
    for (int frame = 0; frame < 3; ++frame) {
        Frame(8);
        EXPECT_EQ(Progress.m_bShowOverlay, 1) << frame;
    }
    Frame();
    EXPECT_EQ(Progress.m_bShowOverlay, 1);
    Frame(8);
    EXPECT_EQ(Progress.m_bShowOverlay, 0);
    Frame(8 | 1);  // decide pressed while the fourth button is still held: nothing new
    EXPECT_EQ(Progress.m_bShowOverlay, 0);
    EXPECT_EQ(Stage()->m_nState, kStageAllyTurnCursor);
}

}  // namespace
